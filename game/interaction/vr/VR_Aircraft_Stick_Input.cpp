/*
 * Turns the poses of the grabbed levers into aileron, elevator, rudder and throttle, and writes
 * them to the static commands of VantoSkyra_Input once per frame in VR. Rudder and thr_delta are
 * not computed here: VR_Control_Input writes them into the shared statics from the left
 * thumbstick, and Update picks them up.
 */
#include "game/interaction/vr/VR_Aircraft_Stick_Input.h"

#include <cmath>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/vr/VR_GenericLever.h"

namespace sortie {

namespace {

// Maps an angle of -180 or more into -180 up to, but not including, 180, so a small backward tilt
// does not read as nearly a full turn: 350 becomes fmod(530, 360) - 180 = -10.
float Signed180(float degrees) {
    return std::fmod(degrees + 180.0f, 360.0f) - 180.0f;
}

}  // namespace

void VR_Aircraft_Stick_Input::Awake() {
    // The statics outlive the component, so a new cockpit would otherwise start with the throttle
    // and stick of the last one.
    aileron = elevator = rudder = thr = thr_delta = 0.0f;
    VantoSkyra_Input::_aileronControl = 0.0f;
    VantoSkyra_Input::_elevatorControl = 0.0f;
    VantoSkyra_Input::_rudderControl = 0.0f;
    VantoSkyra_Input::_throttleControl = 0.0f;
}

void VR_Aircraft_Stick_Input::Start() {
    if (!advancedTouchControl) {
        if (auto* touch = world().FindObjectOfType<BasicTouchControlManager>(true))
            advancedTouchControl = touch->advTouchControl.get();
        if (!advancedTouchControl)
            advancedTouchControl = world().FindObjectOfType<AdvancedTouchControlController>(true);
    }
    if (MainUICanvasController::_isVR)
        if (engine::GameObject* cams = world().FindWithTag("CamManager")) cams->SendMessage("ActiveCamera", 0);
}

void VR_Aircraft_Stick_Input::Update() {
    // Outside VR the hub's commands are left untouched.
    if (!MainUICanvasController::_isVR) return;
    using engine::Mathf;
    if (const VR_GenericLever* s = stick.get()) {
        // With travel input off, the two travel terms keep their last values and tilt is added to
        // them.
        if (stick_travel_input) {
            ail_travel = ail_distance_sense * -s->OutputPosition.x;
            elevator_travel = ele_distance_sense * s->OutputPosition.z;
        }
        // Travel and tilt add up before the clamp. With the default factors, x = 0.1 m gives a
        // travel of -0.5 and a z angle of 350 adds -0.1, so aileron is 0.6.
        aileron = -Mathf::Clamp(ail_travel + Signed180(s->OutputAngles.z) * ail_angle_sense, -1.0f, 1.0f);
        elevator = Mathf::Clamp(elevator_travel + Signed180(s->OutputAngles.x) * ele_angle_sense, -1.0f, 1.0f);
    }
    const float lever = throttle ? throttle->OutputPosition.z : 0.0f;
    // The throttle is a running sum, not a position: at full thumbstick it gains 0.02 per frame
    // and goes from 0 to 1 in 50 frames. A missing lever counts as no travel.
    thr = Mathf::Clamp01(thr + lever * throttleSense + thr_delta * kThrottleStick);
    VantoSkyra_Input::_aileronControl = aileron;
    VantoSkyra_Input::_rudderControl = rudder;
    // The hub takes the elevator with the opposite sign to the static.
    VantoSkyra_Input::_elevatorControl = -elevator;
    VantoSkyra_Input::_throttleControl = thr;
    // Both handles pulled: the seat fires.
    if (leftEjectionHandle && rightEjectionHandle && leftEjectionHandle->OutputPosition.y > kHandlePulled &&
        rightEjectionHandle->OutputPosition.y > kHandlePulled && advancedTouchControl)
        advancedTouchControl->TapEject();
}

}  // namespace sortie

using sortie::VR_Aircraft_Stick_Input;
SORTIE_REGISTER(VR_Aircraft_Stick_Input) {
    c.Field("stick", &VR_Aircraft_Stick_Input::stick);
    c.Field("throttle", &VR_Aircraft_Stick_Input::throttle);
    c.Field("leftEjectionHandle", &VR_Aircraft_Stick_Input::leftEjectionHandle);
    c.Field("rightEjectionHandle", &VR_Aircraft_Stick_Input::rightEjectionHandle);
    c.Field("ail_distance_sense", &VR_Aircraft_Stick_Input::ail_distance_sense);
    c.Field("ele_distance_sense", &VR_Aircraft_Stick_Input::ele_distance_sense);
    c.Field("ail_angle_sense", &VR_Aircraft_Stick_Input::ail_angle_sense);
    c.Field("ele_angle_sense", &VR_Aircraft_Stick_Input::ele_angle_sense);
    c.Field("throttleSense", &VR_Aircraft_Stick_Input::throttleSense);
    c.Field("stick_travel_input", &VR_Aircraft_Stick_Input::stick_travel_input);
    c.Field("advancedTouchControl", &VR_Aircraft_Stick_Input::advancedTouchControl);
    c.Field("max_rudder_angle", &VR_Aircraft_Stick_Input::max_rudder_angle);
}
