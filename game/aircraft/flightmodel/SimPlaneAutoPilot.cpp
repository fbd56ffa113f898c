/*
 * Turns set-points for speed, bank and altitude into throttle, elevator, aileron and rudder inputs
 * on the control component. Start records the unscaled pitch gain and, on the player's aircraft,
 * connects the touch panel. StartAutoPilot captures set-points from the current flight state and
 * cuts pilot input; StopAutoPilot gives it back. Update refreshes the readouts each frame and,
 * while engaged, writes the inputs, calling Pitch for the elevator. altError and outPitchAngle
 * carry over from frame to frame, so the order of steps inside Update matters.
 */
#include "game/aircraft/flightmodel/SimPlaneAutoPilot.h"

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/StatTextManager.h"

namespace sortie {

using engine::Mathf;

// Looks for the "Player" tag on the parent and then the grandparent; the component's own object
// and higher ancestors are not checked.
bool SimPlaneAutoPilot::IsPlayers() const {
    const engine::Transform* parent = transform()->parent();
    if (parent == nullptr) return false;
    if (parent->CompareTag("Player")) return true;
    const engine::Transform* grand = parent->parent();
    return grand != nullptr && grand->CompareTag("Player");
}

void SimPlaneAutoPilot::Start() {
    if (!isAI) statsText = world().FindObjectOfType<StatTextManager>();
    // Taken before any speed scaling: Update derives the gain from this value and StopAutoPilot
    // restores it, so it must hold the unscaled gain.
    if (const SimAircraftControl* control = simAircraftControl.get()) orgPitchGain = control->pitchGain;
    if (IsPlayers()) {
        if (auto* panel = world().FindObjectOfType<AdvancedTouchControlController>()) {
            panel->goAutoPilot = gameObject();
            panel->EnableTapAuto(true);
        }
        if (StatTextManager* line = statsText.get()) line->Clear();
    }
}

void SimPlaneAutoPilot::StartAutoPilot() {
    SimAircraft* body = simAircraft.get();
    if (body != nullptr) body->gameObject()->BroadcastMessage("DisableEngineTorque");
    // Has to be saved before the flag is set below, or it would always read true.
    prev_active_autopilot = activate_auto_pilot;
    const float bank = body != nullptr ? body->bankAngle : 0.0f;
    // A bank of 45 degrees is held as it is, while one of 20 degrees becomes 0 and the wings are
    // levelled.
    setBankAngle = Mathf::Abs(bank) > kBankCapture ? bank : 0.0f;
    setHeadingVector = engine::Vector3::zero();
    activate_auto_pilot = true;
    // Holds the present speed up to the cap: with the default 200 m/s, engaging at 250 sets 200
    // and engaging at 150 keeps 150.
    setAirSpeed = Mathf::Min(body != nullptr ? body->fwdAirspeed : 0.0f, APmaxAirSpeed);
    // With no set-point ever given, holding 0 would sink the player's aircraft and dive an AI one.
    if (setASL != 0.0f) setPointKnown_ = true;
    // The flag is not cleared anywhere in this class, so once an altitude is known a set-point of
    // exactly 0 counts as a real altitude and triggers no new capture.
    if (!setPointKnown_ && body != nullptr) {
        setASL = body->altitude;
        setPointKnown_ = true;
    }
    if (SimAircraftControl* control = simAircraftControl.get()) {
        control->enablePilotInput = false;
        // The throttle stays with the pilot when the auto-throttle is off.
        if (enable_AutoThrottle) control->enableThrottleInput = false;
    }
}

// Undoes the engagement: engine torque, pilot input and throttle input come back whether or not
// the auto-throttle was in use. Start must have run first, since orgPitchGain is 0 until then.
void SimPlaneAutoPilot::StopAutoPilot() {
    if (SimAircraft* body = simAircraft.get()) body->gameObject()->BroadcastMessage("EnableEngineTorque");
    prev_active_autopilot = false;
    TFRModeOn = false;
    activate_auto_pilot = false;
    if (SimAircraftControl* control = simAircraftControl.get()) {
        control->enablePilotInput = true;
        control->enableThrottleInput = true;
        control->pitchGain = orgPitchGain;
    }
}

void SimPlaneAutoPilot::TouchTap(const std::string& source) {
    if (source != "tapAuto") return;
    // Read before the broadcast, because the handlers flip activate_auto_pilot and the status text
    // below still needs the old state.
    const bool engaged = activate_auto_pilot;
    if (engine::Transform* parent = transform()->parent())
        parent->gameObject()->BroadcastMessage(engaged ? "StopAutoPilot" : "StartAutoPilot", engine::Value(),
                                               engine::SendMessageOptions::RequireReceiver);
    if (StatTextManager* line = statsText.get()) line->AddText(engaged ? "AutoPilot OFF" : "AutoPilot ON");
}

void SimPlaneAutoPilot::ResumeAutoPilot() {
    if (!prev_active_autopilot) BroadcastMessage("StopAutoPilot");
}

void SimPlaneAutoPilot::PilotEjected() {
    SetEnabled(false);
}

void SimPlaneAutoPilot::SetAIAircraft() {
    isAI = true;
}

// The asker gets this object back in a SetAutoPilotSync message. The spelling of the method
// matches its registered message name, so the two must change together.
void SimPlaneAutoPilot::RequestSyncConnnect(engine::GameObject* asker) {
    if (asker != nullptr) asker->BroadcastMessage("SetAutoPilotSync", engine::Value(gameObject()));
}

void SimPlaneAutoPilot::Update() {
    SimAircraft* body = simAircraft.get();
    SimAircraftControl* control = simAircraftControl.get();
    if (body == nullptr || control == nullptr) return;
    const float dt = world().deltaTime();
    aircraftAGL = body->altitudeAGL;
    aircraftASL = body->altitude;
    aircraftAirSpeed = body->fwdAirspeed;
    // The Euler yaw, read off the forward axis: the Euler pitch stays within +-90 degrees, so the two agree.
    const engine::Vector3 forward = transform()->forward();
    // Atan2 gives -180 to 180 degrees and Repeat wraps that to 0 to 360: a nose along -x gives
    // -90, stored as 270.
    aircraftHeading =
        engine::Mathf::Repeat(engine::Mathf::Atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg, 360.0f);
    // The readouts above stay current while disengaged; the control inputs below are left alone.
    if (!activate_auto_pilot) return;

    if (enable_AutoThrottle) {
        // Repeated every frame, so an auto-throttle switched on after engagement also takes over
        // the throttle.
        control->enableThrottleInput = false;
        // Purely proportional: with the default gain, 0.4 m/s too slow asks for 0.4 throttle, and
        // an error of 1 m/s or more for full throttle.
        outThrottle = Mathf::Clamp((setAirSpeed - aircraftAirSpeed) * gainThrottle, limitThrottleMin, limitThrottleMax);
        control->inputThrottle = outThrottle;
    }

    float bankOffset = 0.0f;
    if (!isAI) {
        const float r = AdvancedTouchControlController::rudderControl;
        // A small touch deflection goes straight to the rudder, while a larger one shifts the bank
        // target: 0.2 gives -60 degrees, added to the held bank and then limited to maxBankAngle.
        if (Mathf::Abs(r) > kRudderBankThreshold)
            bankOffset = kRudderBankGain * r;
        else
            control->inputRud = r;
    }
    outBankAngle = Mathf::Clamp(setBankAngle + bankOffset, -maxBankAngle, maxBankAngle);

    // Last frame's altitude error: the pitch laws below refresh it.
    const float wanted = Mathf::Clamp(0.5f * altError - 4.0f * body->verticalSpeed, -maxPitchAngle, maxPitchAngle);
    // A lag that closes 75 % of the gap per second at most: at 0.02 s a frame moves 1.5 % of the
    // way. Clamp01 keeps a long frame from overshooting.
    outPitchAngle += (wanted - outPitchAngle) * Mathf::Clamp01(0.75f * dt);

    if (enableElevatorControl) {
        Pitch(dt);
        // The control input has the opposite sign to the pitch demand.
        control->inputEle = -outPitch;
    }
    const float limit = limitStickControl;
    if (enableAileronControl) {
        // With the defaults, 10 degrees of bank error gives 0.1 aileron, and the 0.2 limit is
        // reached at 20 degrees.
        outRoll = Mathf::Clamp((body->bankAngle - outBankAngle) * gainRoll, -limit, limit);
        control->inputAil = outRoll;
    }
    // AI only, since for the player the touch rudder has already been dealt with above. A bank
    // target of 30 degrees gives -0.6 with the default gain; limitStickControl does not apply
    // here.
    if (enableRuddControl && isAI) {
        outYaw = -2.0f * outBankAngle * gainYaw;
        control->inputRud = outYaw;
    }

    const float speed = aircraftAirSpeed;
    // Always computed from the recorded gain, so the reduction does not compound over frames. A
    // gain of 1 becomes 0.5 at 500 m/s and 0.4 from 600 m/s on.
    control->pitchGain = speed >= 600.0f ? orgPitchGain * 0.4f : (speed > 480.0f ? orgPitchGain * 0.5f : orgPitchGain);
}

// Renews altError and outPitch by one of three laws; terrain following takes precedence over the
// AI law. Dereferences simAircraft unchecked, so the caller must have tested it, as Update does.
void SimPlaneAutoPilot::Pitch(float dt) {
    const SimAircraft& body = *simAircraft;
    const float vs = body.verticalSpeed;
    const float limit = limitStickControl;
    if (TFRModeOn) {
        const float bounded = Mathf::Clamp(altError, -verticalSpeedLimit, 2.0f * verticalSpeedLimit);
        // Two lags act on the stored error in turn: this one pulls it back into bounds, and the
        // faster one below draws it towards the limited distance to the set-point.
        altError += (bounded - altError) * Mathf::Clamp01(0.5f * dt);
        const float toSetPoint = Mathf::Clamp(setASL - body.altitude, -verticalSpeedLimit, verticalSpeedLimit);
        altError += (toSetPoint - altError) * Mathf::Clamp01(2.0f * dt);
        // The factor is applied after the clamp, so the output can reach three times
        // limitStickControl, 0.6 by default.
        outPitch = 3.0f * Mathf::Clamp((altError - vs * gainPitchDamper) * gainPitch, -limit, limit);
    } else if (isAI) {
        altError = setASL - body.altitude;
        outPitch = Mathf::Clamp((outPitchAngle - body.pitchAngle) * gainPitchAI, -limit, limit);
    } else {
        // While climbing or sinking fast the set-point follows the aircraft, so the altitude held
        // is the one where the vertical speed falls below the threshold.
        if (Mathf::Abs(vs) < kClimbCapture) {
            altError = setASL - body.altitude;
        } else {
            setASL = body.altitude;
            altError = 0.0f;
        }
        // The vertical speed damps the approach: 10 m low while climbing at 5 m/s gives 10 - 10 =
        // 0, so no elevator is asked for.
        outPitch = 2.0f * Mathf::Clamp((altError - 2.0f * vs) * gainPitch, -limit, limit);
    }
}

}  // namespace sortie

