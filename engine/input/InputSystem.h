#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/InputName.h"
#include "engine/input/InputTypes.h"

namespace sortie::engine {

class XRGrabInteractable;

// The device values for one frame, as a source, a test or a front end writes them.
struct InputFrame {
    struct TouchPoint {
        int fingerId = 0;
        Vector2 position;
        std::optional<TouchPhase> phase;  // derived from the previous frame when not given
        int tapCount = 1;
    };

    std::map<std::string, float, std::less<>> axes;
    std::map<std::string, bool, std::less<>> buttons;
    std::set<KeyCode> keys;  // held
    std::vector<TouchPoint> touches;
    Vector3 mousePosition;
    Vector3 acceleration = {0.0f, 0.0f, -1.0f};  // in g; a device lying flat, screen up
    GyroState gyro;                              // enabled is the script's switch, not the source's
    std::array<XRControllerState, kXRNodeCount> xr{};
    DeviceOrientation orientation = DeviceOrientation::Portrait;
};

// Feeds the pending frame before each frame is read (a recorded timeline, a scripted pilot, a front end).
class InputSource {
public:
    virtual ~InputSource() = default;
    // time: unscaled seconds of the frame about to be read.
    virtual void Poll(double time, InputFrame& frame) = 0;
};

// The world's input: writers change the pending frame; readers see the frame latched at the start of the current
// frame (the first read in a frame latches), so "pressed this frame" holds for the whole frame.
class InputSystem : public WorldSystem {
public:
    explicit InputSystem(World& world);
    // The world's, made on first use. Inline: the readers of input ask for it many times a frame.
    static InputSystem& Of(World& world) {
        if (InputSystem* s = world.GetSystem<InputSystem>()) [[likely]]
            return *s;
        return Make(world);
    }

    int order() const override { return 500; }  // after the others: made on first read, maybe inside their hooks
    void BeforeLateUpdate(float dt) override;   // makes sure every frame is latched (grabs run there)

    // Writing (applies from the next frame).
    InputFrame& pending() {
        pendingShared_ = true;
        return pending_;
    }
    void SetAxis(std::string_view name, float value);
    void SetButton(std::string_view name, bool held);
    void SetKey(KeyCode key, bool held);
    void SetTouches(std::vector<InputFrame::TouchPoint> touches) {
        pendingWritten_ = true;
        pending_.touches = std::move(touches);
    }
    void AddSource(std::unique_ptr<InputSource> source) { sources_.push_back(std::move(source)); }
    void ClearSources() { sources_.clear(); }

    // Reading. An axis or button never declared logs one error and reads 0 / false. By InputName a read does no
    // string work; by text it looks the name up first.
    float GetAxis(const InputName& name);
    bool GetButton(const InputName& name);
    bool GetButtonDown(const InputName& name);
    bool GetButtonUp(const InputName& name);
    // A source or a writer has set the axis for this frame (declared alone does not count).
    bool AxisWritten(const InputName& name);
    float GetAxis(std::string_view name) { return GetAxis(InputName(name)); }
    bool GetButton(std::string_view name) { return GetButton(InputName(name)); }
    bool GetButtonDown(std::string_view name) { return GetButtonDown(InputName(name)); }
    bool GetButtonUp(std::string_view name) { return GetButtonUp(InputName(name)); }
    bool GetKey(KeyCode key);
    bool GetKeyDown(KeyCode key);
    bool GetKeyUp(KeyCode key);
    bool anyKey();
    bool anyKeyDown();
    const std::vector<Touch>& touches();
    const InputFrame& current();
    const GyroState& gyro();
    bool gyroEnabled() const { return gyroEnabled_; }
    void SetGyroEnabled(bool on) { gyroEnabled_ = on; }
    // The XR state of a node; pressed/released edges for a controller's buttons. In line: tracked poses and hands
    // read them several times a frame.
    const XRControllerState& xr(XRNode node) {
        Latch();
        return current_.xr[static_cast<int>(node)];
    }
    const XRControllerState& previousXr(XRNode node) {
        Latch();
        return previous_.xr[static_cast<int>(node)];
    }

    void Declare(std::string_view name) { Declare(InputName(name)); }
    void Declare(const InputName& name);
    bool IsDeclared(std::string_view name) const { return IsDeclared(InputName(name)); }
    bool IsDeclared(const InputName& name) const { return Flag(declared_, name.id()); }

