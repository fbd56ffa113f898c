/*
 * Turns input written by sources and setters into per-frame state that scripts query. Writes
 * collect in pending_; LatchFrame polls the sources, copies pending_ to current_ and keeps the
 * frame before in previous_, and from these come the button and axis tables, touch phases, gyro
 * view and XR grabs. The query methods call Latch before they read, so a write shows once a later
 * frame is latched. Axes and buttons are looked up by InputName id in flat tables, keys in the
 * sets of the two frames. The static Input, XRInput and SystemInfo functions forward to the
 * InputSystem of the current world.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/input/XRGrabInteractable.h"

namespace sortie::engine {

namespace {

// The axes and buttons the game's input settings define.
constexpr const char* kDeclared[] = {"Aileron",       "Elevator",
                                     "Rudder",        "Throttle Joystick",
                                     "Look Pitch",    "Look Yaw",
                                     "Fire",          "Hats LR",
                                     "Hats UD",       "Fire Cannon",
                                     "Change Weapon", "Button 0",
                                     "Button 1",      "Button 2",
                                     "LThumbstick",   "RThumbstick",
                                     "Menu",          "Horizontal",
                                     "Vertical",      "Mouse X",
                                     "Mouse Y",       "Mouse ScrollWheel",
                                     "Submit",        "Cancel",
                                     "Jump",          "Fire1",
                                     "Fire2",         "Fire3",
                                     "Landing Gear",  "Flaps Up",
                                     "Flaps Down",    "Airbrake",
                                     "Wheel Brake",   "Hook",
                                     "Eject"};

// A grip at or above this counts as closed: 0.5 is closed, 0.49 is open.
constexpr float kGripClosed = 0.5f;

// Equality to the bit of the values two frames hold (a -0 axis is not a +0 one; a NaN equals the same NaN).
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool SameBits(const Vector2& a, const Vector2& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y);
}
bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

bool SameState(const GyroState& a, const GyroState& b) {
    return a.enabled == b.enabled && SameBits(a.attitude, b.attitude) && SameBits(a.rotationRate, b.rotationRate) &&
           SameBits(a.gravity, b.gravity) && SameBits(a.userAcceleration, b.userAcceleration);
}

// A controller's floats, position to grip, lie next to one another, as do its four buttons: each run is compared as
// its bytes, which is SameBits on every float and == on every bool (a bool's byte is 0 or 1).
constexpr std::size_t kXRFloats =
    offsetof(XRControllerState, grip) + sizeof(float) - offsetof(XRControllerState, position);
constexpr std::size_t kXRButtons =
    offsetof(XRControllerState, menuButton) + sizeof(bool) - offsetof(XRControllerState, primaryButton);
// A field inserted into either run changes its length and stops the build here, before memcmp
// could compare padding or a field of another kind.
static_assert(kXRFloats == 11 * sizeof(float) && kXRButtons == 4 * sizeof(bool));

bool SameState(const XRControllerState& a, const XRControllerState& b) {
    return a.tracked == b.tracked && std::memcmp(&a.position, &b.position, kXRFloats) == 0 &&
           std::memcmp(&a.primaryButton, &b.primaryButton, kXRButtons) == 0;
}

// LatchFrame uses this to find out whether pending_ brings anything new. The sizes and fixed-size
// fields are compared first, so most differences show before the element loops.
bool SameFrame(const InputFrame& a, const InputFrame& b) {
    if (a.axes.size() != b.axes.size() || a.buttons.size() != b.buttons.size() || a.keys != b.keys ||
        a.touches.size() != b.touches.size() || a.orientation != b.orientation ||
        !SameBits(a.mousePosition, b.mousePosition) || !SameBits(a.acceleration, b.acceleration) ||
        !SameState(a.gyro, b.gyro))
        return false;
    for (std::size_t i = 0; i < a.xr.size(); ++i)
        if (!SameState(a.xr[i], b.xr[i])) return false;
    // The sizes are known to be equal here, so j cannot run past the end of b.
    for (auto i = a.axes.begin(), j = b.axes.begin(); i != a.axes.end(); ++i, ++j)
        if (i->first != j->first || !SameBits(i->second, j->second)) return false;
    if (a.buttons != b.buttons) return false;
    for (std::size_t i = 0; i < a.touches.size(); ++i) {
        const InputFrame::TouchPoint& p = a.touches[i];
        const InputFrame::TouchPoint& q = b.touches[i];
        // The phase is part of the comparison because a source may set it itself, and a new phase
        // at the same position is a new frame.
        if (p.fingerId != q.fingerId || !SameBits(p.position, q.position) || p.phase != q.phase ||
            p.tapCount != q.tapCount)
            return false;
    }
    return true;
}

// The facades come through here, so calling one while no world is current throws std::logic_error.
InputSystem& Current() {
    World* w = World::Current();
    if (w == nullptr) throw std::logic_error("Input read with no world");
    return InputSystem::Of(*w);
}

}  // namespace

KeyCode KeyFromName(std::string_view name) {
    std::string n(name);
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Letters and digits rely on KeyCode using their character codes, so "A" becomes 'a', 97, and
    // is cast as it is.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<KeyCode>(n[0]);
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return static_cast<KeyCode>(n[0]);
    static const std::pair<const char*, KeyCode> kNames[] = {{"space", KeyCode::Space},
                                                             {"return", KeyCode::Return},
                                                             {"enter", KeyCode::Return},
                                                             {"escape", KeyCode::Escape},
                                                             {"tab", KeyCode::Tab},
                                                             {"backspace", KeyCode::Backspace},
                                                             {"delete", KeyCode::Delete},
                                                             {"up", KeyCode::UpArrow},
                                                             {"down", KeyCode::DownArrow},
                                                             {"left", KeyCode::LeftArrow},
                                                             {"right", KeyCode::RightArrow},
                                                             {"left shift", KeyCode::LeftShift},
                                                             {"right shift", KeyCode::RightShift},
                                                             {"left ctrl", KeyCode::LeftControl},
                                                             {"right ctrl", KeyCode::RightControl},
                                                             {"left alt", KeyCode::LeftAlt},
                                                             {"right alt", KeyCode::RightAlt},
                                                             {"mouse 0", KeyCode::Mouse0},
                                                             {"mouse 1", KeyCode::Mouse1},
                                                             {"mouse 2", KeyCode::Mouse2}};
    for (const auto& [text, key] : kNames)
        if (n == text) return key;
    // "f5" gives 5 and so F1 + 4. "f13" is out of range and text such as "fire" reads as 0, so
    // both fall through. A lone "f" was already taken as a letter.
    if (n.size() >= 2 && n[0] == 'f') {
        const int f = std::atoi(n.c_str() + 1);
        if (f >= 1 && f <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
    }
    const std::string joy = "joystick button ";
    if (n.starts_with(joy)) {
        // "joystick button 3" gives JoystickButton0 + 3; numbers above 9 end as None.
        const int b = std::atoi(n.c_str() + joy.size());
        if (b >= 0 && b <= 9) return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + b);
    }
    return KeyCode::None;
}

// Names declared up front read as 0 or not held before anything writes them, without the error
// that Known logs for unknown names.
InputSystem::InputSystem(World& world) : world_(world) {
    for (const char* n : kDeclared)
        Declare(InputName(n));
}

InputSystem& InputSystem::Make(World& world) {
    return world.AddSystem<InputSystem>(world);
}

// Latches even when no script has read input by this point, so that touches and grabs still
// advance and previous_ does not skip a frame.
void InputSystem::BeforeLateUpdate(float) {
    Latch();
}

void InputSystem::Declare(const InputName& name) {
    Raise(declared_, name.id());
}

void InputSystem::SetAxis(std::string_view name, float value) {
    Declare(name);
    pendingWritten_ = true;
    // Searching by view first means the string is built only for the first write of a name. The
    // value then stays in pending_ and holds in later frames until it is written again.
    auto it = pending_.axes.find(name);
    if (it == pending_.axes.end())
        pending_.axes.emplace(std::string(name), value);
    else
        it->second = value;
}

void InputSystem::SetButton(std::string_view name, bool held) {
    Declare(name);
    pendingWritten_ = true;
    auto it = pending_.buttons.find(name);
    // A released button stays in the map as false, unlike a released key, so readers of the map
    // must look at the value.
    if (it == pending_.buttons.end())
        pending_.buttons.emplace(std::string(name), held);
    else
        it->second = held;
}

void InputSystem::SetKey(KeyCode key, bool held) {
    pendingWritten_ = true;
    // The set contains held keys only, which is why the key queries just test for membership.
    if (held)
        pending_.keys.insert(key);
    else
        pending_.keys.erase(key);
}

void InputSystem::LatchFrame() {
    latchedFrame_ = world_.frameCount();
    // The sources write into the same pending_ in list order, so a later one can override what an
    // earlier one set for the same name.
    for (auto& s : sources_)
        s->Poll(world_.unscaledTime(), pending_);
    // The frame before goes to previous_, whose storage the new copy reuses. With nothing written since the frame
    // before last, the swap and the copy would leave both frames as they are.
    const bool unwritten = skipUnwrittenLatch && !pendingShared_ && !pendingWritten_ && sources_.empty();
    // Cleared only after unwritten has used it; from here on it gathers the writes meant for the
    // next latch.
    pendingWritten_ = false;
    const bool same = unwritten || SameFrame(pending_, current_);
    // One equal frame is not enough to skip the swap. Say a key goes down in frame 10: in frame 11
    // pending_ equals current_, but previous_ still lacks the key, so the swap must run or
    // GetKeyDown would stay true. From frame 12 both frames are equal and the latch can be held.
    const bool held = skipSteadyLatch && same && steady_;
    if (!held) {
        // Must come before the copy, which would otherwise overwrite the frame that the down and
        // up queries compare with.
        std::swap(previous_, current_);
        current_ = pending_;
    }
    steady_ = same;
    // Held frames index as the last latch left them: the same frame gives the same axes and buttons, and the buttons
    // of the frame before, made from an equal frame, are those of this one already. Touches still move on (their
    // phases and frame times) while any is down or was down last frame.
    if (!held) IndexFrame();
    if (!held || !touches_.empty() || !current_.touches.empty()) DeriveTouches();
    // The view starts as a copy so that current_ keeps what the sources wrote. With the gyro off,
    // attitude and rotation rate are neutral, while gravity and user acceleration still pass
    // through.
    gyroView_ = current_.gyro;
    gyroView_.enabled = gyroEnabled_;
    if (!gyroEnabled_) {
        gyroView_.attitude = Quaternion::identity();
        gyroView_.rotationRate = Vector3::zero();
    }
    // Runs on held frames too, since a grabbed object has to keep following. It comes after the
    // swap because it compares the controllers of current_ and previous_.
    RunGrabs();
}

// Rebuilds the id tables from current_. Only flags raised by an earlier pass are lowered, through
// the id lists, so the cost follows the number of names in use and not the size of the tables.
void InputSystem::IndexFrame() {
    for (int id : axisIds_)
        axisWritten_[static_cast<std::size_t>(id)] = 0;
    axisIds_.clear();
    for (const auto& [name, value] : current_.axes) {
        const int id = InputName(name).id();
        Raise(axisWritten_, id);
        // Ids are handed out across the process, so one can lie far beyond the end of this table.
        if (static_cast<std::size_t>(id) >= axisValues_.size()) axisValues_.resize(static_cast<std::size_t>(id) + 1);
        axisValues_[static_cast<std::size_t>(id)] = value;
        axisIds_.push_back(id);
        Raise(declared_, id);  // whatever a source feeds counts as set up
    }
    // Each flag table must be swapped together with its id list. Afterwards the Now pair holds the
    // flags of two indexed frames ago, and its own list says which ones to lower.
    std::swap(buttonsNow_, buttonsBefore_);
    std::swap(buttonIdsNow_, buttonIdsBefore_);
    for (int id : buttonIdsNow_)
        buttonsNow_[static_cast<std::size_t>(id)] = 0;
    buttonIdsNow_.clear();
    for (const auto& [name, held] : current_.buttons) {
        const int id = InputName(name).id();
        Raise(declared_, id);
        // A released button counts as declared but raises no flag, so it reads as up without an
        // error.
        if (!held) continue;
        Raise(buttonsNow_, id);
        buttonIdsNow_.push_back(id);
    }
}

// Gives each finger a phase and movement by matching it, by fingerId, with the touches of the last
// latch.
void InputSystem::DeriveTouches() {
    const std::vector<Touch> before = std::move(touches_);
    // A moved-from vector has an unspecified content, so it is cleared before it is filled again.
    touches_.clear();
    auto prior = [&](int id) -> const Touch* {
        for (const Touch& t : before)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    const float dt = world_.unscaledDeltaTime();
    for (const InputFrame::TouchPoint& p : current_.touches) {
        const Touch* last = prior(p.fingerId);
        // A finger id that comes back right after its touch ended is a new touch: it begins again
        // with no movement, even if it lands elsewhere.
        const bool wasDown = last && last->phase != TouchPhase::Ended && last->phase != TouchPhase::Canceled;
        Touch t;
        t.fingerId = p.fingerId;
        t.position = p.position;
        t.tapCount = p.tapCount;
        t.deltaTime = dt;
        // From (100, 200) to (103, 200) the delta is (3, 0) and the phase Moved; with no change it
        // is Stationary.
        t.deltaPosition = wasDown ? p.position - last->position : Vector2::zero();
        // A phase given by the source wins over the derived one.
        if (p.phase) {
            t.phase = *p.phase;
        } else if (!wasDown) {
            t.phase = TouchPhase::Began;
        } else {
            t.phase = t.deltaPosition == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        touches_.push_back(t);
    }
    // A finger gone since the last frame ends where it was, for one frame.
    for (const Touch& t : before) {
        // These had their final frame already. Without this check an ended touch would be added
        // again in each later frame.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        const bool still = std::any_of(current_.touches.begin(), current_.touches.end(),
                                       [&](const InputFrame::TouchPoint& p) { return p.fingerId == t.fingerId; });
        if (still) continue;
        // The copy keeps the last position and tap count, as current_ has no entry for this finger
        // any more.
        Touch e = t;
        e.phase = TouchPhase::Ended;
        e.deltaPosition = Vector2::zero();
        e.deltaTime = dt;
        touches_.push_back(e);
    }
}

// Logs an unknown name once per InputSystem, since a script may ask for it every frame. If the
// name is declared later, it is accepted from then on.
bool InputSystem::Known(const InputName& name) {
    if (IsDeclared(name)) return true;
    if (!Flag(reported_, name.id())) {
        Raise(reported_, name.id());
        Debug::LogError("Input: axis or button '" + name.str() + "' is not set up");
    }
    return false;
}

float InputSystem::GetAxis(const InputName& name) {
    // Latching comes before Known because indexing declares the names a source feeds; a name first
    // written in this frame would otherwise be reported as unknown.
    Latch();
    if (!Known(name)) return 0.0f;
    // The flag is tested first: axisValues_ keeps old values of axes no longer written and may be
    // too short for this id.
    return Flag(axisWritten_, name.id()) ? axisValues_[static_cast<std::size_t>(name.id())] : 0.0f;
}

// Tells an axis that is present with value 0 from one that is absent, which GetAxis cannot do. An
// unknown name gives false and no error.
bool InputSystem::AxisWritten(const InputName& name) {
    Latch();
    return Flag(axisWritten_, name.id());
}

bool InputSystem::GetButton(const InputName& name) {
    Latch();
    return Known(name) && Flag(buttonsNow_, name.id());
}
bool InputSystem::GetButtonDown(const InputName& name) {
    Latch();
    // True in the one frame where the button is down now and was up before. On held frames both
    // tables already agree, so this is false.
    return Known(name) && Flag(buttonsNow_, name.id()) && !Flag(buttonsBefore_, name.id());
}
bool InputSystem::GetButtonUp(const InputName& name) {
    Latch();
    return Known(name) && !Flag(buttonsNow_, name.id()) && Flag(buttonsBefore_, name.id());
}
bool InputSystem::GetKey(KeyCode key) {
    Latch();
    return current_.keys.count(key) != 0;
}
bool InputSystem::GetKeyDown(KeyCode key) {
    Latch();
    return current_.keys.count(key) != 0 && previous_.keys.count(key) == 0;
}
bool InputSystem::GetKeyUp(KeyCode key) {
    Latch();
    return current_.keys.count(key) == 0 && previous_.keys.count(key) != 0;
}
bool InputSystem::anyKey() {
    Latch();
    if (!current_.keys.empty()) return true;
    // The map also lists released buttons, so its values are tested and not its size. Axes do not
    // count.
    return std::any_of(current_.buttons.begin(), current_.buttons.end(), [](const auto& b) { return b.second; });
}
bool InputSystem::anyKeyDown() {
    Latch();
    for (KeyCode k : current_.keys)
        if (previous_.keys.count(k) == 0) return true;
    for (int id : buttonIdsNow_)
        if (!Flag(buttonsBefore_, id)) return true;
    return false;
}
const std::vector<Touch>& InputSystem::touches() {
    Latch();
    // A reference to the live list, which the next latch refills; copy it to keep touches over
    // frames.
    return touches_;
}
const InputFrame& InputSystem::current() {
    Latch();
    return current_;
}
const GyroState& InputSystem::gyro() {
    Latch();
    // Refreshed here so that a switch made after the latch shows at once in the flag; the attitude
    // and rate follow with the next latch.
    gyroView_.enabled = gyroEnabled_;
    return gyroView_;
}

void InputSystem::Register(XRGrabInteractable* g) {
    // Registering twice must not add a second entry.
    if (std::find(interactables_.begin(), interactables_.end(), g) == interactables_.end())
        interactables_.emplace_back(g);
}

void InputSystem::Unregister(XRGrabInteractable* g) {
    // The hand lets go without calling Exit on the object.
    for (auto& h : held_)
        if (h.get() == g) h = nullptr;
    // Entries whose object is already gone are swept out on the same pass.
    interactables_.erase(std::remove_if(interactables_.begin(), interactables_.end(),
                                        [g](const Ref<XRGrabInteractable>& r) { return !r || r.get() == g; }),
                         interactables_.end());
}

// Moves each hand through take, follow and release. A hand holds at most one object.
void InputSystem::RunGrabs() {
    for (int hand = 0; hand < 2; ++hand) {
        const XRControllerState& now = current_.xr[hand];
        const XRControllerState& was = previous_.xr[hand];
        // Losing tracking counts as opening the hand, so the object is released even with the grip
        // still pressed.
        const bool closed = now.tracked && now.grip >= kGripClosed;
        const bool wasClosed = was.tracked && was.grip >= kGripClosed;
        if (held_[hand] && !closed) {
            XRGrabInteractable* g = held_[hand].get();
            // The hand is emptied before Exit runs, so code called from there already finds it
            // free.
            held_[hand] = nullptr;
            g->Exit();
        } else if (held_[hand]) {
            // Follow starts with the latch after the grab; on the grabbing frame itself Enter is
            // called instead.
            held_[hand]->Follow(now);
        } else if (!held_[hand] && closed && !wasClosed) {
            XRGrabInteractable* best = nullptr;
            float bestDistance = 0.0f;
            // A grab needs the moment of closing, so a fist moved onto an object does not take it.
            // Among free, active objects within their own radius the nearest wins: with radius 0.1
            // and distances 0.08 and 0.05 it is the second. On a tie the one registered first
            // stays.
            for (const auto& r : interactables_) {
                XRGrabInteractable* g = r.get();
                if (g == nullptr || g->isSelected() || !g->isActiveAndEnabled()) continue;
                const float d = Vector3::Distance(g->transform()->position(), now.position);
                if (d <= g->radius && (best == nullptr || d < bestDistance)) {
                    best = g;
                    bestDistance = d;
                }
            }
            if (best != nullptr) {
                held_[hand] = best;
                // The index doubles as the XRNode value, so the nodes 0 and 1 must be the two
                // hands in the order of xr and held_.
                best->Enter(static_cast<XRNode>(hand), now);
            }
        }
    }
}

// Facades.
float Input::GetAxis(std::string_view name) {
    // The world is looked up on each call, so the same script code reads the input of whichever
    // world is current.
    return Current().GetAxis(name);
}
bool Input::GetButton(std::string_view name) {
    return Current().GetButton(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return Current().GetButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return Current().GetButtonUp(name);
}
float Input::GetAxis(const InputName& name) {
    return Current().GetAxis(name);
}
bool Input::GetButton(const InputName& name) {
    return Current().GetButton(name);
}
bool Input::GetButtonDown(const InputName& name) {
    return Current().GetButtonDown(name);
}
bool Input::GetButtonUp(const InputName& name) {
    return Current().GetButtonUp(name);
}
bool Input::GetKey(KeyCode key) {
    return Current().GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Current().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Current().GetKeyUp(key);
}
namespace {
// Button 1 gives Mouse0 + 1. Numbers outside 0 to 2 give None, as unknown names do in KeyFromName.
KeyCode MouseKey(int button) {
    return button >= 0 && button <= 2 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
                                      : KeyCode::None;
}
}  // namespace
bool Input::GetMouseButton(int button) {
    return Current().GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return Current().GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return Current().GetKeyUp(MouseKey(button));
}
Vector3 Input::mousePosition() {
    return Current().current().mousePosition;
}
bool Input::anyKey() {
    return Current().anyKey();
}
bool Input::anyKeyDown() {
    return Current().anyKeyDown();
}
int Input::touchCount() {
    return static_cast<int>(Current().touches().size());
}
Touch Input::GetTouch(int index) {
    const auto& t = Current().touches();
    // A bad index logs an error and returns a default Touch, so a caller looping past touchCount
    // does not read outside the list.
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " out of range");
        return {};
    }
    return t[index];
}
const std::vector<Touch>& Input::touches() {
    return Current().touches();
}
Vector3 Input::acceleration() {
    return Current().current().acceleration;
}
const GyroState& Input::gyro() {
    return Current().gyro();
}
void Input::SetGyroEnabled(bool on) {
    Current().SetGyroEnabled(on);
}
DeviceOrientation Input::deviceOrientation() {
    return Current().current().orientation;
}

const XRControllerState& XRInput::GetState(XRNode node) {
    return Current().xr(node);
}
bool XRInput::GetPrimaryButtonDown(XRNode node) {
    // Down means pressed in this latch and not in the one before; unlike GetButtonDown it works on
    // the controller state and needs no declared name.
    return Current().xr(node).primaryButton && !Current().previousXr(node).primaryButton;
}
bool XRInput::GetSecondaryButtonDown(XRNode node) {
    return Current().xr(node).secondaryButton && !Current().previousXr(node).secondaryButton;
}
bool XRInput::GetMenuButtonDown(XRNode node) {
    return Current().xr(node).menuButton && !Current().previousXr(node).menuButton;
}

std::string SystemInfo::deviceUniqueIdentifier() {
    // Read from the current world's InputSystem, so each world can report its own device, and a
    // world must be current.
    return Current().deviceUniqueIdentifier;
}
std::string SystemInfo::deviceModel() {
    return Current().deviceModel;
}

}  // namespace sortie::engine
