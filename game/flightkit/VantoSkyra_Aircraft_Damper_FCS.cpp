/*
 * Turns the shared stick and pedal inputs into smoothed pitch, yaw and roll commands once per
 * physics step. FixedUpdate first copies speed, load factor and angular velocity from the
 * aircraft's core into the readouts, then works out each axis from them. Pitch and roll carry
 * state from step to step, in controlOutputs.x and in the smoothed aileron with its velocity,
 * while yaw is worked out afresh.
 */
#include "game/flightkit/VantoSkyra_Aircraft_Damper_FCS.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/flightkit/Computer.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/VantoSkyra_Input.h"

namespace sortie {

using engine::Mathf;

float VantoSkyra_Aircraft_Damper_FCS::ApplyRollRateLimiter(float maxRate, float input, float rollRate) {
    // Without a roll rate there is nothing to limit (the limit would divide by zero).
    if (rollRate == 0.0f) return input;
    // The ratio is clamped to 1, so slow rolls pass unchanged: with a maximum of 150, a rate of
    // 100 keeps the whole input and a rate of 300 in either direction halves it.
    return Mathf::Clamp01(maxRate / std::fabs(rollRate)) * input;
}

float VantoSkyra_Aircraft_Damper_FCS::LoadFactorShare(float g) const {
    if (g > 0.0f) {
        // At a limit of 7, a load of 3.5 g leaves 0.5 and 7 g leaves 0. A zero limit gives 0,
        // which also avoids the division.
        const float b = gLimit != 0.0f ? 1.0f - g / gLimit : 0.0f;
        return b < 0.0f ? 0.0f : std::min(b, 1.0f);
    }
    // gLimitNegative is a positive size, so -2 g against 4 gives 0.5. This side is floored at
    // 0.25, which keeps part of the pitch command alive however negative the load; a zero limit
    // means no reduction.
    const float b = gLimitNegative != 0.0f ? g / gLimitNegative + 1.0f : 1.0f;
    return b < 0.25f ? 0.25f : std::min(b, 1.0f);
}

void VantoSkyra_Aircraft_Damper_FCS::FixedUpdate() {
    const Controller* vehicle = m_vehicle.get();
    const SkyralisCore* core = vehicle != nullptr ? vehicle->m_core.get() : nullptr;
    if (core == nullptr) return;
    const float dt = world().fixedDeltaTime();
    mach = static_cast<float>(core->m_atmosphere.M);
    gLoad = static_cast<float>(core->n);
    angleOfAttack = static_cast<float>(core->α);
    // Indicated airspeed comes from the flight computer when one is fitted, otherwise the core's
    // own speed in knots stands in.
    kias = vehicle->m_flcs ? static_cast<float>(vehicle->m_flcs->m_KIAS) : static_cast<float>(core->Vkts);
    v_angular = core->localAngularVelocity;
    const float k = kias / 1000.0f;
    const float d = Mathf::Clamp01(1.0f - k);

    // Pitch: damping that fades with speed and stick, a trim that grows with speed, and the load-factor limit.
    const float e = VantoSkyra_Input::_elevatorControl;
    // Falls to 0 at full stick in either direction, which removes both the rate damping and the
    // trim from the pitch sum.
    const float s = 1.0f - std::fabs(e);
    const float blend =
        Mathf::Clamp01(LoadFactorShare(gLoad) * elevator_reduced_kias.Evaluate(mach) * dt * elevatorDamper);
    // The last output is the starting point, and blend is how far it moves towards the trimmed
    // stick in this step. With a centred stick, a trim gain of 1 and 300 knots the target is -0.3;
    // beyond 600 knots the trim grows no further. When blend is 0 the stick has no pull on the
    // output.
    const float previous = controlOutputs.x;
    controlOutputs.x = elevatorStabilizerSensitivity * d * s * v_angular.x + previous +
                       (e - s * Mathf::Clamp(k, 0.0f, 0.6f) * elevatorAutoTrim - previous) * blend;

    // Roll.
    const float rollRate = v_angular.z * Mathf::Rad2Deg;
    const float aileron = ApplyRollRateLimiter(maxRollRate, VantoSkyra_Input::_aileronControl, rollRate);
    // The smoothing time is the inverse of the damper: 3 gives about 0.33 s, so a larger damper
    // answers faster. rollVelocity must persist between steps, as SmoothDamp reads and updates it.
    smoothedAileronInput = Mathf::SmoothDamp(smoothedAileronInput, aileron, rollVelocity,
                                             aileronDamper != 0.0f ? 1.0f / aileronDamper : 0.0f, Mathf::Infinity, dt);
    // The rate term is added after the smoothing, so it acts without that lag.
    controlOutputs.z = smoothedAileronInput + v_angular.z * aileronStabilizerSensitivity;

    // Yaw.
    float yaw = 0.0f;
    // From this speed upwards yaw stays 0, pedals and aileron mix included.
    if (kias < rudderStabilizerMaxSpeed_KTS) {
        const float rudder = VantoSkyra_Input::_rudderControl;
        yaw = rudder + VantoSkyra_Input::_aileronControl * rudderAileronMix;
        if (rudder <= rudderStabilizerZone)
            yaw += Mathf::Clamp(v_angular.y * rudderStabilizerGain, -rudderStabilizerZone, rudderStabilizerZone);
    }
    controlOutputs.y = yaw;
}

}  // namespace sortie

using sortie::VantoSkyra_Aircraft_Damper_FCS;
SORTIE_REGISTER(VantoSkyra_Aircraft_Damper_FCS) {
    using D = VantoSkyra_Aircraft_Damper_FCS;
    c.Field("m_vehicle", &D::m_vehicle);
    c.Field("gLimit", &D::gLimit);
    c.Field("gLimitNegative", &D::gLimitNegative);
    c.Field("elevator_reduced_kias", &D::elevator_reduced_kias);
    c.Field("elevatorStabilizerSensitivity", &D::elevatorStabilizerSensitivity);
    c.Field("elevatorDamper", &D::elevatorDamper);
    c.Field("elevatorAutoTrim", &D::elevatorAutoTrim);
    c.Field("aileronDamper", &D::aileronDamper);
    c.Field("aileronStabilizerSensitivity", &D::aileronStabilizerSensitivity);
    c.Field("maxRollRate", &D::maxRollRate);
    c.Field("rudderStabilizerMaxSpeed_KTS", &D::rudderStabilizerMaxSpeed_KTS);
    c.Field("rudderStabilizerZone", &D::rudderStabilizerZone);
    c.Field("rudderStabilizerGain", &D::rudderStabilizerGain);
    c.Field("rudderAileronMix", &D::rudderAileronMix);
}
