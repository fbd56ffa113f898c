#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sortie {

// Turns the pilot model's head with the player's view, within the neck's limits.
class PlayerPilotHeadAnimator : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.1f;  // s

    // The head look angles: the camera mount's here, or the VR head's (written by the VR code).
    static inline engine::Vector3 input_localEuler;

    engine::Ref<engine::Transform> tCameraMount;
    engine::Ref<engine::Transform> tHeadRotate;
    float head_yaw_limit = 60.0f;     // degrees
    float head_updown_limit = 30.0f;  // degrees
    float head_side_limit = 15.0f;    // degrees

    void OnEnable() override;
    void OnDisable() override;
    void SlowUpdate();
};

}  // namespace sortie
