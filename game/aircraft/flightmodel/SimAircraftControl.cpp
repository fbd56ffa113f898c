/*
 * Turns stick and throttle commands into control surface settings. For a player, Update copies the
 * input hub into the touch panel's static commands. FixedUpdate then shapes those, takes the
 * body's rotation rates and Mach number from SimAircraft and writes the results into the airfoils,
 * which use them in their own Update. With enablePilotInput off, the shaped commands stay as they
 * were last written, and the rest of the step still runs on them.
 */
#include "game/aircraft/flightmodel/SimAircraftControl.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAirfoil.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

using engine::Mathf;
using Panel = AdvancedTouchControlController;

namespace {
// A stick value from outside that is not a number counts as centred.
float Finite(float v) {
    // Infinity is centred too; the clamp that follows would otherwise turn it into full
    // deflection.
    return std::isfinite(v) ? v : 0.0f;
}

// The curve covers deflection 0..1 only, so it is read at the magnitude and the sign is put back:
// if it gives 0.25 at 0.5, a stick at -0.5 yields -0.25.
float Shaped(const engine::AnimationCurve& curve, float v) {
    return Mathf::Sign(v) * curve.Evaluate(Mathf::Abs(v));
}
}  // namespace

void SimAircraftControl::Start() {
    if (!isAI)
        if (auto* manager = world().FindObjectOfType<BasicTouchControlManager>())
            manager->SetControlMode(BasicTouchControlManager::ControlMode::AIRCRAFT);
    // Applied once to the configured value, so the default -10 works as -5; a gain written after
    // this point is not halved.
    RuddInputGain *= 0.5f;
    const std::string& name = gameObject()->name;
    if (!aircraft) engine::Debug::LogError("SimAircraftControl on " + name + ": no aircraft set; no rate damping");
    // A left surface alone is fine: FixedUpdate writes the right one only inside the left one's
    // branch.
    if ((ailRight && !ailLeft) || (eleRight && !eleLeft))
        engine::Debug::LogError("SimAircraftControl on " + name +
                                ": a right surface copies its left partner, which is not set");
    for (const auto& [curve, what] :
         {std::pair{&AilInputCurve, "AilInputCurve"}, std::pair{&EleInputCurve, "EleInputCurve"},
          std::pair{&RudInputCurve, "RudInputCurve"}})
        if (curve->length() == 0)
            engine::Debug::LogWarning("SimAircraftControl on " + name + ": " + what +
                                      " has no keys; the stick does not move its surfaces");
}

// No input source writes the panel's flight commands: the pilot-input hub publishes them. The hub reads pitch nose
// up positive; the panel's stick is forward positive, as on the touch stick.
void SimAircraftControl::Update() {
    // The panel's commands are static, one set for all aircraft, so only a player's aircraft may
    // write them.
    if (isAI) return;
    Panel::aileronControl = VantoSkyra_Input::aileronControl;
    Panel::elevatorControl = -VantoSkyra_Input::elevatorControl;
    Panel::rudderControl = VantoSkyra_Input::rudderControl;
    Panel::throttleControl = VantoSkyra_Input::throttleControl;
}

