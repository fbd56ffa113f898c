/*
 * Covers the input system from its sources to its readers: recorded timelines and scripted
 * sources, direct writes, named axes and buttons, key names, touches, gyro, and tracked
 * controllers with the components that follow them. Tests write to the pending frame, by hand or
 * through a source, then step the world, which polls the sources and latches the frame, and read
 * the result through the static Input and XRInput functions. A value written after a step is
 * therefore not seen until the next one. Timeline parsing and loading are also checked for errors
 * that name the place and the reason.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Register.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/TrackedPoseDriver.h"
#include "engine/input/XRGrabInteractable.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine::test {
namespace {

// Records what a script sees of the input in each Update.
class Pilot : public Component {
public:
    // Pilot::Update fills this by position, so the order of the fields has to match the order of
    // the reads there.
    struct Seen {
        float aileron;
        float throttle;
        bool fireDown, fireHeld, fireUp;
        int touchCount;
        std::vector<Touch> touches;
    };
    // Index 0 is the first step after the component was added.
    std::vector<Seen> frames;
    void Update() override {
        frames.push_back({Input::GetAxis("Aileron"), Input::GetAxis("Throttle Joystick"), Input::GetButtonDown("Fire"),
                          Input::GetButton("Fire"), Input::GetButtonUp("Fire"), Input::touchCount(), Input::touches()});
    }
};
SORTIE_REGISTER(Pilot) {}

class InputTest : public EngineTest {
protected:
    // The system of the fixture's own world, the same one the static Input functions read in these
    // tests.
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
    // Printed when parsing fails, so a broken document explains itself.
    std::string error;
    auto timeline = InputTimeline::Parse(doc, &error);
    ASSERT_NE(timeline, nullptr) << error;
    input.AddSource(std::move(timeline));
    Pilot* pilot = Make("Pilot")->AddComponent<Pilot>();
    // Five steps of 0.1 s reach the times 0.1 to 0.5; the last lies beyond the final key and shows
    // what remains after a finger has been lifted.
    Step(5, 0.1f);
    ASSERT_EQ(pilot->frames.size(), 5u);
    const auto& f = pilot->frames;
    // Frame 1 (t = 0.1): the first key.
    EXPECT_FLOAT_EQ(f[0].aileron, 0.5f);
    // The button goes down and is held in the same frame; the down edge is gone in the next.
    EXPECT_TRUE(f[0].fireDown && f[0].fireHeld && !f[0].fireUp);
    ASSERT_EQ(f[0].touchCount, 1);
    EXPECT_EQ(f[0].touches[0].fingerId, 3);
    EXPECT_EQ(f[0].touches[0].phase, TouchPhase::Began);
    // Frame 2: held, the finger moved by (5, 0).
    EXPECT_FLOAT_EQ(f[1].aileron, 0.5f);
    EXPECT_TRUE(!f[1].fireDown && f[1].fireHeld);
    EXPECT_EQ(f[1].touches[0].phase, TouchPhase::Moved);
    // From x = 10 to x = 15.
    EXPECT_FLOAT_EQ(f[1].touches[0].deltaPosition.x, 5.0f);
    // Frame 3: released; the finger rests.
    EXPECT_FLOAT_EQ(f[2].aileron, -1.0f);
    EXPECT_TRUE(f[2].fireUp && !f[2].fireHeld);
    // The third key says nothing of touches, so the finger stays where it was; lifting it takes
    // the empty list of the fourth key.
    EXPECT_EQ(f[2].touches[0].phase, TouchPhase::Stationary);
    // Frame 4: lifted, it ends where it was; frame 5: gone.
    ASSERT_EQ(f[3].touchCount, 1);
    EXPECT_EQ(f[3].touches[0].phase, TouchPhase::Ended);
    // The key that lifts the finger has no position for it, so the last known one is reported.
    EXPECT_FLOAT_EQ(f[3].touches[0].position.x, 15.0f);
    EXPECT_EQ(f[4].touchCount, 0);
    // The button was released two frames earlier, and an edge lasts one frame.
    EXPECT_FALSE(f[4].fireUp);
}

TEST_F(InputTest, LinearTimelineRunsAxesStraightBetweenKeys) {
    auto timeline = InputTimeline::Parse(nlohmann::json::parse(R"({"blend": "linear", "frames": [
        {"time": 0, "axes": {"Throttle Joystick": 0}}, {"time": 1, "axes": {"Throttle Joystick": 1}}]})"),
                                         nullptr);
    ASSERT_NE(timeline, nullptr);
    input.AddSource(std::move(timeline));
    Pilot* pilot = Make("Pilot")->AddComponent<Pilot>();
    // Steps of 0.25 s between keys at 0 and 1 s, with values 0 and 1, make the axis equal the
    // time: 0.25, 0.5, 0.75, 1.
    Step(4, 0.25f);
    EXPECT_NEAR(pilot->frames[0].throttle, 0.25f, 1e-5f);
    EXPECT_NEAR(pilot->frames[1].throttle, 0.5f, 1e-5f);
    EXPECT_NEAR(pilot->frames[3].throttle, 1.0f, 1e-5f);
}

TEST_F(InputTest, ScriptedSourceWritesEachFrameBeforeItIsRead) {
    input.AddSource(std::make_unique<InputScript>([](double t, InputFrame& f) {
        f.axes["Elevator"] = static_cast<float>(t);
        // The times are 0.1 and then 0.2, so the threshold lies between the two steps and the
        // button's first press falls in the second.
        f.buttons["Fire Cannon"] = t > 0.15;
    }));
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Elevator"), 0.1f);
    EXPECT_FALSE(Input::GetButton("Fire Cannon"));
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Elevator"), 0.2f);
    // The down edge appears although the script merely sets a held state; it comes from comparing
    // this frame with the one before.
    EXPECT_TRUE(Input::GetButtonDown("Fire Cannon"));
}

TEST_F(InputTest, BadTimelinesNameThePlace) {
    struct Case {
        const char* doc;
        const char* error;
    };
    // Each message must contain the given fragment, mostly a path into the document with the index
    // of the frame and the name of the input. The numbers test limits of the target types: 1e20 is
    // too large for a finger's int, while 1e300 and -1e39 are finite as doubles but beyond a
    // float.
    const Case cases[] = {
        {R"({"frame": []})", "expected {\"frames\""},
        {R"({"frames": [{"time": 1}, {"time": 0.5}]})", "/frames/1/time: frames must be in time order"},
        {R"({"frames": [{"axes": {"Aileron": "left"}}]})", "/frames/0/axes/Aileron: expected a number"},
        {R"({"frames": [{"keys": {"hyper": true}}]})", "unknown key 'hyper'"},
        {R"({"frames": [{"xr": {"Tail": {}}}]})", "unknown XR node 'Tail'"},
        {R"({"frames": [{"xr": {"RightHand": 5}}]})", "/frames/0/xr/RightHand: expected {\"tracked\""},
        {R"({"frames": [{"xr": {"Head": [true]}}]})", "/frames/0/xr/Head: expected {"},
        {R"({"frames": [{"smell": 1}]})", "unknown input 'smell'"},
        {R"({"frames": [{"touches": [{"id": 1e20, "position": [1, 2]}]}]})",
         "/frames/0/touches/0/id: expected a whole number from 0 to 2147483647"},
        {R"({"frames": [{"touches": [{"id": -1, "position": [1, 2]}]}]})", "/frames/0/touches/0/id: expected a whole"},
        {R"({"frames": [{"touches": [{"id": 0.5, "position": [1, 2]}]}]})", "/frames/0/touches/0/id: expected a whole"},
        {R"({"frames": [{"axes": {"Rudder": 1e300}}]})", "/frames/0/axes/Rudder: number out of range"},
        {R"({"frames": [{"mouse": [0, -1e39]}]})", "/frames/0/mouse: number out of range"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message from the case before cannot satisfy the check.
        std::string error;
        EXPECT_EQ(InputTimeline::Parse(nlohmann::json::parse(c.doc), &error), nullptr) << c.doc;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A document built in code can hold what JSON text cannot.
    nlohmann::json endless = {{"frames", {{{"time", INFINITY}}}}};
    std::string error;
    // Infinity as a time would also pass a test for time order, so finiteness needs a check of its
    // own.
    EXPECT_EQ(InputTimeline::Parse(endless, &error), nullptr);
    EXPECT_NE(error.find("/frames/0/time: expected a finite number"), std::string::npos) << error;
}

// A comment may hold anything; a frame keeps only the inputs it was checked for.
TEST_F(InputTest, ADeeplyNestedCommentIsIgnoredAndADeeplyNestedInputRefused) {
    // Deep enough that code walking or copying the value by recursion could run out of stack, so
    // the comment has to be passed over without descending into it.
    constexpr int kDepth = 100000;
    const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
    std::string error;
    auto timeline = InputTimeline::Parse(
        nlohmann::json::parse(R"({"frames": [{"time": 0.1, "//why": )" + deep + R"(, "buttons": {"Fire": true}}]})"),
        &error);
    ASSERT_NE(timeline, nullptr) << error;
    input.AddSource(std::move(timeline));
    Step(1, 0.1f);
    // The button comes after the comment in the same frame, so skipping the comment must not lose
    // what follows it.
    EXPECT_TRUE(Input::GetButton("Fire"));

    EXPECT_EQ(
        InputTimeline::Parse(nlohmann::json::parse(R"({"frames": [{"buttons": {"Fire": )" + deep + "}}]}"), &error),
        nullptr);
    // The same nesting as a button's value is refused by its type, with the path and what was
    // expected.
    EXPECT_NE(error.find("/frames/0/buttons/Fire: expected true or false"), std::string::npos) << error;
}

// Timeline files in a folder of their own, removed afterwards.
class TimelineFileTest : public InputTest {
protected:
    // The path in dir is set by its member initialiser before this body runs.
    TimelineFileTest() { std::filesystem::create_directories(dir); }
    ~TimelineFileTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The stream is a temporary and closes at the end of its statement, so the file is complete
    // when its path is returned. Binary mode keeps line ends as given, on which the line number in
    // a parse error depends.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sortie-timeline-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(TimelineFileTest, FilesThatCannotBeReadAreNamedWithTheReason) {
    // A folder with a timeline's file name, for the first case below.
    std::filesystem::create_directories(dir / "flight.json");
    struct Case {
        std::filesystem::path file;
        const char* error;
    };
    // The number 1e400 does not even fit a double, so the JSON parser rejects it, unlike 1e300 in
    // the test above, which parses and fails the later range check. In the last case the file's
    // name is put before the same path that Parse reports.
    const Case cases[] = {
        {dir / "flight.json", "flight.json: is a folder, not a timeline file"},
        {dir / "missing.json", "missing.json: cannot be read"},
        {Write("broken.json", "{\"frames\": [\n  {\"time\": }]}"),
         "broken.json: not valid JSON: parse error at line 2"},
        {Write("huge.json", R"({"frames": [{"time": 1e400}]})"), "huge.json: not valid JSON: number overflow"},
        {Write("xr.json", R"({"frames": [{"xr": {"RightHand": 5}}]})"), "xr.json: /frames/0/xr/RightHand: expected"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(InputTimeline::Load(c.file, &error), nullptr) << c.file;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(TimelineFileTest, AFileWithADeeplyNestedCommentLoads) {
    constexpr int kDepth = 100000;
    // Goes through Load, so reading the file must cope with the nesting as well as checking the
    // parsed document does.
    const auto file = Write("deep.json", R"({"frames": [{"time": 0, "//": )" + std::string(kDepth, '[') +
                                             std::string(kDepth, ']') + R"(, "axes": {"Aileron": 0.5}}]})");
    std::string error;
    auto timeline = InputTimeline::Load(file, &error);
    ASSERT_NE(timeline, nullptr) << error;
    input.AddSource(std::move(timeline));
    // The key is at time 0, so it applies in the first frame whatever the default step length.
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Aileron"), 0.5f);
}

TEST_F(InputTest, WritesApplyFromTheNextFrameAndEdgesLastOneFrame) {
    // These writes go to the pending frame; what the static functions read is still the frame
    // latched last.
    input.SetButton("Change Weapon", true);
    input.SetKey(KeyCode::Space, true);
    EXPECT_FALSE(Input::GetButton("Change Weapon"));  // still the frame before
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Change Weapon"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // A key can be read by its name as well as by its code.
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_TRUE(Input::anyKeyDown());
    Step();
    EXPECT_FALSE(Input::GetButtonDown("Change Weapon"));
    // Nothing was written since the last step, so the pending frame still holds the button down
    // while its edge has passed.
    EXPECT_TRUE(Input::GetButton("Change Weapon"));
    // Space alone is released; a key's up edge, like its down edge, comes from the change between
    // two frames.
    input.SetKey(KeyCode::Space, false);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, NamedAxesAreSetUpAndOthersLogOnce) {
    // Names used for axes and for buttons share one set of declarations, so a single check serves
    // both.
    for (const char* name :
         {"Aileron",  "Elevator",   "Rudder",      "Throttle Joystick", "Look Pitch",    "Look Yaw",
          "Fire",     "Hats LR",    "Hats UD",     "Fire Cannon",       "Change Weapon", "Button 0",
          "Button 1", "Button 2",   "LThumbstick", "RThumbstick",       "Menu",          "Landing Gear",
          "Flaps Up", "Flaps Down", "Airbrake",    "Wheel Brake",       "Hook",          "Eject"})
        EXPECT_TRUE(input.IsDeclared(name)) << name;
    // An unknown name reads as 0 or false and does not stop the script.
    EXPECT_FLOAT_EQ(Input::GetAxis("Warp"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Warp"));
    // Two reads were made, one as an axis and one as a button, yet the name is reported once, so a
    // script reading it in each frame would not flood the log.
    EXPECT_EQ(log.Count(LogLevel::Error, "'Warp' is not set up"), 1);
}

// Scripts that read every frame keep the names interned; they read what the text reads, frame by frame, also when
// an axis or button stops being written.
TEST_F(InputTest, InternedNamesReadWhatTheTextReads) {
    // Static, as scripts keep them, so the text is looked up once and later reads use the stored
    // name.
    static const InputName kRudder("Rudder"), kFire("Fire"), kWarp("Warp");
    struct Frame {
        // Empty means that the axis is absent from the frame, which is not the same as being
        // written as 0.
        std::optional<float> rudder;  // written, or dropped from the frame
        std::optional<bool> fire;
        float rudderRead;
        bool held, down, up;
    };
    // The cases are traced in order, as each edge depends on the row before. In the third row a
    // written false releases the button; in the fourth, dropping it after false gives no edge; in
    // the last, dropping it while held reads as a release just like writing false.
    const Frame frames[] = {
        {0.25f, true, 0.25f, true, true, false},         {-1.0f, true, -1.0f, true, false, false},
        {std::nullopt, false, 0.0f, false, false, true}, {0.5f, std::nullopt, 0.5f, false, false, false},
        {std::nullopt, true, 0.0f, true, true, false},   {std::nullopt, std::nullopt, 0.0f, false, false, true}};
    int n = 0;
    for (const Frame& f : frames) {
        auto& pending = input.pending();
        // The pending frame keeps what was written to it, so both entries are erased first;
        // otherwise a value meant to be dropped would linger from the row before.
        pending.axes.erase("Rudder");
        pending.buttons.erase("Fire");
        if (f.rudder) pending.axes["Rudder"] = *f.rudder;
        if (f.fire) pending.buttons["Fire"] = *f.fire;
        Step();
        SCOPED_TRACE(n++);
        // Compared exactly, since the value is passed through without arithmetic and the unwritten
        // axis reads plain 0.
        EXPECT_EQ(Input::GetAxis(kRudder), f.rudderRead);
        EXPECT_EQ(Input::GetAxis("Rudder"), f.rudderRead);
        // In the third row the axis reads 0 because it is absent, and this is the check that can
        // tell.
        EXPECT_EQ(input.AxisWritten(kRudder), f.rudder.has_value());
        EXPECT_EQ(Input::GetButton(kFire), f.held);
        EXPECT_EQ(Input::GetButton("Fire"), f.held);
        EXPECT_EQ(Input::GetButtonDown(kFire), f.down);
        EXPECT_EQ(Input::GetButtonDown("Fire"), f.down);
        EXPECT_EQ(Input::GetButtonUp(kFire), f.up);
        EXPECT_EQ(Input::GetButtonUp("Fire"), f.up);
        // Nothing else is pressed in this test, so the button's own down edge has to decide
        // anyKeyDown.
        EXPECT_EQ(Input::anyKeyDown(), f.down);
    }
    // A name never set up is reported once, however it is read.
    EXPECT_FALSE(Input::GetButton(kWarp));
    EXPECT_EQ(Input::GetAxis("Warp"), 0.0f);
    // Read once as an interned button and once as a text axis, the name still counts as one.
    EXPECT_EQ(log.Count(LogLevel::Error, "'Warp' is not set up"), 1);
    // Two names made separately from the same text are equal, so it does not matter which one a
    // script holds.
    EXPECT_EQ(InputName("Rudder"), kRudder);
    EXPECT_EQ(kRudder.str(), "Rudder");
}

TEST_F(InputTest, KeyNames) {
    // Letters are matched in either case, as "a" and "Z" show. Names that are not known, such as
    // "f13" and the empty one, give None.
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
    // The device's readings are supplied while the gyro is still off, to show that they are held
    // back and not merely missing.
    input.pending().gyro.attitude = Quaternion::Euler(10.0f, 0.0f, 0.0f);
    input.pending().gyro.rotationRate = {0.5f, 0.0f, 0.0f};
    input.pending().acceleration = {0.0f, -1.0f, 0.0f};
    Step();
    EXPECT_FALSE(Input::gyro().enabled);
    // While disabled, the gyro reads as no rotation, whatever the pending frame holds.
    EXPECT_TRUE(SameRotation(Input::gyro().attitude, Quaternion::identity()));
    EXPECT_TRUE(VectorNear(Input::acceleration(), {0.0f, -1.0f, 0.0f}, 1e-6f));
    // Takes effect with the next step. The attitude and rate written before the first step are not
    // written again, so they must have stayed in the pending frame.
    Input::SetGyroEnabled(true);
    Step();
    EXPECT_TRUE(Input::gyro().enabled);
    EXPECT_TRUE(SameRotation(Input::gyro().attitude, Quaternion::Euler(10.0f, 0.0f, 0.0f)));
    EXPECT_FLOAT_EQ(Input::gyro().rotationRate.x, 0.5f);
}

TEST_F(InputTest, GripNearAnInteractableSelectsItUntilReleased) {
    GameObject* stick = Make("Stick");
    // The stick's height and depth are the same as the hand's below, so x alone decides the
    // distance between them.
    stick->transform()->SetPosition({0.0f, 1.0f, 0.3f});
    auto* grab = stick->AddComponent<XRGrabInteractable>();
    std::vector<std::string> seen;
    // Records the event together with the number of the hand, so the list at the end checks order,
    // count and hand at once.
    grab->selectEntered.push_back([&](XRNode n) { seen.push_back("enter " + std::to_string(static_cast<int>(n))); });
    grab->selectExited.push_back([&](XRNode n) { seen.push_back("exit " + std::to_string(static_cast<int>(n))); });

    // The reference stays usable across steps, since the pending frame remains in place; the
    // writes below all go through it.
    XRControllerState& right = input.pending().xr[static_cast<int>(XRNode::RightHand)];
    right.tracked = true;
    right.position = {0.5f, 1.0f, 0.3f};  // out of reach
    right.grip = 1.0f;
    Step();
    EXPECT_FALSE(grab->isSelected());
    // The grip is opened while still out of reach, so the selection that follows comes from
    // closing it near the stick and not from carrying a closed hand over.
    right.grip = 0.0f;
    Step();
    right.position = {0.05f, 1.0f, 0.3f};
    // Here 0.8 counts as a closed grip and the 0.2 further down as an open one; the exact
    // threshold is not tested.
    right.grip = 0.8f;
    right.primaryButton = true;
    Step();
    EXPECT_TRUE(grab->isSelected());
    EXPECT_EQ(grab->interactor(), XRNode::RightHand);
    EXPECT_TRUE(XRInput::GetPrimaryButtonDown(XRNode::RightHand));
    right.position = {0.05f, 1.2f, 0.3f};  // the held stick follows the hand, keeping its offset
    Step();
    // The button is still held from the frame before, so its down edge must not repeat.
    EXPECT_FALSE(XRInput::GetPrimaryButtonDown(XRNode::RightHand));
    // At the moment of the grip the stick lay 0.05 to the left of the hand. With the hand at
    // (0.05, 1.2, 0.3), the same offset puts it at (0, 1.2, 0.3), raised but not pulled into the
    // hand.
    EXPECT_TRUE(VectorNear(stick->transform()->position(), {0.0f, 1.2f, 0.3f}, 1e-5f));
    right.grip = 0.2f;
    Step();
    EXPECT_FALSE(grab->isSelected());
    // One entry and one exit: moving the hand while gripping must not select the stick again.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter 1", "exit 1"}));
}

TEST_F(InputTest, ATrackedPoseDriverFollowsItsDeviceInsideTheRigAndHoldsWhenTrackingIsLost) {
    GameObject* rig = Make("Rig");
    // Far from the origin, so that a driver writing world positions instead of local ones would be
    // found out.
    rig->transform()->SetPosition({100.0f, 0.0f, 0.0f});
    GameObject* hand = Make("LeftHand", rig);
    auto* driver = hand->AddComponent<TrackedPoseDriver>();
    driver->device = XRNode::LeftHand;
    XRControllerState& left = input.pending().xr[static_cast<int>(XRNode::LeftHand)];
    left.tracked = true;
    // Given relative to the rig, as the local position below confirms.
    left.position = {-0.2f, 1.1f, 0.4f};
    left.rotation = Quaternion::Euler(0.0f, 30.0f, 0.0f);
    Step();
    EXPECT_TRUE(VectorNear(hand->transform()->localPosition(), {-0.2f, 1.1f, 0.4f}, 1e-6f));
    // The rig's 100 plus the hand's -0.2. The tolerance is wider than for the local position
    // because floats near 100 are about 0.000008 apart, more than the 0.000001 used there.
    EXPECT_TRUE(VectorNear(hand->transform()->position(), {99.8f, 1.1f, 0.4f}, 1e-4f));
    EXPECT_TRUE(SameRotation(hand->transform()->localRotation(), Quaternion::Euler(0.0f, 30.0f, 0.0f)));
    left.tracked = false;
    // A position that must be ignored, being written while the device is not tracked; the hand
    // stays at its last good pose.
    left.position = {5.0f, 5.0f, 5.0f};
    Step();
    EXPECT_TRUE(VectorNear(hand->transform()->localPosition(), {-0.2f, 1.1f, 0.4f}, 1e-6f));
}

TEST_F(InputTest, HeadsetPoseAndDeviceIdComeFromTheSystem) {
    input.pending().xr[static_cast<int>(XRNode::Head)].position = {0.0f, 1.7f, 0.0f};
    // Set on the system itself and not in the pending frame, as it is not an input that changes
    // from frame to frame.
    input.deviceUniqueIdentifier = "device-42";
    Step();
    EXPECT_FLOAT_EQ(XRInput::headPosition().y, 1.7f);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "device-42");
}

}  // namespace
}  // namespace sortie::engine::test