    std::string deviceUniqueIdentifier = "sortie-headless-0001";
    std::string deviceModel = "headless";

    void Register(XRGrabInteractable* g);
    void Unregister(XRGrabInteractable* g);

    // A latch whose pending frame equals, to the bit, both the frame read now and the one before leaves them as
    // they are instead of copying the pending frame over (a headless run writes no input). False copies every
    // frame, for comparing the two.
    bool skipSteadyLatch = true;
    // Every latch leaves the pending frame equal to the latched one, to the bit: with no source, the pending frame
    // never handed out (a reference to it may be written at any time) and nothing set since the last latch, a latch
    // knows the two equal without comparing them. False compares them at every latch, for comparing the two.
    bool skipUnwrittenLatch = true;

private:
    static InputSystem& Make(World& world);
    // The frame's input is latched at its first read inside the frame; the reads after it pay one test, in line.
    // Outside a frame the last frame's values stay readable; the next frame latches.
    void Latch() {
        if (world_.inStep() && latchedFrame_ != world_.frameCount()) [[unlikely]]
            LatchFrame();
    }
    void LatchFrame();
    void IndexFrame();
    bool Known(const InputName& name);
    void DeriveTouches();
    void RunGrabs();
    static bool Flag(const std::vector<char>& flags, int id) {
        return static_cast<std::size_t>(id) < flags.size() && flags[static_cast<std::size_t>(id)] != 0;
    }
    static void Raise(std::vector<char>& flags, int id) {
        if (static_cast<std::size_t>(id) >= flags.size()) flags.resize(static_cast<std::size_t>(id) + 1, 0);
        flags[static_cast<std::size_t>(id)] = 1;
    }

    World& world_;
    InputFrame pending_;
    InputFrame current_;
    InputFrame previous_;
    std::vector<Touch> touches_;
    GyroState gyroView_;
    bool gyroEnabled_ = false;
    bool steady_ = false;          // previous_ and current_ are equal to the bit
    bool pendingShared_ = false;   // pending() has handed the frame out
    bool pendingWritten_ = false;  // a setter wrote the pending frame since the last latch
    int latchedFrame_ = -1;
    std::vector<std::unique_ptr<InputSource>> sources_;
    // By InputName id: what is set up, what was reported missing, and the latched frame's axes and buttons (the
    // frame's names are looked up once, when it is latched).
    std::vector<char> declared_;
    std::vector<char> reported_;
    std::vector<float> axisValues_;
    std::vector<char> axisWritten_;
    std::vector<char> buttonsNow_;
    std::vector<char> buttonsBefore_;
    std::vector<int> axisIds_;  // set in the latched frame
    std::vector<int> buttonIdsNow_;
    std::vector<int> buttonIdsBefore_;
    std::vector<Ref<XRGrabInteractable>> interactables_;
    std::array<Ref<XRGrabInteractable>, kXRNodeCount> held_{};
};

// The current world's input, as scripts read it.
class Input {
public:
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(const InputName& name);
    static bool GetButton(const InputName& name);
    static bool GetButtonDown(const InputName& name);
    static bool GetButtonUp(const InputName& name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(std::string_view name) { return GetKey(KeyFromName(name)); }
    static bool GetKeyDown(std::string_view name) { return GetKeyDown(KeyFromName(name)); }
    static bool GetKeyUp(std::string_view name) { return GetKeyUp(KeyFromName(name)); }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static bool anyKey();
    static bool anyKeyDown();

    static int touchCount();
    static Touch GetTouch(int index);  // a default touch with a log line when out of range
    static const std::vector<Touch>& touches();
    static bool touchSupported() { return true; }
    static bool multiTouchEnabled() { return true; }

    static Vector3 acceleration();
    static const GyroState& gyro();
    static void SetGyroEnabled(bool on);
    static DeviceOrientation deviceOrientation();
};

// XR controllers and the headset.
class XRInput {
public:
    static const XRControllerState& GetState(XRNode node);
    static bool GetPrimaryButtonDown(XRNode node);
    static bool GetSecondaryButtonDown(XRNode node);
    static bool GetMenuButtonDown(XRNode node);
    static Vector3 headPosition() { return GetState(XRNode::Head).position; }
    static Quaternion headRotation() { return GetState(XRNode::Head).rotation; }
};

class SystemInfo {
public:
    static std::string deviceUniqueIdentifier();
    static std::string deviceModel();
};

}  // namespace sortie::engine
