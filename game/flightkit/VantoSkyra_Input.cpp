#include "game/flightkit/VantoSkyra_Input.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/input/InputName.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "game/frontend/InputSettingsController.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/GyroInput.h"
#include "game/interaction/StickInputMonitor.h"

namespace sortie {

using engine::Mathf;

namespace {
// The pad's axes, interned once: they are read every frame.
const engine::InputName& AileronAxis() {
    static const engine::InputName name("Aileron");
    return name;
}
const engine::InputName& ElevatorAxis() {
    static const engine::InputName name("Elevator");
    return name;
}
const engine::InputName& RudderAxis() {
    static const engine::InputName name("Rudder");
    return name;
}
const engine::InputName& ThrottleAxis() {
    static const engine::InputName name("Throttle Joystick");
    return name;
}

// The current world's input, if there is a world.
engine::InputSystem* CurrentInput() {
    engine::World* w = engine::World::Current();
    return w != nullptr ? &engine::InputSystem::Of(*w) : nullptr;
}

// A gamepad axis, or 0 when the input configuration has none of that name (a phone without a pad).
float Axis(engine::InputSystem* input, const engine::InputName& name) {
    return input != nullptr && input->IsDeclared(name) ? input->GetAxis(name) : 0.0f;
}

// The input of this frame carries the axis: some source has written it. An axis that is only declared by the
// input configuration (every axis is, headless or on a phone) does not count.
bool Fed(engine::InputSystem* input, const engine::InputName& name) {
    return input != nullptr && input->AxisWritten(name);
}
}  // namespace

void VantoSkyra_Input::Start() {
    pitchTrimInput = rollTrimInput = yawTrimInput = 0.0f;
    _rudderControl = _aileronControl = _elevatorControl = _throttleControl = 0.0f;
    basicTouchControlManager = world().FindObjectOfType<BasicTouchControlManager>();
    if (basicTouchControlManager) advancedTouchControlController = basicTouchControlManager->advTouchControl;
    StickInputMonitor::mode = 1;
    GyroInput::Calibration();
}

void VantoSkyra_Input::OnDestroy() {
    StickInputMonitor::mode = 0;
}

void VantoSkyra_Input::Update() {
    if (!enableControlInputs) return;
    GamepadInput();
    if (!MainUICanvasController::_isVR) {
        // Outside VR the touch panel is required, unless a gamepad flies: with neither, nothing is read or
        // published this frame.
        if (advancedTouchControlController) {
            HandheldInput();
            _throttleControl = Mathf::Clamp01(mob_throttle);
            _rudderControl = Mathf::Clamp(mob_rudder * rudderSense, -1.0f, 1.0f);
            _aileronControl = Mathf::Clamp(mob_aileron * aileronSense, -1.0f, 1.0f);
            // Clamped first, then flipped: the kit reads pitch with this sign.
            _elevatorControl = -Mathf::Clamp(mob_elevator * elevatorSense, -1.0f, 1.0f);
        } else if (!pad_.any()) {
            return;
        }
        GamepadCommands();
    }
    ConnectFlightControls();
}

void VantoSkyra_Input::ControlCalibrate() {
    engine::InputSystem* input = CurrentInput();
    _aileronCalibrate = Axis(input, AileronAxis());
    _elevatorCalibrate = Axis(input, ElevatorAxis());
    _rudderCalibrate = Axis(input, RudderAxis());
}

void VantoSkyra_Input::ConnectFlightControls() {
    if (!connectFlightControl) return;
    rudderControl = _rudderControl;
    aileronControl = _aileronControl;
    elevatorControl = _elevatorControl;
    throttleControl = _throttleControl;
    rudderCalibrate = _rudderCalibrate;
    aileronCalibrate = _aileronCalibrate;
    elevatorCalibrate = _elevatorCalibrate;
}

void VantoSkyra_Input::HandheldInput() {
    const engine::Vector3 tilt = GyroInput::GetInput();
    AdvancedTouchControlController* panel = advancedTouchControlController.get();
    mob_throttle = panel != nullptr && panel->sldThrottle ? panel->sldThrottle->value() : 0.0f;
    const float rudder = panel != nullptr && panel->sldRudder ? panel->sldRudder->value() : 0.0f;
    mob_rudder = rudder * InputSettingsController::Yaw_Sens * mobile_control_sense_rudd;
    mob_aileron = tilt.x * InputSettingsController::Roll_Sens * mobile_control_sense_ail;
    mob_elevator = tilt.y * InputSettingsController::Pitch_Sens * mobile_control_sense_elev;
}

void VantoSkyra_Input::GamepadInput() {
    // The world's input once for the frame's reads.
    engine::InputSystem* input = CurrentInput();
    const engine::InputName &throttle = ThrottleAxis(), &rudder = RudderAxis(), &aileron = AileronAxis(),
                            &elevator = ElevatorAxis();
    pad_.throttle = Fed(input, throttle);
    pad_.rudder = Fed(input, rudder);
    pad_.aileron = Fed(input, aileron);
    pad_.elevator = Fed(input, elevator);
    // An axis nothing wrote this frame reads 0 whether it is declared or not.
    const bool skip = skipUnfedAxes;
    auto read = [input, skip](bool fed, const engine::InputName& name) {
        return fed || !skip ? Axis(input, name) : 0.0f;
    };
    pc_throttle = (read(pad_.throttle, throttle) + 1.0f) * 0.5f;
    pad_.yaw = (read(pad_.rudder, rudder) - _rudderCalibrate) * pc_control_sense_rudd;
    pad_.roll = (read(pad_.aileron, aileron) - _aileronCalibrate) * pc_control_sense_ail;
    pad_.pitch = (read(pad_.elevator, elevator) - _elevatorCalibrate) * pc_control_sense_elev;
    pc_rudder = pad_.yaw * InputSettingsController::Yaw_Sens;
    pc_aileron = pad_.roll * InputSettingsController::Roll_Sens;
    pc_elevator = pad_.pitch * InputSettingsController::Pitch_Sens;
}

// A fed gamepad axis takes precedence over the handheld reading of its command; the other commands keep the
// handheld values (or, without a touch panel, what they were). The readings pass the same final gains and clamps
// as the handheld ones, and pitch the same flip: "Elevator" forward (+1) is nose down, back (-1) nose up.
// A sensitivity that no settings page has set yet (0) counts as 1 here, so that a run without the front end
// (headless, from a recorded timeline) still flies.
void VantoSkyra_Input::GamepadCommands() {
    auto sens = [](float s) { return s > 0.0f ? s : 1.0f; };
    if (pad_.throttle) _throttleControl = Mathf::Clamp01(pc_throttle);
    if (pad_.rudder)
        _rudderControl = Mathf::Clamp(pad_.yaw * sens(InputSettingsController::Yaw_Sens) * rudderSense, -1.0f, 1.0f);
    if (pad_.aileron)
        _aileronControl =
            Mathf::Clamp(pad_.roll * sens(InputSettingsController::Roll_Sens) * aileronSense, -1.0f, 1.0f);
    if (pad_.elevator)
        _elevatorControl =
            -Mathf::Clamp(pad_.pitch * sens(InputSettingsController::Pitch_Sens) * elevatorSense, -1.0f, 1.0f);
}

SORTIE_REGISTER(VantoSkyra_Input) {
    c.Field("connectFlightControl", &VantoSkyra_Input::connectFlightControl);
    c.Field("rudderSense", &VantoSkyra_Input::rudderSense);
    c.Field("elevatorSense", &VantoSkyra_Input::elevatorSense);
    c.Field("aileronSense", &VantoSkyra_Input::aileronSense);
    c.Field("rudderAileronMix", &VantoSkyra_Input::rudderAileronMix);
    c.Field("mobile_control_sense_rudd", &VantoSkyra_Input::mobile_control_sense_rudd);
    c.Field("mobile_control_sense_elev", &VantoSkyra_Input::mobile_control_sense_elev);
    c.Field("mobile_control_sense_ail", &VantoSkyra_Input::mobile_control_sense_ail);
    c.Field("pc_control_sense_rudd", &VantoSkyra_Input::pc_control_sense_rudd);
    c.Field("pc_control_sense_elev", &VantoSkyra_Input::pc_control_sense_elev);
    c.Field("pc_control_sense_ail", &VantoSkyra_Input::pc_control_sense_ail);
    c.Field("basicTouchControlManager", &VantoSkyra_Input::basicTouchControlManager);
    c.Field("advancedTouchControlController", &VantoSkyra_Input::advancedTouchControlController);
    c.Method("ConnectFlightControls", &VantoSkyra_Input::ConnectFlightControls);
    c.Method("HandheldInput", &VantoSkyra_Input::HandheldInput);
}

}  // namespace sortie
