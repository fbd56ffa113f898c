#pragma once

// Declaration of the simple search radar of AI units as far as the foundation's helpers and the target camera use
// it; the avionics code completes this class (scan, closest target) in this file and its .cpp.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class SimRadar : public engine::Component {
public:
    int targetLayer = 0;                           // layer mask of the units it looks for
    engine::Ref<engine::Transform> closestTarget;  // the nearest target of the last scan, or none
};

}  // namespace sortie
