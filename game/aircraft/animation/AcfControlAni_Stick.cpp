/*
 * Eases the stick's roll and pitch deflections toward the pilot's commands and turns each pivot
 * from its rest pose. Start reads the rest rotations before Update first moves anything. The axes
 * are independent, so either pivot may be unset.
 */
#include "game/aircraft/animation/AcfControlAni_Stick.h"

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/flightkit/VantoSkyra_Input.h"

namespace sortie {

using engine::Mathf;

void AcfControlAni_Stick::Start() {
    if (stick_roll) stick_baseRotation_roll = stick_roll->localRotation();
    if (stick_pitch) stick_baseRotation_pitch = stick_pitch->localRotation();
}

void AcfControlAni_Stick::Update() {
    // At 0.02 s a frame and a factor of 20 the blend is 0.4: toward a 20 degree target the stick
    // goes from 0 to 8, then to 12.8. From 0.05 s a frame the clamp holds it at 1, so the stick
    // reaches its target without overshooting.
    const float blend = Mathf::Clamp01(engine::Time::deltaTime() * smooth_factor);
    if (engine::Transform* roll = stick_roll.get()) {
        m_deflection_roll =
            Mathf::LerpAngle(m_deflection_roll, VantoSkyra_Input::_aileronControl * stick_roll_max_angle, blend);
        rollPose_.Turn(*roll, stick_baseRotation_roll, m_deflection_roll, stick_roll_rotate_axis);
    }
    if (engine::Transform* pitch = stick_pitch.get()) {
        m_deflection_pitch =
            Mathf::LerpAngle(m_deflection_pitch, VantoSkyra_Input::_elevatorControl * stick_pitch_max_angle, blend);
        pitchPose_.Turn(*pitch, stick_baseRotation_pitch, m_deflection_pitch, stick_pitch_rotate_axis);
    }
}

}  // namespace sortie

using sortie::AcfControlAni_Stick;
SORTIE_REGISTER(AcfControlAni_Stick) {
    using A = AcfControlAni_Stick;
    c.Field("stick_roll", &A::stick_roll);
    c.Field("stick_pitch", &A::stick_pitch);
    c.Field("stick_roll_max_angle", &A::stick_roll_max_angle);
    c.Field("stick_roll_rotate_axis", &A::stick_roll_rotate_axis);
    c.Field("stick_pitch_max_angle", &A::stick_pitch_max_angle);
    c.Field("stick_pitch_rotate_axis", &A::stick_pitch_rotate_axis);
    c.Field("smooth_factor", &A::smooth_factor);
}
