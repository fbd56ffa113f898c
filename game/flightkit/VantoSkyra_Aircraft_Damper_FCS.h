#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace sortie {

class Controller;

// A damper and limiter control law that per-aircraft flight-control scripts put between the stick and the kit: pitch
// damping with a load-factor limit and an automatic trim, a roll-rate limiter, and yaw damping mixed with the roll
// command. Its outputs are read by those scripts each physics step.
class VantoSkyra_Aircraft_Damper_FCS : public engine::Component {
public:
    engine::Ref<Controller> m_vehicle;
    float gLimit = 7.0f;
    float gLimitNegative = 4.0f;
    engine::AnimationCurve elevator_reduced_kias;  // by Mach
    float elevatorStabilizerSensitivity = 0.3f;
    float elevatorDamper = 3.0f;
    float elevatorAutoTrim = 1.0f;
    float aileronDamper = 3.0f;
    float aileronStabilizerSensitivity = 0.0f;
    float maxRollRate = 150.0f;  // deg/s
    float rudderStabilizerMaxSpeed_KTS = 600.0f;
    float rudderStabilizerZone = 0.25f;
    float rudderStabilizerGain = 1.0f;
    float rudderAileronMix = 1.0f;
    // Readouts.
    float gLoad = 1.0f, angleOfAttack = 0.0f, kias = 0.0f, mach = 0.0f;
    engine::Vector3 v_angular;  // rad/s, in the aircraft's axes
    // Outputs: x pitch, y yaw, z roll.
    engine::Vector3 controlOutputs;
    float smoothedAileronInput = 0.0f;
    float rollVelocity = 0.0f;  // of the smoothing

    void FixedUpdate() override;

    // The share of the pitch command the load factor leaves: 0 at and beyond the limits.
    float LoadFactorShare(float g) const;
    // The roll command scaled down once the roll rate (deg/s) exceeds the maximum; unchanged without a rate.
    static float ApplyRollRateLimiter(float maxRate, float input, float rollRate);
};

}  // namespace sortie
