#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"

namespace sortie {

class SimAircraft;
class SimAirfoil;

// The control stage of the own flight model. Every physics step it shapes the pilot's stick and throttle (the touch
// panel's commands) through response curves, or keeps what the autopilot wrote, adds rate damping, overspeed flutter
// and a roll-rate limiter, and writes the result into the control surfaces: ailerons and rudders shift their lift
// coefficient, elevators their angle of attack.
class SimAircraftControl : public engine::Component {
public:
    static constexpr float kPushShare = 0.75f;  // a push gets this share of the elevator curve

    bool isAI = false;
    engine::Ref<SimAircraft> aircraft;
    engine::Ref<SimAirfoil> ailLeft, ailRight, eleLeft, eleRight, rudder, rudder2;
    float AilInputGain = 5.0f;
    float EleInputGain = 50.0f;    // degrees of elevator angle of attack per unit of command
    float RuddInputGain = -10.0f;  // halved when the component starts
    engine::AnimationCurve AilInputCurve, EleInputCurve, RudInputCurve;  // stick deflection 0..1 -> command
    float maxRollRate = 150.0f;                                          // deg/s for the roll-rate limiter
    float bankGain = 0.5f, bankGain_limit = 0.05f;                       // per rad/s of roll rate
    float pitchGain = 10.0f, pitchGain_limit = 1.0f;                     // degrees per rad/s of pitch rate
    float yawGain = 1.0f, yawGain_limit = 1.0f;                          // per rad/s of yaw rate
    float inputAil = 0.0f, inputEle = 0.0f, inputRud = 0.0f;  // shaped commands, written here or by the autopilot
    float inputThrottle = 0.0f;                               // 0..1
    bool enablePilotInput = true;
    bool enableThrottleInput = true;
    float inputAil_fluttering = 0.0f, inputEle_fluttering = 0.0f, inputRud_fluttering = 0.0f;
    float v_angle_Forward = 0.0f, v_angle_Right = 0.0f, v_angle_Up = 0.0f;  // rad/s: roll, pitch, yaw rates
    float ouputAil = 0.0f, ouputEle = 0.0f, ouputRud = 0.0f;                // Mach-scaled, for the animation

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void SetAIAircraft();
    void PilotEjected();
    void Explode();

    // The roll command scaled down once the roll rate p (deg/s) exceeds the limit m: clamp01(m / |p|) * u.
    static float ApplyRollRateLimiter(float maxRate, float input, float rollRate);
};

}  // namespace sortie
