#pragma once

#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"

namespace sortie {

class Controller;

// The kit's pilot-input stage: copies the pilot-input hub into the kit once a frame and shapes the stick through
// response curves and dead zones for the flight computer.
class SkyralisInput {
public:
    engine::Ref<Controller> _controller;
    engine::AnimationCurve _pitchInputCurve, _rollInputCurve, _yawInputCurve;
    float _pitchScale = 2.0f, _rollScale = 2.0f, _yawScale = 2.0f;  // curve exponents
    bool inputConfigured = false;
    float _pitchDeadZone = 0.01f, _rollDeadZone = 0.01f, _yawDeadZone = 0.01f;
    float _pitchTrimDelta = 0.015f, _rollTrimDelta = 0.015f, _yawTrimDelta = 0.01f;
    float _throttleInput = 0, _collectiveInput = 0, _propPitchInput = 0, _mixtureInput = 0, _carbHeatInput = 0;
    float _pitchInput = 0, _pitchTrimInput = 0, _rollInput = 0, _rollTrimInput = 0, _yawInput = 0, _yawTrimInput = 0;
    engine::Vector2 _hatViewInput;

    // Builds the response curves from the scales as they stand; later scale changes do not rebuild them.
    void Initialize();
    // Frame step.
    void Compute(float dt);

    // The shaped inputs the flight computer reads.
    float m_pitchInput() const { return Shape(_pitchInputCurve, _pitchInput, _pitchDeadZone); }
    float m_rollInput() const { return Shape(_rollInputCurve, _rollInput, _rollDeadZone); }
    float m_yawInput() const { return Shape(_yawInputCurve, _yawInput, _yawDeadZone); }

    // 21 flat keys from -1 to 1 of sign(x) |x|^p; an exponent of 0 or less counts as 1.
    static engine::AnimationCurve ResponseCurve(float exponent);

private:
    static float Shape(const engine::AnimationCurve& curve, float input, float deadZone);
};

}  // namespace sortie
