#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

// Copies one transform's local Euler angles to another every frame.
class LocalEulerAngleCopyFast : public engine::Component {
public:
    engine::Ref<engine::Transform> tSource;
    engine::Ref<engine::Transform> tDest;

    void Update() override;
};

}  // namespace sortie
