#pragma once

#include <string>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom left
    Vector2 deltaPosition;  // since the previous frame
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// Key codes with the usual numbering (letters are their lower-case character).
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
    JoystickButton0 = 330,
    JoystickButton1,
    JoystickButton2,
    JoystickButton3,
    JoystickButton4,
    JoystickButton5,
    JoystickButton6,
    JoystickButton7,
    JoystickButton8,
    JoystickButton9,
};

// "a", "space", "left shift", "escape", "f1", "up", "joystick button 0", "mouse 0", as scripts name keys;
// KeyCode::None when unknown.
KeyCode KeyFromName(std::string_view name);

enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6
};

// Tracked devices of a headset rig.
enum class XRNode { LeftHand = 0, RightHand = 1, Head = 2 };
constexpr int kXRNodeCount = 3;

struct XRControllerState {
    bool tracked = false;
    Vector3 position;  // in the rig's space
    Quaternion rotation;
    Vector2 thumbstick;    // -1..1
    float trigger = 0.0f;  // 0..1
    float grip = 0.0f;     // 0..1
    bool primaryButton = false;
    bool secondaryButton = false;
    bool thumbstickClick = false;
    bool menuButton = false;
};

struct GyroState {
    bool enabled = false;
    Quaternion attitude;
    Vector3 rotationRate;  // rad/s
    Vector3 gravity = {0.0f, -1.0f, 0.0f};
    Vector3 userAcceleration;
};

}  // namespace sortie::engine
