/*
 * Moves the hook actuator on a touch tap and shows its progress on the touch icon. TouchTap passes
 * the tap to the cockpit handle if there is one and otherwise calls HookDown, which commands the
 * actuator and starts a repeating CheckHookStatus. That check recolours the icon until the
 * actuator reaches either end, then cancels itself.
 */
#include "game/aircraft/gear/SimAircraftHookControl.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/StatTextManager.h"

namespace sortie {

using State = SkyralisActuator::ActuatorState;

void SimAircraftHookControl::Start() {
    // Remote and AI aircraft must not claim the player's touch button, so SetRemoteMode or
    // SetAIAircraft has to arrive before Start to have this effect.
    if (isRemote || isAI) return;
    if (!statsText) statsText = world().FindObjectOfType<StatTextManager>();
    const auto* manager = world().FindObjectOfType<BasicTouchControlManager>();
    if (AdvancedTouchControlController* panel = manager != nullptr ? manager->advTouchControl.get() : nullptr) {
        panel->goHook = gameObject();
        panel->EnableTapHook(true);
        tapHookImage = panel->imgHook;
    }
    Icon(1.0f, 0.0f, 0.0f);
}

void SimAircraftHookControl::TouchTap(const std::string& code) {
    if (code != "tapHook") return;
    // With a handle the click moves it, and its hydraulic gate decides.
    if (Interactable_Object* handle = switch_hook.get()) {
        handle->ActionClick();
        return;
    }
    const SkyralisActuator* hook = hookActuator.get();
    // Only a fully disengaged hook is lowered; a tap in any other state, such as part-way down,
    // raises it.
    HookDown(hook != nullptr && hook->actuatorState == State::Disengaged);
}

void SimAircraftHookControl::HookDown(bool down) {
    // Without authority nothing happens at all: no movement, no text and no icon change.
    if (!act) return;
    SkyralisActuator* hook = hookActuator.get();
    if (hook != nullptr) {
        if (down)
            hook->EngageActuator();
        else
            hook->DisengageActuator();
    }
    if (statsText) statsText->AddText(down ? "Hook Down" : "Hook Up");
    // The IsInvoking test keeps a second command during travel from stacking another timer.
    if (tapHookImage && !IsInvoking("CheckHookStatus")) InvokeRepeating("CheckHookStatus", kCheckPeriod, kCheckPeriod);
}

void SimAircraftHookControl::CheckHookStatus() {
    const SkyralisActuator* hook = hookActuator.get();
    const float level = hook != nullptr ? hook->currentActuationLevel : 0.0f;
    // Exact comparison, so the polling ends only when the level is precisely 0 or 1; 0.99 still
    // counts as travelling and shows yellow.
    if (level != 0.0f && level != 1.0f) {
        Icon(1.0f, 0.92156863f, 0.015686275f);
        return;
    }
    // Red then stands for up and green for down.
    CancelInvoke("CheckHookStatus");
    if (level == 0.0f)
        Icon(1.0f, 0.0f, 0.0f);
    else
        Icon(0.0f, 1.0f, 0.0f);
}

void SimAircraftHookControl::Icon(float r, float g, float b) {
    if (tapHookImage) tapHookImage->color = engine::Color(r, g, b, 1.0f);
}

}  // namespace sortie

using sortie::SimAircraftHookControl;
SORTIE_REGISTER(SimAircraftHookControl) {
    using H = SimAircraftHookControl;
    c.Field("hookActuator", &H::hookActuator);
    c.Field("switch_hook", &H::switch_hook);
    c.Field("isRemote", &H::isRemote);
    c.Field("isAI", &H::isAI);
    c.Field("act", &H::act);
    c.Field("statsText", &H::statsText);
    c.Method("TouchTap", &H::TouchTap);
    c.Method("SetRemoteMode", &H::SetRemoteMode);
    c.Method("SetAIAircraft", &H::SetAIAircraft);
    // Registered because the repeating call finds the method by this name.
    c.Method("CheckHookStatus", &H::CheckHookStatus);
}
