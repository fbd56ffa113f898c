#pragma once

// One control of a tracked VR controller as the VR components read it: a button, the trigger or grip taken as a
// button (pressed past half travel), or the thumbstick. In content: {"hand": "LeftHand" | "RightHand",
// "control": "trigger" | "grip" | "primaryButton" | "secondaryButton" | "menuButton" | "thumbstick" |
// "thumbstickClick"}; an unknown name fails the content with its path.

#include <nlohmann/json_fwd.hpp>

#include "engine/core/FieldTraits.h"
#include "engine/input/InputTypes.h"
#include "engine/math/Vector2.h"

namespace sortie {

struct XRInputAction {
    enum class Control { None, Trigger, Grip, PrimaryButton, SecondaryButton, MenuButton, Thumbstick, ThumbstickClick };
    static constexpr float kPressed = 0.5f;  // trigger and grip travel that counts as pressed

    engine::XRNode hand = engine::XRNode::RightHand;
    Control control = Control::None;  // None: never pressed, stick at rest

    bool IsPressed() const;
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    float ReadValue() const;  // 0..1 for the trigger and grip, 1 or 0 for buttons
    engine::Vector2 ReadVector2() const;

    static bool Pressed(const engine::XRControllerState& state, Control control);
};

}  // namespace sortie

namespace sortie::engine {
template <>
struct FieldTraits<XRInputAction> {
    static void Read(const nlohmann::json& j, XRInputAction& out, FieldReader& r);
};
}  // namespace sortie::engine
