#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

// Hands the headset's pose (its own local angles) to the pilot model's head.
class PlayerPilotHead_VR : public engine::Component {
public:
    static constexpr float kPeriod = 0.1f;  // s

    engine::Ref<engine::Transform> t;

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
};

}  // namespace sortie