void SimAircraftControl::FixedUpdate() {
    // Skipping this block leaves the three commands untouched, which is what lets an autopilot
    // write them.
    if (enablePilotInput) {
        const float a = Mathf::Clamp(Finite(Panel::aileronControl), -1.0f, 1.0f);
        const float e = Mathf::Clamp(Finite(Panel::elevatorControl), -1.0f, 1.0f);
        const float r = Mathf::Clamp(Finite(Panel::rudderControl), -1.0f, 1.0f);
        inputAil = Shaped(AilInputCurve, a);
        // A pull (stick back, negative) gets the whole curve, a push three quarters of it.
        inputEle = e < 0.0f ? -EleInputCurve.Evaluate(-e) : kPushShare * EleInputCurve.Evaluate(e);
        inputRud = Shaped(RudInputCurve, r);
    }
    // The throttle has its own flag, so stick and throttle can be handed over separately.
    if (enableThrottleInput) inputThrottle = Mathf::Clamp01(Finite(Panel::throttleControl));

    const SimAircraft* body = aircraft.get();
    const engine::Rigidbody* rigid = body != nullptr ? body->myRigid.get() : nullptr;
    // Without a rigid body the last rates stay in place, zero from the start.
    if (rigid != nullptr) {
        // The body's angular velocity is turned into this object's axes: z is roll, x is pitch, y
        // is yaw.
        const engine::Vector3 w = transform()->InverseTransformDirection(rigid->angularVelocity());
        v_angle_Forward = w.z;
        v_angle_Right = w.x;
        v_angle_Up = w.y;
    }

    // The limiter works in degrees, hence the conversion: with a limit of 150, a roll at 300 deg/s
    // halves the command. Flutter and damping are added afterwards and are not limited.
    const float limited = ApplyRollRateLimiter(maxRollRate, -inputAil, v_angle_Forward * Mathf::Rad2Deg);
    // With the default gains the damping term is 0.02 at 0.04 rad/s and stays at 0.05 from 0.1
    // rad/s on, so it cannot outgrow a large stick command.
    const float aileron = inputAil_fluttering + limited * AilInputGain -
                          Mathf::Clamp(v_angle_Forward * bankGain, -bankGain_limit, bankGain_limit);
    if (SimAirfoil* left = ailLeft.get()) {
        left->controlTab = aileron;
        // Opposite tabs raise the lift on one side and lower it on the other, which rolls the
        // aircraft.
        if (SimAirfoil* right = ailRight.get()) right->controlTab = -left->controlTab;
    }

    const float mach = body != nullptr ? body->fwdAirspeed_mach : 0.0f;
    // Full travel up to Mach 1, then a linear fall to the floor of 0.4 at Mach 1.6; Mach 1.3 gives
    // 0.7. It scales the animation outputs only, not what the airfoils receive.
    const float k = mach > 1.0f ? Mathf::Max(2.0f - mach, 0.4f) : 1.0f;
    ouputAil = -aileron * k;

    // The result is in degrees and the airfoil subtracts it from its angle of attack. A pull is
    // negative and so comes out positive: -0.2 at a gain of 50 gives 10 degrees.
    const float elevator = inputEle_fluttering +
                           Mathf::Clamp(v_angle_Right * pitchGain, -pitchGain_limit, pitchGain_limit) -
                           inputEle * EleInputGain;
    if (SimAirfoil* left = eleLeft.get()) {
        left->alpha_control = elevator;
        if (SimAirfoil* right = eleRight.get()) right->alpha_control = left->alpha_control;
    }

    const float rudderCommand =
        inputRud * RuddInputGain + Mathf::Clamp(v_angle_Up * yawGain, -yawGain_limit, yawGain_limit);
    ouputEle = -elevator * k;
    ouputRud = -rudderCommand * k;
    if (SimAirfoil* fin = rudder.get()) fin->controlTab = rudderCommand;
    if (SimAirfoil* fin = rudder2.get()) fin->controlTab = rudderCommand;
}

float SimAircraftControl::ApplyRollRateLimiter(float maxRate, float input, float rollRate) {
    // A zero rate must not reach the division: with a zero maxRate the quotient would be NaN.
    if (rollRate == 0.0f) return input;
    return Mathf::Clamp01(maxRate / Mathf::Abs(rollRate)) * input;
}

// This only stops the copy in Update; FixedUpdate reads the panel or not by enablePilotInput
// alone.
void SimAircraftControl::SetAIAircraft() {
    isAI = true;
}

// The last shaped commands are kept, not centred, so the surfaces stay deflected as the stick left
// them while rate damping goes on.
void SimAircraftControl::PilotEjected() {
    enablePilotInput = false;
    enableThrottleInput = false;
}

void SimAircraftControl::Explode() {
    enablePilotInput = false;
    enableThrottleInput = false;
}

}  // namespace sortie

using sortie::SimAircraftControl;
// The shaped commands, flutter terms and outputs are not listed, since they are written at run
// time.
SORTIE_REGISTER(SimAircraftControl) {
    using C = SimAircraftControl;
    c.Field("isAI", &C::isAI);
    c.Field("aircraft", &C::aircraft);
    c.Field("ailLeft", &C::ailLeft);
    c.Field("ailRight", &C::ailRight);
    c.Field("eleLeft", &C::eleLeft);
    c.Field("eleRight", &C::eleRight);
    c.Field("rudder", &C::rudder);
    c.Field("rudder2", &C::rudder2);
    c.Field("AilInputGain", &C::AilInputGain);
    c.Field("EleInputGain", &C::EleInputGain);
    c.Field("RuddInputGain", &C::RuddInputGain);
    c.Field("AilInputCurve", &C::AilInputCurve);
    c.Field("EleInputCurve", &C::EleInputCurve);
    c.Field("RudInputCurve", &C::RudInputCurve);
    c.Field("maxRollRate", &C::maxRollRate);
    c.Field("bankGain", &C::bankGain);
    c.Field("bankGain_limit", &C::bankGain_limit);
    c.Field("pitchGain", &C::pitchGain);
    c.Field("pitchGain_limit", &C::pitchGain_limit);
    c.Field("yawGain", &C::yawGain);
    c.Field("yawGain_limit", &C::yawGain_limit);
    c.Field("enablePilotInput", &C::enablePilotInput);
    c.Field("enableThrottleInput", &C::enableThrottleInput);
    c.Method("SetAIAircraft", &C::SetAIAircraft);
    c.Method("PilotEjected", &C::PilotEjected);
    c.Method("Explode", &C::Explode);
}
