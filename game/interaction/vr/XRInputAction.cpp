/*
 * Answers button, analogue and stick queries for one control on one hand, and reads such a control
 * from content. The queries hold no state of their own: each looks up the current world's input
 * system, and press and release edges come from comparing this frame's controller state with the
 * previous one through the same Pressed test. Without a current world they report a control at
 * rest.
 */
#include "game/interaction/vr/XRInputAction.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace sortie {

namespace {

// Looked up on each call, because an action is a plain value in a component and carries no link to
// a world. Callers must handle null.
engine::InputSystem* Input() {
    engine::World* w = engine::World::Current();
    return w != nullptr ? &engine::InputSystem::Of(*w) : nullptr;
}

}  // namespace

// Trigger and grip must be strictly past kPressed, so exactly 0.5 is not pressed. The stick's
// deflection never counts as a press; its click is a separate control.
bool XRInputAction::Pressed(const engine::XRControllerState& s, Control control) {
    switch (control) {
        case Control::Trigger:
            return s.trigger > kPressed;
        case Control::Grip:
            return s.grip > kPressed;
        case Control::PrimaryButton:
            return s.primaryButton;
        case Control::SecondaryButton:
            return s.secondaryButton;
        case Control::MenuButton:
            return s.menuButton;
        case Control::ThumbstickClick:
            return s.thumbstickClick;
        case Control::Thumbstick:
        case Control::None:
            return false;
    }
    return false;
}

bool XRInputAction::IsPressed() const {
    engine::InputSystem* in = Input();
    return in != nullptr && Pressed(in->xr(hand), control);
}

bool XRInputAction::WasPressedThisFrame() const {
    engine::InputSystem* in = Input();
    // A trigger going from 0.4 to 0.6 is a press in that frame only; at 0.6 and then 0.7 both
    // states are pressed and there is no edge.
    return in != nullptr && Pressed(in->xr(hand), control) && !Pressed(in->previousXr(hand), control);
}

bool XRInputAction::WasReleasedThisFrame() const {
    engine::InputSystem* in = Input();
    return in != nullptr && !Pressed(in->xr(hand), control) && Pressed(in->previousXr(hand), control);
}

float XRInputAction::ReadValue() const {
    engine::InputSystem* in = Input();
    if (in == nullptr) return 0.0f;
    const engine::XRControllerState& s = in->xr(hand);
    if (control == Control::Trigger) return s.trigger;
    if (control == Control::Grip) return s.grip;
    // Buttons become 1 or 0 here. A Thumbstick action gives 0, as its position comes from
    // ReadVector2 alone.
    return Pressed(s, control) ? 1.0f : 0.0f;
}

engine::Vector2 XRInputAction::ReadVector2() const {
    engine::InputSystem* in = Input();
    // Any control other than Thumbstick yields zero, so a wrongly bound action acts as a centred
    // stick.
    if (in == nullptr || control != Control::Thumbstick) return engine::Vector2::zero();
    return in->xr(hand).thumbstick;
}

}  // namespace sortie

namespace sortie::engine {

void FieldTraits<XRInputAction>::Read(const nlohmann::json& j, XRInputAction& out, FieldReader& r) {
    if (!j.is_object()) r.Fail("expected {\"hand\": ..., \"control\": ...}");
    // Starting from a fresh value means an omitted key gets its default, right hand or no control,
    // rather than whatever the target held before.
    out = XRInputAction{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Keys that begin with two slashes serve as notes in the content and may hold a value of
        // any type, since they are skipped before the string check.
        if (it.key().starts_with("//")) continue;
        FieldScope s(r, it.key());
        if (!it.value().is_string()) r.Fail("expected a string");
        const std::string v = it.value().get<std::string>();
        if (it.key() == "hand") {
            if (v == "LeftHand")
                out.hand = XRNode::LeftHand;
            else if (v == "RightHand")
                out.hand = XRNode::RightHand;
            else
                r.Fail("unknown hand '" + FieldReader::Excerpt(v) + "' (LeftHand or RightHand)");
        } else if (it.key() == "control") {
            using C = XRInputAction::Control;
            // These spellings are the content format and match exactly, including case; a new
            // Control needs an entry here as well as a case in Pressed.
            static const std::pair<const char*, C> kNames[] = {{"trigger", C::Trigger},
                                                               {"grip", C::Grip},
                                                               {"primaryButton", C::PrimaryButton},
                                                               {"secondaryButton", C::SecondaryButton},
                                                               {"menuButton", C::MenuButton},
                                                               {"thumbstick", C::Thumbstick},
                                                               {"thumbstickClick", C::ThumbstickClick}};
            bool known = false;
            for (const auto& [name, control] : kNames) {
                if (v == name) {
                    out.control = control;
                    known = true;
                }
            }
            if (!known) r.Fail("unknown control '" + FieldReader::Excerpt(v) + "'");
        } else {
            // Unknown keys fail rather than being ignored, so a misspelt "control" cannot silently
            // leave the action at None.
            r.Fail("unknown field '" + FieldReader::Excerpt(it.key()) + "' of an XR input action");
        }
    }
}

}  // namespace sortie::engine
