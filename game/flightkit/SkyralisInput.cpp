/*
 * Pilot commands pass through in two stages. Compute copies the hub's controls plus trim into raw
 * fields, easing only the yaw, and the m_ accessors shape those fields on demand through Shape.
 * Initialize has to run before the accessors are read, since it builds the curves they evaluate.
 */
#include "game/flightkit/SkyralisInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Register.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/frontend/InputSettingsController.h"

namespace sortie {

namespace {
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
}  // namespace

engine::AnimationCurve SkyralisInput::ResponseCurve(float exponent) {
    const float p = exponent <= 0.0f ? 1.0f : exponent;
    std::vector<engine::Keyframe> keys;
    keys.reserve(21);
    for (int i = -10; i <= 10; ++i) {
        const float x = static_cast<float>(i) / 10.0f;
        // The power is taken of |x| and the sign put back, because a negative base with a
        // fractional exponent gives NaN. With exponent 2, x = -0.5 becomes -0.25.
        const float value = x == 0.0f ? 0.0f : std::copysign(std::pow(std::abs(x), p), x);
        keys.push_back({x, value});
    }
    return engine::AnimationCurve(keys);
}

void SkyralisInput::Initialize() {
    _pitchInputCurve = ResponseCurve(_pitchScale);
    _rollInputCurve = ResponseCurve(_rollScale);
    _yawInputCurve = ResponseCurve(_yawScale);
}

void SkyralisInput::Compute(float dt) {
    // A non-finite command counts as 0: the eased yaw input would otherwise keep it for good.
    const float k = std::clamp(dt * 8.0f, 0.0f, 1.0f);
    // Moves a share of the remaining gap each frame: at dt = 0.02 the share is 0.16, so a full
    // step from 0 reads 0.16, then 0.294. From 0.125 s upwards the clamp makes it jump straight to
    // the command.
    _yawInput += k * (Finite(VantoSkyra_Input::rudderControl + VantoSkyra_Input::yawTrimInput) - _yawInput);
    _throttleInput = Finite(VantoSkyra_Input::throttleControl);
    _pitchInput = Finite(VantoSkyra_Input::elevatorControl + VantoSkyra_Input::pitchTrimInput);
    _rollInput = Finite(VantoSkyra_Input::aileronControl + VantoSkyra_Input::rollTrimInput);
    _pitchScale = InputSettingsController::Pitch_Curve;
    _rollScale = InputSettingsController::Roll_Curve;
    _yawScale = InputSettingsController::Yaw_Curve;
}

float SkyralisInput::Shape(const engine::AnimationCurve& curve, float input, float deadZone) {
    // The curve reads a non-finite input as its first key (full deflection); no input is the safe reading.
    const float v = curve.Evaluate(Finite(input));
    // Written as a negated comparison so that a NaN from the curve also gives 0.
    if (!(std::abs(v) > deadZone)) return 0.0f;
    // Starts from 0 at the edge of the dead zone, so there is no jump, and still reaches 1 at full
    // deflection. With a zone of 0.01, 0.5 gives 0.5 * 0.49 / 0.99, about 0.25.
    return v * (std::abs(v) - deadZone) / (1.0f - deadZone);
}

}  // namespace sortie

SORTIE_RECORD(sortie::SkyralisInput) {
    using I = sortie::SkyralisInput;
    c.Field("_pitchScale", &I::_pitchScale);
    c.Field("_rollScale", &I::_rollScale);
    c.Field("_yawScale", &I::_yawScale);
    c.Field("_pitchDeadZone", &I::_pitchDeadZone);
    c.Field("_rollDeadZone", &I::_rollDeadZone);
    c.Field("_yawDeadZone", &I::_yawDeadZone);
    c.Field("_pitchTrimDelta", &I::_pitchTrimDelta);
    c.Field("_rollTrimDelta", &I::_rollTrimDelta);
    c.Field("_yawTrimDelta", &I::_yawTrimDelta);
}
