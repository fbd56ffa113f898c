/*
 * Holds the settings of the stick's two axes and what each carries between frames: its rest
 * rotation and its smoothed deflection.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/aircraft/animation/HingePose.h"

namespace sortie {

// The cockpit stick follows the pilot's raw roll and pitch commands, smoothed.
class AcfControlAni_Stick : public engine::Component {
public:
    engine::Ref<engine::Transform> stick_roll;
    engine::Ref<engine::Transform> stick_pitch;
    float stick_roll_max_angle = 20.0f;  // degrees
    engine::Vector3 stick_roll_rotate_axis{0.0f, 0.0f, 1.0f};
    float stick_pitch_max_angle = 20.0f;  // degrees
    engine::Vector3 stick_pitch_rotate_axis{1.0f, 0.0f, 0.0f};
    // Per second: multiplied by the frame time to give the share of the remaining angle covered,
    // so a larger value follows faster and 0 freezes the stick.
    float smooth_factor = 20.0f;
    // Kept between frames, since each step starts from the last smoothed angle.
    float m_deflection_roll = 0.0f;   // degrees
    float m_deflection_pitch = 0.0f;  // degrees
    engine::Quaternion stick_baseRotation_roll, stick_baseRotation_pitch;

    void Start() override;
    void Update() override;

private:
    HingePose rollPose_, pitchPose_;
};

}  // namespace sortie
