#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

// Hangs its object under `targetParent` when created, keeping its world placement unless told to zero it.
class AutoChild : public engine::Component {
public:
    engine::Ref<engine::Transform> targetParent;
    bool zeroEulerAngles = false;
    bool zeroLocalPos = false;

    void Awake() override;
};

}  // namespace sortie
