#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Register.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/XRGrabInteractable.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine::test {
namespace {

// Records what a script sees of the input in each Update.
class Pilot : public Component {
public:
    struct Seen {
        float aileron;
        float throttle;
        bool fireDown, fireHeld, fireUp;
        int touchCount;
        std::vector<Touch> touches;
    };
    std::vector<Seen> frames;
    void Update() override {
        frames.push_back({Input::GetAxis("Aileron"), Input::GetAxis("Throttle Joystick"), Input::GetButtonDown("Fire"),
                          Input::GetButton("Fire"), Input::GetButtonUp("Fire"), Input::touchCount(), Input::touches()});
    }
};
SORTIE_REGISTER(Pilot) {}

class InputTest : public EngineTest {
protected:
    InputSystem& input = InputSystem::Of(world);
};

TEST_F(InputTest, TimelineDrivesAxesButtonsAndTouchesFrameByFrame) {
    // Frames at 1/10 s so each key lands on a frame boundary.
    const auto doc = nlohmann::json::parse(R"({"frames": [
        {"time": 0.1, "axes": {"Aileron": 0.5}, "buttons": {"Fire": true}, "touches": [{"id": 3, "position": [10, 20]}]},
        {"time": 0.2, "touches": [{"id": 3, "position": [15, 20]}]},
        {"time": 0.3, "axes": {"Aileron": -1}, "buttons": {"Fire": false}},
        {"time": 0.4, "touches": []}
    ]})");
    std::string error;
    auto timeline = InputTimeline::Parse(doc, &error);
    ASSERT_NE(timeline, nullptr) << error;
    input.AddSource(std::move(timeline));
    Pilot* pilot = Make("Pilot")->AddComponent<Pilot>();
    Step(5, 0.1f);
    ASSERT_EQ(pilot->frames.size(), 5u);
    const auto& f = pilot->frames;
    // Frame 1 (t = 0.1): the first key.
    EXPECT_FLOAT_EQ(f[0].aileron, 0.5f);
    EXPECT_TRUE(f[0].fireDown && f[0].fireHeld && !f[0].fireUp);
    ASSERT_EQ(f[0].touchCount, 1);
    EXPECT_EQ(f[0].touches[0].fingerId, 3);
    EXPECT_EQ(f[0].touches[0].phase, TouchPhase::Began);
    // Frame 2: held, the finger moved by (5, 0).
    EXPECT_FLOAT_EQ(f[1].aileron, 0.5f);
    EXPECT_TRUE(!f[1].fireDown && f[1].fireHeld);
    EXPECT_EQ(f[1].touches[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(f[1].touches[0].deltaPosition.x, 5.0f);
    // Frame 3: released; the finger rests.
    EXPECT_FLOAT_EQ(f[2].aileron, -1.0f);
    EXPECT_TRUE(f[2].fireUp && !f[2].fireHeld);
    EXPECT_EQ(f[2].touches[0].phase, TouchPhase::Stationary);
    // Frame 4: lifted, it ends where it was; frame 5: gone.
    ASSERT_EQ(f[3].touchCount, 1);
    EXPECT_EQ(f[3].touches[0].phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(f[3].touches[0].position.x, 15.0f);
    EXPECT_EQ(f[4].touchCount, 0);
    EXPECT_FALSE(f[4].fireUp);
}

TEST_F(InputTest, LinearTimelineRunsAxesStraightBetweenKeys) {
    auto timeline = InputTimeline::Parse(nlohmann::json::parse(R"({"blend": "linear", "frames": [
        {"time": 0, "axes": {"Throttle Joystick": 0}}, {"time": 1, "axes": {"Throttle Joystick": 1}}]})"),
                                         nullptr);
    ASSERT_NE(timeline, nullptr);
    input.AddSource(std::move(timeline));
    Pilot* pilot = Make("Pilot")->AddComponent<Pilot>();
    Step(4, 0.25f);
    EXPECT_NEAR(pilot->frames[0].throttle, 0.25f, 1e-5f);
    EXPECT_NEAR(pilot->frames[1].throttle, 0.5f, 1e-5f);
    EXPECT_NEAR(pilot->frames[3].throttle, 1.0f, 1e-5f);
}

TEST_F(InputTest, ScriptedSourceWritesEachFrameBeforeItIsRead) {
    input.AddSource(std::make_unique<InputScript>([](double t, InputFrame& f) {
        f.axes["Elevator"] = static_cast<float>(t);
        f.buttons["Fire Cannon"] = t > 0.15;
    }));
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Elevator"), 0.1f);
    EXPECT_FALSE(Input::GetButton("Fire Cannon"));
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Elevator"), 0.2f);
    EXPECT_TRUE(Input::GetButtonDown("Fire Cannon"));
}

