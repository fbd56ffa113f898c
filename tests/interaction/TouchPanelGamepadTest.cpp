// The touch panel's gamepad mapping, fed the way a headless run feeds it: a recorded input timeline.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/text/Format.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/JoystickController.h"
#include "game/weapons/RepairDelayScript.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using A = AdvancedTouchControlController;
using engine::Ref;
using engine::Vector2;

// The weapons system's object as the panel's weapon target, keeping what it hears with the time.
class PadWeaponReceiver : public engine::Component {
public:
    std::vector<std::string> heard;
    void TouchTap(std::string code) { Note("TouchTap(" + code + ")"); }
    void TouchHold(std::string code) { Note("TouchHold(" + code + ")"); }
    void TouchRelease(std::string code) { Note("TouchRelease(" + code + ")"); }
    void ButtonJoyR_Tap(int index) { Note("ButtonJoyR_Tap(" + std::to_string(index) + ")"); }

private:
    // Puts the world time in front of the message with two decimals, so the expected strings pin
    // down when a message arrives as well as what it says. A press that came a tenth of a second
    // late would read "0.60" in place of "0.50" and fail.
    void Note(const std::string& what) { heard.push_back(engine::Format::Number(world().time(), "0.00") + " " + what); }
};

// An aircraft system's object as one of the panel's system targets.
class PadSystemReceiver : public engine::Component {
public:
    // Kept without a time, unlike the weapon log: the cases below share one running world, so the
    // same kind of press happens at a different time in each.
    std::vector<std::string> heard;
    void TouchTap(std::string code) { heard.push_back("TouchTap(" + code + ")"); }
    void TouchDown(std::string code) { heard.push_back("TouchDown(" + code + ")"); }
    void TouchRelease(std::string code) { heard.push_back("TouchRelease(" + code + ")"); }
    void FlapsUp() { heard.push_back("FlapsUp"); }
    void FlapsDn() { heard.push_back("FlapsDn"); }
    void EjectNow() { heard.push_back("EjectNow"); }
};

class TouchPanelGamepad : public engine::test::EngineTest {
protected:
    // The VR flag, the repair flag and the three joystick vectors are static and outlive a test,
    // so they are set to known values before the panel exists.
    void SetUp() override {
        MainUICanvasController::_isVR = false;
        RepairDelayScript::repairing = false;
        A::airplane_joystick_R = A::airplane_joystick_trim = A::vehicle_joyStick = Vector2::zero();
        panel = Make("TouchPanel")->AddComponent<A>();
        stick = Make("RightStick", panel->gameObject())->AddComponent<JoystickController>();
        panel->airplane_joystick_R_Controller = stick;
        engine::GameObject* weapons = Make("WeaponsManager");
        panel->goWeapon = weapons;
        // The receiver sits on a child of the object given to the panel. It hears something only
        // if the panel's message travels down from the target.
        receiver = Make("Station", weapons)->AddComponent<PadWeaponReceiver>();
    }
    void TearDown() override {
        RepairDelayScript::repairing = false;
        A::airplane_joystick_R = A::airplane_joystick_trim = A::vehicle_joyStick = Vector2::zero();
    }
    // The parsed timeline is handed over to the world's input system, which owns it from then on.
    // ASSERT_NE leaves just this helper on a bad timeline; the calling test carries on and then
    // fails on its own expectations.
    void Feed(const char* timeline) {
        std::string error;
        auto source = engine::InputTimeline::Parse(nlohmann::json::parse(timeline), &error);
        ASSERT_NE(source, nullptr) << error;
        engine::InputSystem::Of(world).AddSource(std::move(source));
    }
    // Sixty steps make a second. Adding a half before the cast rounds to the nearest whole step,
    // so 1.5 gives 90 and a product that lands slightly under a whole number does not lose a
    // frame.
    void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

    A* panel = nullptr;
    JoystickController* stick = nullptr;
    PadWeaponReceiver* receiver = nullptr;
};

