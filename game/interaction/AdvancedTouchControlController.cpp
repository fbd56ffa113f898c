/*
 * Turns touches and gamepad presses into messages for the aircraft's systems, and sets which
 * buttons, sliders and info panels show in each control mode. Update copies the stick outputs into
 * static vectors; when the frame carries a mapped pad input, GamepadInput does that copy instead
 * and calls the same Tap methods that are registered for the panel. An Init method lays out the
 * panel for a mode first, and the Enable methods then switch single controls on or off. Showing a
 * button and registering its message target are separate steps: neither implies the other.
 */
#include "game/interaction/AdvancedTouchControlController.h"

#include <string>
#include <type_traits>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputName.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/GyroInput.h"
#include "game/interaction/JoystickController.h"
#include "game/interaction/StatTextManager.h"
#include "game/interaction/TextStallController.h"
#include "game/weapons/RepairDelayScript.h"

namespace sortie {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;

namespace {

// Read at each call and not cached, so the Enable methods follow the flag's current value. A
// change of the flag does not revisit widgets that were switched before it.
bool IsVR() {
    return MainUICanvasController::_isVR;
}

// Takes a plain pointer that may be null, so a widget the scene does not wire is passed over
// without a check at the call.
void SetActive(GameObject* go, bool active) {
    if (go != nullptr) go->SetActive(active);
}
// A reference to a game object is switched directly; one to a component, such as the eject slider,
// switches the object that carries it, so the whole widget goes on or off. An unset reference does
// nothing.
template <class T>
void SetActive(const Ref<T>& r, bool active) {
    if (!r) return;
    if constexpr (std::is_same_v<T, GameObject>)
        r->SetActive(active);
    else
        r->gameObject()->SetActive(active);
}

// Taps go down the registered system's tree; nobody needs to answer.
void Tap(const Ref<GameObject>& target, std::string_view message, const engine::Value& arg = {}) {
    // An unset target drops the tap silently, so a button whose system has registered no object
    // does nothing.
    if (target) target->BroadcastMessage(message, arg);
}

// A stick that is not wired reads as centred, so the static vectors get zero and not a stale
// value.
Vector2 OutputOf(const Ref<JoystickController>& stick) {
    return stick ? stick->output : Vector2::zero();
}

}  // namespace

// Fills the throttle text once up front; LateUpdate keeps it current from then on.
void AdvancedTouchControlController::Start() {
    UpdateThrottleText();
}

namespace {
// The gamepad's buttons and hat of the panel mapping.
constexpr const char* kPadButtons[] = {"Fire",        "Fire Cannon",  "Change Weapon", "Button 0",   "Button 1",
                                       "Button 2",    "Landing Gear", "Flaps Up",      "Flaps Down", "Airbrake",
                                       "Wheel Brake", "Hook",         "Eject"};
// These two tables only decide whether a pad feeds the frame; GamepadInput lists the names it
// reads on its own. A new button must go into both places, or pressing it alone never leads Update
// to GamepadInput.
constexpr const char* kPadAxes[] = {"Hats LR", "Hats UD"};
}  // namespace

// The order of the steps matters: the radar button comes first, so it works in VR and with or
// without a pad; the pad comes before the fingers, so the two never both write the stick vectors
// in one frame.
void AdvancedTouchControlController::Update() {
    RadarButtonInput();
    // In VR this method reads neither the sticks nor the pad mapping, so it leaves the static
    // stick vectors at their last values.
    if (IsVR()) return;
    // A pad (or a recorded timeline standing in for one) presses the panel's buttons in place of the fingers.
    if (GamepadFeeds()) {
        GamepadInput();
        return;
    }
    // Checked only after the pad branch, because GamepadInput makes its own repair check that
    // stops the sticks but not the buttons.
    if (RepairDelayScript::repairing) return;
    vehicle_joyStick = OutputOf(vehicle_joystickController);
    airplane_joystick_R = OutputOf(airplane_joystick_R_Controller);
    airplane_joystick_trim = OutputOf(airplane_Trim_Controller);
}

// Tests whether a name is present in the frame, not its value: an axis written as 0 or a button
// written as released counts too. Some mapped name must therefore still be present in the frame of
// a release, or Update does not reach the release taps in GamepadInput.
bool AdvancedTouchControlController::GamepadFeeds() const {
    // Only what a source wrote this frame counts: every one of these names is declared by the input settings.
    const engine::InputFrame& frame = engine::InputSystem::Of(world()).current();
    for (const char* name : kPadButtons)
        if (frame.buttons.find(name) != frame.buttons.end()) return true;
    for (const char* name : kPadAxes)
        if (frame.axes.find(name) != frame.axes.end()) return true;
    return false;
}

// Refreshes the text late in the frame, so a throttle changed during Update shows in the same
// frame.
void AdvancedTouchControlController::LateUpdate() {
    UpdateThrottleText();
}

void AdvancedTouchControlController::UpdateThrottleText() {
    if (!textTHRPercent) return;
    // A throttle of 0.756 gives 76 and the text "76%". The value is not clamped here, so 1.1 would
    // read "110%".
    const int percent = engine::Mathf::RoundToInt(VantoSkyra_Input::throttleControl * 100.0f);
    // The flag covers the first pass: throttlePercent_ starts at 0, so with the throttle at 0 the
    // percentages would match and the text would stay empty.
    if (!throttleTextMade_ || percent != throttlePercent_) {
        throttleText_ = engine::Format::Number(percent) + "%";
        throttlePercent_ = percent;
        throttleTextMade_ = true;
    }
    // Written only when it differs: whoever else writes the text is overwritten, as every frame does.
    if (textTHRPercent->text != throttleText_) textTHRPercent->text = throttleText_;
}

// goWeapon receives the cannon, fire, countermeasure and weapon-change taps, so the string
// argument is what tells them apart. A press sends TouchHold and its partner method sends
// TouchRelease; callers must pair the two, since nothing here ends a hold by itself.
void AdvancedTouchControlController::TapFireCannon() {
    Tap(goWeapon, "TouchHold", "tapFireCannon");
}
void AdvancedTouchControlController::TapFireCannonRelease() {
    Tap(goWeapon, "TouchRelease", "tapFireCannon");
}
void AdvancedTouchControlController::TapFire() {
    Tap(goWeapon, "TouchHold", "tapFire");
}
void AdvancedTouchControlController::TapFireRelease() {
    Tap(goWeapon, "TouchRelease", "tapFire");
}
void AdvancedTouchControlController::TapCounterMeasure() {
    Tap(goWeapon, "TouchHold", "tapCounterMeasure");
}
void AdvancedTouchControlController::TapCounterMeasureRelease() {
    Tap(goWeapon, "TouchRelease", "tapCounterMeasure");
}
// A single TouchTap with no release to pair, unlike the fire and countermeasure buttons.
void AdvancedTouchControlController::TapWeapon() {
    Tap(goWeapon, "TouchTap", "tapWeapon");
}

void AdvancedTouchControlController::TapJettison() {
    // A cockpit jettison switch takes the tap as its own click, with no switch object.
    if (weaponJETTController) {
        // Unlike Tap, this asks for a receiver, so the registered switch is expected to answer.
        // The return that follows keeps goWeapon from getting the same tap a second time.
        weaponJETTController->SendMessage("InteractableObjectUpdate", {}, engine::SendMessageOptions::RequireReceiver);
        return;
    }
    Tap(goWeapon, "TouchTap", "tapJettison");
}

void AdvancedTouchControlController::TapHook() {
    Tap(goHook, "TouchTap", "tapHook");
}
void AdvancedTouchControlController::TapLandingGear() {
    Tap(goLandingGear, "TouchTap", "tapGear");
}
void AdvancedTouchControlController::TapAutoPilot() {
    Tap(goAutoPilot, "TouchTap", "tapAuto");
}
// The argument starts with a capital here and for the wheel brake, unlike "tapHook" or "tapGear";
// it is sent exactly as written.
void AdvancedTouchControlController::TapAirbrake() {
    Tap(goAirBrakeController, "TouchTap", "TapAirBrake");
}
// The press goes out as TouchDown, not as the TouchHold of the weapon buttons, and
// WheelBrakeButtonRelease ends it with TouchRelease.
void AdvancedTouchControlController::WheelBrakeButtonDown() {
    Tap(goWheelBrakeController, "TouchDown", "TapWheelBrake");
}
void AdvancedTouchControlController::WheelBrakeButtonRelease() {
    Tap(goWheelBrakeController, "TouchRelease", "TapWheelBrake");
}
// The direction is in the message name and there is no argument, so both flap buttons can share
// the one target.
void AdvancedTouchControlController::TapFlapUp() {
    Tap(goFlaps, "FlapsUp");
}
void AdvancedTouchControlController::TapFlapDn() {
    Tap(goFlaps, "FlapsDn");
}
void AdvancedTouchControlController::TapRadar() {
    Tap(goRadar, "TouchTap", "tapRadar");
}
void AdvancedTouchControlController::RadarUIOn() {
    Tap(goRadar, "RadarUI_On");
}
void AdvancedTouchControlController::TapView() {
    Tap(cameraManager, "TouchTap", "tapView");
}
void AdvancedTouchControlController::TapViewScope() {
    Tap(teleScopeController, "tapViewScope");
}
// The index travels as the message's argument and is not range-checked here. The pad mapping sends
// 0, 1 and 2.
void AdvancedTouchControlController::buttonJoyR_Tap(int index) {
    Tap(joystick_R_ButtonController, "ButtonJoyR_Tap", index);
}
void AdvancedTouchControlController::buttonTrimReset_Tap() {
    Tap(trim_ButtonController, "ButtonTrimReset_Tap");
}
// Sends the eject message at once, with no threshold; the pad's "Eject" button comes this way,
// while the slider goes through OnValueChange_Eject.
void AdvancedTouchControlController::TapEject() {
    Tap(goEject, "EjectNow");
}

// Takes no value from the caller but reads the slider itself. A slider at exactly 0.1 does
// nothing, while a drag that reports 0.05, 0.2 and 0.6 sends the message twice.
void AdvancedTouchControlController::OnValueChange_Eject() {
    // Every change past the threshold ejects, not only the first.
    if (sldEjectL && sldEjectL->value() > 0.1f) Tap(goEject, "EjectNow");
}

void AdvancedTouchControlController::TapCalibrate() {
    AccelerometerCalibrate();
}

// InitAircraftControlMode also calls this by its name as a string, so a rename must cover that
// call and the registration below.
void AdvancedTouchControlController::AccelerometerCalibrate() {
    StatTextManager* line = statsTextManager.get();
    // The world is searched only when no text manager is wired, and the result is not stored, so
    // the search runs again at the next calibration. With none found, the calibration still
    // happens, just without the message.
    if (line == nullptr) line = world().FindObjectOfType<StatTextManager>();
    if (line != nullptr) line->AddText("Control Calibrated!");
    _AccelerometerCalibrate();
}

// Static and silent: it needs no panel instance and shows no text, so other code can centre the
// controls through it.
void AdvancedTouchControlController::_AccelerometerCalibrate() {
    VantoSkyra_Input::ControlCalibrate();
    GyroInput::Calibration();
}

// VR overrides the request: true still hides the button there, so a system can call this without
// testing for VR itself. Only the button is switched; goWeapon stays registered, and a tap from
// the pad still reaches it. The Enable methods down to EnableEject work the same way.
void AdvancedTouchControlController::EnableTapWeapon(bool active) {
    SetActive(buttonWeapon, active && !IsVR());
}
void AdvancedTouchControlController::EnableTapJettison(bool active) {
    SetActive(buttonJettison, active && !IsVR());
}
void AdvancedTouchControlController::EnableTapHook(bool active) {
    SetActive(buttonHook, active && !IsVR());
}
void AdvancedTouchControlController::EnableTapLandingGear(bool active) {
    SetActive(buttonGear, active && !IsVR());
}
void AdvancedTouchControlController::EnableTapAuto(bool active) {
    SetActive(buttonAuto, active && !IsVR());
}
void AdvancedTouchControlController::EnableWheelBrake(bool active) {
    SetActive(buttonWheelBrake, active && !IsVR());
}
void AdvancedTouchControlController::EnableAirBrake(bool active) {
    SetActive(buttonAirBrake, active && !IsVR());
}
void AdvancedTouchControlController::EnableTapRadar(bool active) {
    SetActive(buttonRadar, active && !IsVR());
}
// Hides or shows the slider's whole object. goEject is left alone, so TapEject keeps working while
// the slider is hidden.
void AdvancedTouchControlController::EnableEject(bool active) {
    SetActive(sldEjectL, active && !IsVR());
}

// In VR both buttons go off whatever is asked. The text is switched through its parent, so
// everything grouped under that parent goes with it.
void AdvancedTouchControlController::EnableTapFlaps(bool active) {
    if (IsVR()) {
        SetActive(buttonFlapsUP, false);
        SetActive(buttonFlapsDN, false);
    }
    // The flap notch text shows in VR as well.
    if (textFLAPS) SetActive(textFLAPS->gameObject()->parentObject(), active);
}

void AdvancedTouchControlController::EnableJoystickTrim(bool enable) {
    SetActive(airplane_Trim_Base, enable && !IsVR());
}

// Switches the parent of the stick's base, so whatever shares that parent goes on or off with the
// stick.
void AdvancedTouchControlController::EnableJoystickR_group(bool enable) {
    // The VR thumbstick drives the same pages, so the group follows the request there too.
    if (airplane_joystick_R_Base) SetActive(airplane_joystick_R_Base->parentObject(), enable);
}

// Has to run before the aircraft's systems switch their buttons on, because it turns most of them
// off. Run later, it would hide the landing gear button, for example, until EnableTapLandingGear
// is called again.
void AdvancedTouchControlController::InitAircraftControlMode() {
    engine::Debug::Log("InitAircraftControlMode");
    const bool vr = IsVR();
    // The flag is static and so outlives a single aircraft; clearing it keeps an earlier stall
    // warning from carrying over into the new mode.
    TextStallController::show = false;
    SetActive(btnViewScope, false);
    SetActive(buttonView, !vr);
    SetActive(panel_Vehicle, false);
    SetActive(panel_Airplane, true);
    // The aircraft's systems switch on their own buttons when they start.
    EnableTapJettison(false);
    EnableTapFlaps(false);
    EnableTapLandingGear(false);
    EnableTapHook(false);
    EnableAirBrake(false);
    EnableTapRadar(false);
    EnableTapAuto(false);
    // The wheel brake and the eject slider are on from the start and do not wait for a system; in
    // VR both calls still end in off.
    EnableWheelBrake(true);
    EnableEject(true);
    EnableJoystickTrim(false);
    SetActive(sldRudder, !vr);
    SetActive(sldThrottle, !vr);
    // Give the player time to settle the device after the spawn.
    Invoke("AccelerometerCalibrate", 10.0f);
    // These four follow VR directly: they show on a flat screen and are off on a headset.
    SetActive(infoPanelALT, !vr);
    SetActive(infoPanelSPEED, !vr);
    SetActive(infoPanelTHR, !vr);
    SetActive(infoPanelHealth, !vr);
    // Off with or without VR, so these three stay hidden until other code shows them. Fuel, below,
    // is the opposite case and shows on a headset too.
    SetActive(infoPanelSPEED_Mach, false);
    SetActive(infoPanelG, false);
    SetActive(infoPanelAOA, false);
    SetActive(infoPanelFuel, true);
}

// Uses the airplane panel with the flight controls switched off. The trim stick, the right-stick
// group, the weapon button and the Mach, G and AOA panels are not touched, so they keep the state
// the previous mode left.
void AdvancedTouchControlController::InitGunnerControlMode() {
    engine::Debug::Log("InitGunnerControlMode");
    TextStallController::show = false;
    SetActive(btnViewScope, false);
    SetActive(buttonView, false);
    SetActive(panel_Vehicle, false);
    SetActive(panel_Airplane, true);
    EnableTapJettison(false);
    EnableTapFlaps(false);
    EnableTapLandingGear(false);
    EnableTapHook(false);
    EnableAirBrake(false);
    EnableTapRadar(false);
    EnableTapAuto(false);
    EnableWheelBrake(false);
    EnableEject(false);
    SetActive(sldRudder, false);
    SetActive(sldThrottle, false);
    // Centres the controls at once, where the aircraft mode waits ten seconds first.
    AccelerometerCalibrate();
    SetActive(infoPanelALT, false);
    SetActive(infoPanelSPEED, false);
    SetActive(infoPanelFuel, false);
    SetActive(infoPanelTHR, false);
    // Shown in VR as well, unlike in the aircraft mode.
    SetActive(infoPanelHealth, true);
}

// Swaps the airplane panel for the vehicle panel. Of the single system buttons only the radar's is
// switched here; the others keep their own state for the next mode to set.
void AdvancedTouchControlController::InitVehicleMode() {
    engine::Debug::Log("InitVehicleMode");
    AccelerometerCalibrate();
    TextStallController::show = false;
    SetActive(btnViewScope, false);
    SetActive(buttonView, false);
    SetActive(panel_Vehicle, true);
    SetActive(panel_Airplane, false);
    EnableTapRadar(false);
    SetActive(infoPanelALT, false);
    // Speed and health show here without a VR test.
    SetActive(infoPanelSPEED, true);
    SetActive(infoPanelFuel, false);
    SetActive(infoPanelHealth, true);
}

void AdvancedTouchControlController::GamepadInput() {
    // Interned once: the pad is read every frame.
    static const engine::InputName hatsLR("Hats LR"), hatsUD("Hats UD"), fireCannon("Fire Cannon"), fire("Fire"),
        changeWeapon("Change Weapon"), button0("Button 0"), button1("Button 1"), button2("Button 2"),
        landingGear("Landing Gear"), flapsUp("Flaps Up"), flapsDown("Flaps Down"), airbrake("Airbrake"),
        wheelBrake("Wheel Brake"), hook("Hook"), eject("Eject");
    // The declaration is checked first, so an axis that is not set up reads as 0 and GetAxis is
    // never asked for an unknown name. Having no current world gives 0 too.
    const auto axis = [](const engine::InputName& name) {
        engine::World* w = engine::World::Current();
        if (w == nullptr) return 0.0f;
        auto& input = engine::InputSystem::Of(*w);
        return input.IsDeclared(name) ? input.GetAxis(name) : 0.0f;
    };
    // True only in the frame the button goes down, so holding "Landing Gear" sends one tap and not
    // one per frame.
    const auto down = [](const engine::InputName& name) {
        engine::World* w = engine::World::Current();
        if (w == nullptr) return false;
        auto& input = engine::InputSystem::Of(*w);
        return input.IsDeclared(name) && input.GetButtonDown(name);
    };
    // The release edge, needed for the three controls that are held: cannon, fire and wheel brake.
    const auto up = [](const engine::InputName& name) {
        engine::World* w = engine::World::Current();
        if (w == nullptr) return false;
        auto& input = engine::InputSystem::Of(*w);
        return input.IsDeclared(name) && input.GetButtonUp(name);
    };
    // The sticks keep their last values while a repair runs, as with the fingers; the buttons still work.
    if (!RepairDelayScript::repairing) {
        vehicle_joyStick = OutputOf(vehicle_joystickController);
        // The hat is added to the touch stick, with its vertical axis negated: a centred stick
        // with both hat axes at 1 gives (1, -1).
        airplane_joystick_R = OutputOf(airplane_joystick_R_Controller) + Vector2(axis(hatsLR), -axis(hatsUD));
        airplane_joystick_trim = OutputOf(airplane_Trim_Controller);
    }
    // Press is tested before release for each held control, so if both edges fall in one frame the
    // receiver gets the hold first and the release after it.
    if (down(fireCannon)) TapFireCannon();
    if (up(fireCannon)) TapFireCannonRelease();
    if (down(fire)) TapFire();
    if (up(fire)) TapFireRelease();
    if (down(changeWeapon)) TapWeapon();
    // The three buttons pass their own number, so "Button 1" acts as index 1 of the right-stick
    // buttons.
    if (down(button0)) buttonJoyR_Tap(0);
    if (down(button1)) buttonJoyR_Tap(1);
    if (down(button2)) buttonJoyR_Tap(2);
    // The panel's system buttons; the wheel brake is held like the finger holds it.
    if (down(landingGear)) TapLandingGear();
    if (down(flapsUp)) TapFlapUp();
    if (down(flapsDown)) TapFlapDn();
    if (down(airbrake)) TapAirbrake();
    if (down(wheelBrake)) WheelBrakeButtonDown();
    if (up(wheelBrake)) WheelBrakeButtonRelease();
    if (down(hook)) TapHook();
    if (down(eject)) TapEject();
}

// "Radar" taps the radar button, pad or not (the right-stick buttons are the pad mapping's).
void AdvancedTouchControlController::RadarButtonInput() {
    auto& input = engine::InputSystem::Of(world());
    static const engine::InputName radar("Radar");
    input.current();  // latches this frame first: a name a source feeds counts as set up from then on
    // Gives one tap per press. "Radar" is not in the pad tables, so a frame that carries only this
    // button does not start the pad mapping and the fingers keep the sticks.
    if (input.IsDeclared(radar) && input.GetButtonDown(radar)) TapRadar();
}

// Ties the string names to the members. The static stick vectors, the throttle text cache and the
// pad-reading methods are not listed.
SORTIE_REGISTER(AdvancedTouchControlController) {
    using A = AdvancedTouchControlController;
    c.Field("sldThrottle", &A::sldThrottle);
    c.Field("sldRudder", &A::sldRudder);
    c.Field("sldEjectL", &A::sldEjectL);
    c.Field("vehicle_joystickController", &A::vehicle_joystickController);
    c.Field("airplane_joystick_R_Controller", &A::airplane_joystick_R_Controller);
    c.Field("airplane_joystick_R_Base", &A::airplane_joystick_R_Base);
    c.Field("airplane_Trim_Controller", &A::airplane_Trim_Controller);
    c.Field("airplane_Trim_Base", &A::airplane_Trim_Base);
    c.Field("textHealthPercent", &A::textHealthPercent);
    c.Field("textFuelPercent", &A::textFuelPercent);
    c.Field("textTHRPercent", &A::textTHRPercent);
    c.Field("textSPEED", &A::textSPEED);
    c.Field("textSPEEDUnit", &A::textSPEEDUnit);
    c.Field("textMACH", &A::textMACH);
    c.Field("textAOA", &A::textAOA);
    c.Field("textG", &A::textG);
    c.Field("textALT", &A::textALT);
    c.Field("textALTUnit", &A::textALTUnit);
    c.Field("textWEAPON", &A::textWEAPON);
    c.Field("textFLAPS", &A::textFLAPS);
    c.Field("buttonJoyR_texts", &A::buttonJoyR_texts);
    c.Field("infoPanelFuel", &A::infoPanelFuel);
    c.Field("infoPanelSPEED", &A::infoPanelSPEED);
    c.Field("infoPanelSPEED_Mach", &A::infoPanelSPEED_Mach);
    c.Field("infoPanelAOA", &A::infoPanelAOA);
    c.Field("infoPanelG", &A::infoPanelG);
    c.Field("infoPanelALT", &A::infoPanelALT);
    c.Field("infoPanelTHR", &A::infoPanelTHR);
    c.Field("infoPanelHealth", &A::infoPanelHealth);
    c.Field("panel_Airplane", &A::panel_Airplane);
    c.Field("panel_Vehicle", &A::panel_Vehicle);
    c.Field("radarViewPanel", &A::radarViewPanel);
    c.Field("rwrViewPanel", &A::rwrViewPanel);
    c.Field("rawRADARDisplay", &A::rawRADARDisplay);
    c.Field("btnViewScope", &A::btnViewScope);
    c.Field("buttonHook", &A::buttonHook);
    c.Field("buttonGear", &A::buttonGear);
    c.Field("buttonAuto", &A::buttonAuto);
    c.Field("buttonWheelBrake", &A::buttonWheelBrake);
    c.Field("buttonAirBrake", &A::buttonAirBrake);
    c.Field("buttonFlapsUP", &A::buttonFlapsUP);
    c.Field("buttonFlapsDN", &A::buttonFlapsDN);
    c.Field("buttonJettison", &A::buttonJettison);
    c.Field("buttonWeapon", &A::buttonWeapon);
    c.Field("buttonRadar", &A::buttonRadar);
    c.Field("buttonCounterMeasure", &A::buttonCounterMeasure);
    c.Field("buttonView", &A::buttonView);
    c.Field("buttonCalibrate", &A::buttonCalibrate);
    c.Field("buttonsJoyR", &A::buttonsJoyR);
    c.Field("buttonTrimReset", &A::buttonTrimReset);
    c.Field("imgHook", &A::imgHook);
    c.Field("imgGear", &A::imgGear);
    c.Field("imgAutoPilot", &A::imgAutoPilot);
    c.Field("imgWheelBrake", &A::imgWheelBrake);
    c.Field("imgAirBrake", &A::imgAirBrake);
    // From here to goEject are targets for Tap, which tests each before use, so an aircraft
    // without one of these systems may leave its field empty.
    c.Field("goWeapon", &A::goWeapon);
    c.Field("goHook", &A::goHook);
    c.Field("goLandingGear", &A::goLandingGear);
    c.Field("goAutoPilot", &A::goAutoPilot);
    c.Field("goWheelBrakeController", &A::goWheelBrakeController);
    c.Field("goAirBrakeController", &A::goAirBrakeController);
    c.Field("goFlaps", &A::goFlaps);
    c.Field("goRadar", &A::goRadar);
    c.Field("goEject", &A::goEject);
    // While this is set it takes the jettison tap in place of goWeapon; the other weapon taps
    // still go to goWeapon.
    c.Field("weaponJETTController", &A::weaponJETTController);
    c.Field("joystick_R_ButtonController", &A::joystick_R_ButtonController);
    c.Field("trim_ButtonController", &A::trim_ButtonController);
    c.Field("cameraManager", &A::cameraManager);
    c.Field("teleScopeController", &A::teleScopeController);
    c.Field("statsTextManager", &A::statsTextManager);
    c.Method("TapFireCannon", &A::TapFireCannon);
    c.Method("TapFireCannonRelease", &A::TapFireCannonRelease);
    c.Method("TapFire", &A::TapFire);
    c.Method("TapFireRelease", &A::TapFireRelease);
    c.Method("TapCounterMeasure", &A::TapCounterMeasure);
    c.Method("TapCounterMeasureRelease", &A::TapCounterMeasureRelease);
    c.Method("TapWeapon", &A::TapWeapon);
    c.Method("TapJettison", &A::TapJettison);
    c.Method("TapHook", &A::TapHook);
    c.Method("TapLandingGear", &A::TapLandingGear);
    c.Method("TapAutoPilot", &A::TapAutoPilot);
    c.Method("TapAirbrake", &A::TapAirbrake);
    c.Method("WheelBrakeButtonDown", &A::WheelBrakeButtonDown);
    c.Method("WheelBrakeButtonRelease", &A::WheelBrakeButtonRelease);
    c.Method("TapFlapUp", &A::TapFlapUp);
    c.Method("TapFlapDn", &A::TapFlapDn);
    c.Method("TapRadar", &A::TapRadar);
    c.Method("RadarUIOn", &A::RadarUIOn);
    c.Method("TapView", &A::TapView);
    c.Method("TapViewScope", &A::TapViewScope);
    // The one tap method registered with an argument, so its caller has to supply the button
    // index.
    c.Method("buttonJoyR_Tap", &A::buttonJoyR_Tap);
    c.Method("buttonTrimReset_Tap", &A::buttonTrimReset_Tap);
    c.Method("TapEject", &A::TapEject);
    c.Method("OnValueChange_Eject", &A::OnValueChange_Eject);
    c.Method("TapCalibrate", &A::TapCalibrate);
    // The delayed call in InitAircraftControlMode uses this same string, so the two must change
    // together.
    c.Method("AccelerometerCalibrate", &A::AccelerometerCalibrate);
    c.Method("EnableTapWeapon", &A::EnableTapWeapon);
    c.Method("EnableTapJettison", &A::EnableTapJettison);
    c.Method("EnableTapHook", &A::EnableTapHook);
    c.Method("EnableTapLandingGear", &A::EnableTapLandingGear);
    c.Method("EnableTapAuto", &A::EnableTapAuto);
    c.Method("EnableWheelBrake", &A::EnableWheelBrake);
    c.Method("EnableAirBrake", &A::EnableAirBrake);
    c.Method("EnableTapRadar", &A::EnableTapRadar);
    c.Method("EnableEject", &A::EnableEject);
    c.Method("EnableTapFlaps", &A::EnableTapFlaps);
    c.Method("EnableJoystickTrim", &A::EnableJoystickTrim);
    c.Method("EnableJoystickR_group", &A::EnableJoystickR_group);
    c.Method("InitAircraftControlMode", &A::InitAircraftControlMode);
    c.Method("InitGunnerControlMode", &A::InitGunnerControlMode);
    c.Method("InitVehicleMode", &A::InitVehicleMode);
}

}  // namespace sortie
