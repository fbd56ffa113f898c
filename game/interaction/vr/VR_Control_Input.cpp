/*
 * Translates VR controller buttons and thumbsticks into button presses on the UI, messages to the
 * touch panel and shared static stick values. Update handles the menu button first, then looks for
 * open panels: while one is open, the flight controls are not read. Otherwise GameButtons sorts
 * the presses into holds and taps, and the thumbsticks feed AdvancedTouchControlController and
 * VR_Aircraft_Stick_Input. The hold timers live in the component, one per button, and ButtonStatus
 * updates them by reference.
 */
#include "game/interaction/vr/VR_Control_Input.h"

#include <string>

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/vr/VR_Aircraft_Stick_Input.h"
#include "game/interaction/vr/VR_GenericLever.h"

namespace sortie {

int VR_Control_Input::ButtonStatus(const XRInputAction& action, float requiredHoldTime, float& holdTime, bool repeat) {
    const float now = engine::Time::time();
    if (action.WasPressedThisFrame()) holdTime = now;
    // The zeroed timer stops a second kHeld for the same press, unless repeat is set. With repeat,
    // now - 0 soon exceeds the required time, so kHeld comes back on each further frame of the
    // hold.
    if (action.IsPressed() && now - holdTime > requiredHoldTime && (holdTime != 0.0f || repeat)) {
        holdTime = 0.0f;
        return kHeld;
    }
    if (action.WasReleasedThisFrame()) return holdTime != 0.0f ? kShortPress : kReleasedAfterHold;
    return kNothing;
}

// Prefers the panel that the touch manager names and falls back to a search of the world.
void VR_Control_Input::Start() {
    if (!advTouchControl) {
        if (auto* touch = world().FindObjectOfType<BasicTouchControlManager>(true))
            advTouchControl = touch->advTouchControl.get();
        if (!advTouchControl) advTouchControl = world().FindObjectOfType<AdvancedTouchControlController>(true);
    }
}

// Sends by method name, so the strings used here must match methods on the panel's object;
// RequireReceiver asks for one to be there.
void VR_Control_Input::Panel(std::string_view operation) const {
    if (advTouchControl)
        advTouchControl->gameObject()->SendMessage(operation, {}, engine::SendMessageOptions::RequireReceiver);
}

// Carries an index and leaves out the RequireReceiver option that Panel passes.
void VR_Control_Input::PanelMaybe(std::string_view operation, int index) const {
    if (advTouchControl) advTouchControl->gameObject()->SendMessage(operation, index);
}

// Looks at the whole hierarchy, so an active panel under an inactive parent counts as closed, as
// does an unset one.
bool VR_Control_Input::Open(const engine::Ref<engine::GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}

void VR_Control_Input::Click(const engine::Ref<engine::Button>& button) {
    if (button) button->Press();
}

void VR_Control_Input::SetControllers(bool active) {
    for (const auto& go : controllers)
        if (go) go->SetActive(active);
}

// Swaps the view between UI and game: the UI camera carries the MainCamera tag exactly when the
// game cameras are switched off.
void VR_Control_Input::UICameraEnable(bool status) {
    if (uiCamera) uiCamera->gameObject()->tag = status ? "MainCamera" : "Untagged";
    for (const auto& go : gameCameras)
        if (go) go->SetActive(!status);
}

// An undeclared button counts as not pressed. The right thumbstick alone toggles nothing but sends
// TapAutoPilot; the left alone sends nothing.
void VR_Control_Input::EjectNow() {
    engine::InputSystem& input = engine::InputSystem::Of(world());
    const bool left = input.IsDeclared("LThumbstick") && input.GetButton("LThumbstick");
    const bool right = input.IsDeclared("RThumbstick") && input.GetButton("RThumbstick");
    // Both thumbstick buttons are the eject command.
    if (left && right)
        Panel("TapEject");
    else if (right)
        Panel("TapAutoPilot");
}

void VR_Control_Input::Update() {
    if (!MainUICanvasController::_isVR) return;
    // Runs before the panel check below so that the button can also close what it opened. Half a
    // second of holding presses the menu button; a tap resumes from the menu, else closes the map,
    // else opens it.
    switch (ButtonStatus(left_controller_MENU_button, 0.5f, holdTime_0, false)) {
        case kHeld:
            Click(buttonMenu);
            break;
        case kShortPress:
            if (Open(menuPanel))
                Click(buttonMenuResume);
            else if (Open(mapPanel))
                Click(buttonMapClose);
            else
                Click(buttonMap);
            break;
        default:
            break;
    }
    if (Open(menuPanel) || Open(mapPanel) || Open(loadingPanel) || Open(roomSelectPanel) || Open(spawnPanel) ||
        Open(settingsPanel)) {
        // Loading hides the controllers and comes first, so it wins when another panel is open as
        // well.
        if (Open(loadingPanel)) {
            SetControllers(false);
            return;
        }
        SetControllers(true);
        // The other panels leave the cameras as they are.
        if (Open(menuPanel) || Open(roomSelectPanel)) UICameraEnable(true);
        return;
    }
    SetControllers(false);
    GameButtons();
    const engine::Vector2 right = right_controller_Thumbstick.ReadVector2();
    AdvancedTouchControlController::airplane_joystick_trim = right;
    AdvancedTouchControlController::airplane_joystick_R = right;
    const engine::Vector2 left = left_controller_Thumbstick.ReadVector2();
    // Just the raw deflection; VR_Aircraft_Stick_Input scales it and adds it to the throttle.
    VR_Aircraft_Stick_Input::thr_delta = left.y;
    // wheelBrakeDown remembers what was last sent, so the panel gets one message when the stick
    // crosses kBrakeStick, not one per frame.
    if (left.y <= kBrakeStick && !wheelBrakeDown) {
        wheelBrakeDown = true;
        Panel("WheelBrakeButtonDown");
    } else if (left.y > kBrakeStick && wheelBrakeDown) {
        wheelBrakeDown = false;
        Panel("WheelBrakeButtonRelease");
    }
    VR_Aircraft_Stick_Input::rudder = left.x;
    // Brings the game cameras back after a menu or room selection has closed.
    UICameraEnable(false);
}

void VR_Control_Input::GameButtons() {
    // The gun triggers fire only while the hand holds the stick.
    if (VR_GenericLever::mainGunControlGrabbed) {
        // The cannon starts after 0.1 s of holding and stops on release; a shorter tap does
        // nothing.
        switch (ButtonStatus(right_controller_Trigger_button, 0.1f, holdTime_1, false)) {
            case kHeld:
                Panel("TapFireCannon");
                break;
            case kReleasedAfterHold:
                Panel("TapFireCannonRelease");
                break;
            default:
                break;
        }
        switch (ButtonStatus(right_controller_B_button, 0.1f, holdTime_2, false)) {
            case kHeld:
                Panel("TapFire");
                break;
            // A tap ends before the hold is reported, so press and release are sent together to
            // leave the trigger up.
            case kShortPress:
                Panel("TapFire");
                Panel("TapFireRelease");
                break;
            case kReleasedAfterHold:
                Panel("TapFireRelease");
                break;
            default:
                break;
        }
    }
    // One button, two uses: a tap changes to TapWeapon, while more than a second of holding sends
    // TapCounterMeasure and, on letting go, its release.
    switch (ButtonStatus(right_controller_A_button, 1.0f, holdTime_3, false)) {
        case kHeld:
            Panel("TapCounterMeasure");
            break;
        case kShortPress:
            Panel("TapWeapon");
            break;
        case kReleasedAfterHold:
            Panel("TapCounterMeasureRelease");
            break;
        default:
            break;
    }
    switch (ButtonStatus(right_controller_Thumbstick_button, 0.5f, holdTime_4, false)) {
        case kHeld:
            Panel("TapAutoPilot");
            break;
        case kShortPress:
            // Taps of the right thumbstick, X and Y send the same message with index 0, 1 and 2.
            PanelMaybe("buttonJoyR_Tap", 0);
            if (advTouchControl) advTouchControl->buttonTrimReset_Tap();
            break;
        default:
            break;
    }
    switch (ButtonStatus(left_controller_X_button, 0.5f, holdTime_5, false)) {
        case kHeld:
            Panel("TapView");
            break;
        case kShortPress:
            PanelMaybe("buttonJoyR_Tap", 1);
            break;
        default:
            break;
    }
    switch (ButtonStatus(left_controller_Y_button, 0.5f, holdTime_6, false)) {
        case kHeld:
            Panel("RadarUIOn");
            break;
        case kShortPress:
            PanelMaybe("buttonJoyR_Tap", 2);
            break;
        default:
            break;
    }
    // Repeats while held: after two seconds the message goes out on each frame, so pressing the
    // right thumbstick during the hold turns TapJettison into TapEject. The release after a hold
    // falls to default and moves no flaps.
    switch (ButtonStatus(left_controller_Thumbstick_button, 2.0f, holdTime_7, true)) {
        case kHeld:
            Panel(right_controller_Thumbstick_button.IsPressed() ? "TapEject" : "TapJettison");
            break;
        case kShortPress: {
            const float y = left_controller_Thumbstick.ReadVector2().y;
            // The stick's position at the moment of release decides: beyond kFlapStick up or down
            // it is flaps, in between the airbrake.
            Panel(y > kFlapStick ? "TapFlapUp" : y < -kFlapStick ? "TapFlapDn" : "TapAirbrake");
            break;
        }
        default:
            break;
    }
}

}  // namespace sortie

