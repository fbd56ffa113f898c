/*
 * Sets the brake torque of one wheel at a fixed tick, from the throttle, ground speed, height and
 * the brake flags that other components write. Start puts the parking brake on and sets up a timed
 * hold that keeps putting it back, while SlowUpdate clears it when the throttle opens. SlowUpdate
 * then either brakes or frees the wheel. handbrakeMode carries over from tick to tick whether the
 * brake was holding, so that a release wakes the wheel once and not at each tick.
 */
#include "game/aircraft/gear/WheelBrake.h"

#include "engine/core/Register.h"
#include "engine/physics/WheelCollider.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"

namespace sortie {

void WheelBrake::Start() {
    if (engine::WheelCollider* wheel = wc.get()) wheel->ConfigureVehicleSubsteps(20.0f, 20, 2);
    parkingBrake = true;
    // The guard keeps a second Start from doubling again: the default 250 becomes 500 and stays
    // there.
    if (!started_) maxBrakeTorque *= 2.0f;
    started_ = true;
    // A flag set once would stay cleared after the first tick with the throttle open, so the hold
    // repeats until CancelBrakeHold ends it.
    InvokeRepeating("StartBrakeHold", kHoldPeriod, kHoldPeriod);
    Invoke("CancelBrakeHold", kHoldTime);
}

void WheelBrake::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void WheelBrake::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void WheelBrake::SlowUpdate() {
    if (isAI) return;
    // Without authority the brakes keep the torque they last had, unless the emergency brake is set.
    if (!act && !emergencyBrake) return;
    engine::WheelCollider* wheel = wc.get();
    const SimAircraft* body = aircraft.get();
    const float throttle = aircraftControl ? aircraftControl->inputThrottle : 0.0f;
    const float groundSpeed = body != nullptr ? body->fwdGndspeed : 0.0f;
    // The throttle is tested first, so pressing the button with the throttle open brakes the wheel
    // but leaves no parking brake behind.
    if (throttle > throttle_min_activated)
        parkingBrake = false;
    else if (forceBrake && groundSpeed <= kReparkSpeed)
        parkingBrake = true;
    if (parkingBrake || forceBrake || emergencyBrake) {
        // With the default limit of 50, a parking brake at 60 m/s gives torque 0, while a forced
        // or emergency brake gives the full torque. parkingBrake itself stays set, so the brake
        // bites again once the speed is back at 50.
        if (groundSpeed <= maxGNDspeed || forceBrake || emergencyBrake) {
            handbrakeMode = true;
            targetBrakeTorque = maxBrakeTorque;
        } else {
            // A parking brake above taxi speed lets go, and wakes the wheel once.
            targetBrakeTorque = 0.0f;
            if (handbrakeMode && wheel != nullptr) wheel->motorTorque = kWake;
            handbrakeMode = false;
        }
        if (wheel != nullptr) wheel->brakeTorque = targetBrakeTorque;
        return;
    }
    if (wheel == nullptr) return;
    // Without an aircraft the height is unknown, and the wheel is left to roll free.
    if (body != nullptr && body->altitudeAGL >= kAirborneHeight) {
        wheel->brakeTorque = kAirborneTorque;
        return;
    }
    wheel->brakeTorque = 0.0f;
    if (handbrakeMode) wheel->motorTorque = kWake;
    handbrakeMode = false;
}

}  // namespace sortie

using sortie::WheelBrake;
SORTIE_REGISTER(WheelBrake) {
    using W = WheelBrake;
    c.Field("aircraft", &W::aircraft);
    c.Field("aircraftControl", &W::aircraftControl);
    c.Field("wc", &W::wc);
    c.Field("maxBrakeTorque", &W::maxBrakeTorque);
    c.Field("throttle_min_activated", &W::throttle_min_activated);
    c.Field("maxGNDspeed", &W::maxGNDspeed);
    c.Field("parkingBrake", &W::parkingBrake);
    c.Field("isAI", &W::isAI);
    c.Method("SlowUpdate", &W::SlowUpdate);
    c.Method("StartBrakeHold", &W::StartBrakeHold);
    c.Method("CancelBrakeHold", &W::CancelBrakeHold);
    c.Method("EmergencyBrake", &W::EmergencyBrake);
    c.Method("EmergencyBrakeRelease", &W::EmergencyBrakeRelease);
    c.Method("SetAIAircraft", &W::SetAIAircraft);
}
