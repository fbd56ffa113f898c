#pragma once

// Declaration of the simple search radar of AI units as far as the foundation's helpers use it; the avionics code
// completes this class (scan, closest target) in this file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class SimRadar : public engine::Component {
public:
    int targetLayer = 0;  // layer mask of the units it looks for
};

}  // namespace sortie