TEST_F(TouchPanelGamepad, TimelineButtonsPressAndReleaseThePanelsWeaponButtonsOnce) {
    // "Fire" and "Button 1" go down and up in the same frames, yet the expected list has one
    // tapFire hold and one release: the second input must not double the message. "Change Weapon"
    // is a tap, so letting go of it adds nothing.
    Feed(R"({"frames": [
        {"time": 0.5, "buttons": {"Change Weapon": true}},
        {"time": 0.6, "buttons": {"Change Weapon": false}},
        {"time": 1.0, "buttons": {"Fire Cannon": true}},
        {"time": 2.0, "buttons": {"Fire Cannon": false}},
        {"time": 3.0, "buttons": {"Fire": true, "Button 1": true}},
        {"time": 3.5, "buttons": {"Fire": false, "Button 1": false}}]})");
    // Runs half a second past the last timeline entry, so a repeated or late release would still
    // end up in the list.
    Seconds(4.0f);
    // Held for a second, the cannon button is one press and one release: the weapons latch in between.
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"0.50 TouchTap(tapWeapon)", "1.00 TouchHold(tapFireCannon)",
                                                         "2.00 TouchRelease(tapFireCannon)", "3.00 TouchHold(tapFire)",
                                                         "3.50 TouchRelease(tapFire)"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST_F(TouchPanelGamepad, TimelineButtonsWorkTheSystemButtonsOfThePanel) {
    struct Case {
        const char* button;
        Ref<engine::GameObject> A::*target;
        std::vector<std::string> heard;  // a press held for half a second, then let go
    };
    const Case cases[] = {
        {"Landing Gear", &A::goLandingGear, {"TouchTap(tapGear)"}},
        {"Flaps Up", &A::goFlaps, {"FlapsUp"}},
        {"Flaps Down", &A::goFlaps, {"FlapsDn"}},
        {"Airbrake", &A::goAirBrakeController, {"TouchTap(TapAirBrake)"}},
        {"Wheel Brake", &A::goWheelBrakeController, {"TouchDown(TapWheelBrake)", "TouchRelease(TapWheelBrake)"}},
        {"Hook", &A::goHook, {"TouchTap(tapHook)"}},
        {"Eject", &A::goEject, {"EjectNow"}},
    };
    std::vector<PadSystemReceiver*> receivers;
    for (const Case& c : cases) {
        // Each button gets its own system, so one that reaches the wrong target shows.
        engine::GameObject* system = Make(std::string("System ") + c.button);
        receivers.push_back(Make("Part", system)->AddComponent<PadSystemReceiver>());
        panel->*c.target = system;
        // The clock runs on from case to case, so the entry times are counted from now. If the
        // first case starts at 0 and takes 90 steps, the second starts at about 1.5 and presses at
        // about 2.0.
        const double t = world.time();
        // nlohmann::json reads a brace list as an object when its elements are all pairs that
        // start with a string, and as an array otherwise. Here "frames" becomes an array of two
        // objects and "buttons" an object; one brace level more or less changes the document
        // without a compile error.
        nlohmann::json timeline = {{"frames",
                                    {{{"time", t + 0.5}, {"buttons", {{c.button, true}}}},
                                     {{"time", t + 1.0}, {"buttons", {{c.button, false}}}}}}};
        std::string error;
        auto source = engine::InputTimeline::Parse(timeline, &error);
        ASSERT_NE(source, nullptr) << error;
        engine::InputSystem::Of(world).AddSource(std::move(source));
        Seconds(1.5f);
        EXPECT_EQ(receivers.back()->heard, c.heard) << c.button;
        for (PadSystemReceiver* r : receivers)
            r->heard.clear();
        panel->*c.target = nullptr;
        // Takes this case's timeline out, so it does not stay beside the one the next case adds.
        engine::InputSystem::Of(world).ClearSources();
    }
    // The weapon receiver stayed registered through the whole loop, so a system button that also
    // reached the weapons would show here.
    EXPECT_TRUE(receiver->heard.empty()) << "no weapon button was pressed";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST_F(TouchPanelGamepad, ThePadsHatMovesTheRightStickUnlessARepairFreezesIt) {
    stick->output = Vector2(0.25f, 0.0f);
    Step();
    EXPECT_EQ(A::airplane_joystick_R, Vector2(0.25f, 0.0f));  // fingers only
    // The entry is due at time 0, which has already passed, so it applies at once. The hat adds to
    // the stick: 0.25 + 0.5 gives 0.75 on x, and 0 - 0.5 gives -0.5 on y.
    Feed(R"({"frames": [{"time": 0, "axes": {"Hats LR": 0.5, "Hats UD": 0.5}}]})");
    Step(2);
    EXPECT_EQ(A::airplane_joystick_R, Vector2(0.75f, -0.5f));  // up on the hat is down on the stick's y
    RepairDelayScript::repairing = true;
    // With the stick back at zero and the hat still held, a panel that went on writing would give
    // (0.5, -0.5). Finding the old 0.75 shows that the value was frozen and not computed again.
    stick->output = Vector2::zero();
    Step(2);
    EXPECT_EQ(A::airplane_joystick_R, Vector2(0.75f, -0.5f));
}

TEST_F(TouchPanelGamepad, InVRThePadLeavesThePanelAlone) {
    MainUICanvasController::_isVR = true;
    // One button and one axis in the same entry, so both ways from the pad into the panel are
    // tried.
    Feed(R"({"frames": [{"time": 0, "buttons": {"Fire Cannon": true}, "axes": {"Hats LR": 1}}]})");
    Step(3);
    EXPECT_TRUE(receiver->heard.empty());
    EXPECT_EQ(A::airplane_joystick_R, Vector2::zero());
    MainUICanvasController::_isVR = false;
}

}  // namespace
}  // namespace sortie

using sortie::PadSystemReceiver;
// Messages are looked up by name, so a handler needs an entry here, spelt as the panel sends it,
// before it can hear anything.
SORTIE_REGISTER(PadSystemReceiver) {
    c.Method("TouchTap", &PadSystemReceiver::TouchTap);
    c.Method("TouchDown", &PadSystemReceiver::TouchDown);
    c.Method("TouchRelease", &PadSystemReceiver::TouchRelease);
    c.Method("FlapsUp", &PadSystemReceiver::FlapsUp);
    c.Method("FlapsDn", &PadSystemReceiver::FlapsDn);
    c.Method("EjectNow", &PadSystemReceiver::EjectNow);
}

using sortie::PadWeaponReceiver;
SORTIE_REGISTER(PadWeaponReceiver) {
    c.Method("TouchTap", &PadWeaponReceiver::TouchTap);
    c.Method("TouchHold", &PadWeaponReceiver::TouchHold);
    c.Method("TouchRelease", &PadWeaponReceiver::TouchRelease);
    c.Method("ButtonJoyR_Tap", &PadWeaponReceiver::ButtonJoyR_Tap);
}