TEST_F(InputTest, BadTimelinesNameThePlace) {
    struct Case {
        const char* doc;
        const char* error;
    };
    const Case cases[] = {
        {R"({"frame": []})", "expected {\"frames\""},
        {R"({"frames": [{"time": 1}, {"time": 0.5}]})", "/frames/1/time: frames must be in time order"},
        {R"({"frames": [{"axes": {"Aileron": "left"}}]})", "/frames/0/axes/Aileron: expected a number"},
        {R"({"frames": [{"keys": {"hyper": true}}]})", "unknown key 'hyper'"},
        {R"({"frames": [{"xr": {"Tail": {}}}]})", "unknown XR node 'Tail'"},
        {R"({"frames": [{"smell": 1}]})", "unknown input 'smell'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(InputTimeline::Parse(nlohmann::json::parse(c.doc), &error), nullptr) << c.doc;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(InputTest, WritesApplyFromTheNextFrameAndEdgesLastOneFrame) {
    input.SetButton("Change Weapon", true);
    input.SetKey(KeyCode::Space, true);
    EXPECT_FALSE(Input::GetButton("Change Weapon"));  // still the frame before
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Change Weapon"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_TRUE(Input::anyKeyDown());
    Step();
    EXPECT_FALSE(Input::GetButtonDown("Change Weapon"));
    EXPECT_TRUE(Input::GetButton("Change Weapon"));
    input.SetKey(KeyCode::Space, false);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, NamedAxesAreSetUpAndOthersLogOnce) {
    for (const char* name :
         {"Aileron", "Elevator", "Rudder", "Throttle Joystick", "Look Pitch", "Look Yaw", "Fire", "Hats LR", "Hats UD",
          "Fire Cannon", "Change Weapon", "Button 0", "Button 1", "Button 2", "LThumbstick", "RThumbstick", "Menu"})
        EXPECT_TRUE(input.IsDeclared(name)) << name;
    EXPECT_FLOAT_EQ(Input::GetAxis("Warp"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Warp"));
    EXPECT_EQ(log.Count(LogLevel::Error, "'Warp' is not set up"), 1);
}

TEST_F(InputTest, KeyNames) {
    const std::pair<const char*, KeyCode> cases[] = {{"a", KeyCode::A},
                                                     {"Z", KeyCode::Z},
                                                     {"7", KeyCode::Alpha7},
                                                     {"escape", KeyCode::Escape},
                                                     {"left shift", KeyCode::LeftShift},
                                                     {"f12", KeyCode::F12},
                                                     {"joystick button 3", KeyCode::JoystickButton3},
                                                     {"f13", KeyCode::None},
                                                     {"", KeyCode::None}};
    for (const auto& [name, key] : cases)
        EXPECT_EQ(KeyFromName(name), key) << name;
}

TEST_F(InputTest, GyroReadsOnlyWhenEnabledAndAccelerometerAlways) {
    input.pending().gyro.attitude = Quaternion::Euler(10.0f, 0.0f, 0.0f);
    input.pending().gyro.rotationRate = {0.5f, 0.0f, 0.0f};
    input.pending().acceleration = {0.0f, -1.0f, 0.0f};
    Step();
    EXPECT_FALSE(Input::gyro().enabled);
    EXPECT_TRUE(SameRotation(Input::gyro().attitude, Quaternion::identity()));
    EXPECT_TRUE(VectorNear(Input::acceleration(), {0.0f, -1.0f, 0.0f}, 1e-6f));
    Input::SetGyroEnabled(true);
    Step();
    EXPECT_TRUE(Input::gyro().enabled);
    EXPECT_TRUE(SameRotation(Input::gyro().attitude, Quaternion::Euler(10.0f, 0.0f, 0.0f)));
    EXPECT_FLOAT_EQ(Input::gyro().rotationRate.x, 0.5f);
}

TEST_F(InputTest, GripNearAnInteractableSelectsItUntilReleased) {
    GameObject* stick = Make("Stick");
    stick->transform()->SetPosition({0.0f, 1.0f, 0.3f});
    auto* grab = stick->AddComponent<XRGrabInteractable>();
    std::vector<std::string> seen;
    grab->selectEntered.push_back([&](XRNode n) { seen.push_back("enter " + std::to_string(static_cast<int>(n))); });
    grab->selectExited.push_back([&](XRNode n) { seen.push_back("exit " + std::to_string(static_cast<int>(n))); });

    XRControllerState& right = input.pending().xr[static_cast<int>(XRNode::RightHand)];
    right.tracked = true;
    right.position = {0.5f, 1.0f, 0.3f};  // out of reach
    right.grip = 1.0f;
    Step();
    EXPECT_FALSE(grab->isSelected());
    right.grip = 0.0f;
    Step();
    right.position = {0.05f, 1.0f, 0.3f};
    right.grip = 0.8f;
    right.primaryButton = true;
    Step();
    EXPECT_TRUE(grab->isSelected());
    EXPECT_EQ(grab->interactor(), XRNode::RightHand);
    EXPECT_TRUE(XRInput::GetPrimaryButtonDown(XRNode::RightHand));
    right.position = {0.05f, 1.2f, 0.3f};  // the held stick follows the hand, keeping its offset
    Step();
    EXPECT_FALSE(XRInput::GetPrimaryButtonDown(XRNode::RightHand));
    EXPECT_TRUE(VectorNear(stick->transform()->position(), {0.0f, 1.2f, 0.3f}, 1e-5f));
    right.grip = 0.2f;
    Step();
    EXPECT_FALSE(grab->isSelected());
    EXPECT_EQ(seen, (std::vector<std::string>{"enter 1", "exit 1"}));
}

TEST_F(InputTest, HeadsetPoseAndDeviceIdComeFromTheSystem) {
    input.pending().xr[static_cast<int>(XRNode::Head)].position = {0.0f, 1.7f, 0.0f};
    input.deviceUniqueIdentifier = "device-42";
    Step();
    EXPECT_FLOAT_EQ(XRInput::headPosition().y, 1.7f);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "device-42");
}

}  // namespace
}  // namespace sortie::engine::test