using sortie::SimPlaneAutoPilot;
SORTIE_REGISTER(SimPlaneAutoPilot) {
    using P = SimPlaneAutoPilot;
    c.Field("isAI", &P::isAI);
    c.Field("activate_auto_pilot", &P::activate_auto_pilot);
    c.Field("simAircraft", &P::simAircraft);
    c.Field("simAircraftControl", &P::simAircraftControl);
    c.Field("TFRModeOn", &P::TFRModeOn);
    c.Field("setASL", &P::setASL);
    c.Field("setAirSpeed", &P::setAirSpeed);
    c.Field("setBankAngle", &P::setBankAngle);
    c.Field("gainThrottle", &P::gainThrottle);
    c.Field("gainPitch", &P::gainPitch);
    c.Field("gainPitchDamper", &P::gainPitchDamper);
    c.Field("gainPitchAI", &P::gainPitchAI);
    c.Field("verticalSpeedLimit", &P::verticalSpeedLimit);
    c.Field("gainRoll", &P::gainRoll);
    c.Field("gainYaw", &P::gainYaw);
    c.Field("maxPitchAngle", &P::maxPitchAngle);
    c.Field("maxBankAngle", &P::maxBankAngle);
    c.Field("limitStickControl", &P::limitStickControl);
    c.Field("limitThrottleMin", &P::limitThrottleMin);
    c.Field("limitThrottleMax", &P::limitThrottleMax);
    c.Field("APmaxAirSpeed", &P::APmaxAirSpeed);
    c.Field("enable_AutoThrottle", &P::enable_AutoThrottle);
    c.Field("enableElevatorControl", &P::enableElevatorControl);
    c.Field("enableAileronControl", &P::enableAileronControl);
    c.Field("enableRuddControl", &P::enableRuddControl);
    // TouchTap reaches the start and stop methods by these names and requires a receiver, so the
    // strings must match the ones it sends.
    c.Method("StartAutoPilot", &P::StartAutoPilot);
    c.Method("StopAutoPilot", &P::StopAutoPilot);
    c.Method("TouchTap", &P::TouchTap);
    c.Method("ResumeAutoPilot", &P::ResumeAutoPilot);
    c.Method("PilotEjected", &P::PilotEjected);
    c.Method("SetAIAircraft", &P::SetAIAircraft);
    c.Method("RequestSyncConnnect", &P::RequestSyncConnnect);
}
