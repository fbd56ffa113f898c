#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

// Copies one transform's local Euler angles to another every `update_rate` s while enabled.
class LocalEulerAngleCopy : public engine::Component {
public:
    engine::Ref<engine::Transform> tSource;
    engine::Ref<engine::Transform> tDest;
    float update_rate = 0.05f;  // s

    void OnEnable() override;
    void OnDisable() override;

    void CopyAngles();
};

}  // namespace sortie