using sortie::VR_Control_Input;
// The registered names are plain strings, so renaming a member in C++ does not change the name it
// is registered under.
SORTIE_REGISTER(VR_Control_Input) {
    c.Field("uiCamera", &VR_Control_Input::uiCamera);
    c.Field("gameCameras", &VR_Control_Input::gameCameras);
    c.Field("mapPanel", &VR_Control_Input::mapPanel);
    c.Field("menuPanel", &VR_Control_Input::menuPanel);
    c.Field("loadingPanel", &VR_Control_Input::loadingPanel);
    c.Field("roomSelectPanel", &VR_Control_Input::roomSelectPanel);
    c.Field("spawnPanel", &VR_Control_Input::spawnPanel);
    c.Field("settingsPanel", &VR_Control_Input::settingsPanel);
    c.Field("buttonMap", &VR_Control_Input::buttonMap);
    c.Field("buttonMapClose", &VR_Control_Input::buttonMapClose);
    c.Field("buttonMenu", &VR_Control_Input::buttonMenu);
    c.Field("buttonMenuResume", &VR_Control_Input::buttonMenuResume);
    c.Field("controllers", &VR_Control_Input::controllers);
    c.Field("left_controller_MENU_button", &VR_Control_Input::left_controller_MENU_button);
    c.Field("left_controller_Trigger_button", &VR_Control_Input::left_controller_Trigger_button);
    c.Field("left_controller_X_button", &VR_Control_Input::left_controller_X_button);
    c.Field("left_controller_Y_button", &VR_Control_Input::left_controller_Y_button);
    c.Field("left_controller_Thumbstick", &VR_Control_Input::left_controller_Thumbstick);
    c.Field("left_controller_Thumbstick_button", &VR_Control_Input::left_controller_Thumbstick_button);
    c.Field("right_controller_Trigger_button", &VR_Control_Input::right_controller_Trigger_button);
    c.Field("right_controller_A_button", &VR_Control_Input::right_controller_A_button);
    c.Field("right_controller_B_button", &VR_Control_Input::right_controller_B_button);
    c.Field("right_controller_Thumbstick", &VR_Control_Input::right_controller_Thumbstick);
    c.Field("right_controller_Thumbstick_button", &VR_Control_Input::right_controller_Thumbstick_button);
    c.Field("advTouchControl", &VR_Control_Input::advTouchControl);
    c.Method("UICameraEnable", &VR_Control_Input::UICameraEnable);
    c.Method("EjectNow", &VR_Control_Input::EjectNow);
}
