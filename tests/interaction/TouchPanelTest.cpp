/*
 * Checks that the touch panel passes its operations on to the system objects registered with it,
 * and that it keeps its throttle text and the visibility of its buttons up to date. A test puts a
 * receiver on or below a target, triggers the panel by message name or by direct call, and
 * compares the exact list of strings heard. The display tests change a static or a panel field,
 * step the world where the panel has to refresh, and read the result. The VR flag and the throttle
 * value are static, so the fixture has to put them back between tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Ref;

// Records the panel's messages that reach an aircraft system's object.
class PanelReceiver : public engine::Component {
public:
    std::vector<std::string> heard;
    void TouchTap(std::string code) { heard.push_back("TouchTap(" + code + ")"); }
    void TouchHold(std::string code) { heard.push_back("TouchHold(" + code + ")"); }
    void TouchRelease(std::string code) { heard.push_back("TouchRelease(" + code + ")"); }
    void TouchDown(std::string code) { heard.push_back("TouchDown(" + code + ")"); }
    void ButtonJoyR_Tap(int index) { heard.push_back("ButtonJoyR_Tap(" + std::to_string(index) + ")"); }
    void FlapsUp() { heard.push_back("FlapsUp"); }
    void FlapsDn() { heard.push_back("FlapsDn"); }
    void RadarUI_On() { heard.push_back("RadarUI_On"); }
    void tapViewScope() { heard.push_back("tapViewScope"); }
    void ButtonTrimReset_Tap() { heard.push_back("ButtonTrimReset_Tap"); }
    void EjectNow() { heard.push_back("EjectNow"); }
    void InteractableObjectUpdate() { heard.push_back("InteractableObjectUpdate"); }
};

// The panel's messages find these handlers by name. One missing here would leave its case in the
// table below with an empty list.
SORTIE_REGISTER(PanelReceiver) {
    using R = PanelReceiver;
    c.Method("TouchTap", &R::TouchTap);
    c.Method("TouchHold", &R::TouchHold);
    c.Method("TouchRelease", &R::TouchRelease);
    c.Method("TouchDown", &R::TouchDown);
    c.Method("ButtonJoyR_Tap", &R::ButtonJoyR_Tap);
    c.Method("FlapsUp", &R::FlapsUp);
    c.Method("FlapsDn", &R::FlapsDn);
    c.Method("RadarUI_On", &R::RadarUI_On);
    c.Method("tapViewScope", &R::tapViewScope);
    c.Method("ButtonTrimReset_Tap", &R::ButtonTrimReset_Tap);
    c.Method("EjectNow", &R::EjectNow);
    c.Method("InteractableObjectUpdate", &R::InteractableObjectUpdate);
}

using Target = Ref<GameObject> AdvancedTouchControlController::*;

class TouchPanel : public engine::test::EngineTest {
protected:
    void SetUp() override {
        MainUICanvasController::_isVR = false;
        panel = Make("TouchPanel")->AddComponent<AdvancedTouchControlController>();
    }
    // The rounding test ends with the throttle at 1.0. Without this reset a later panel would
    // start at "100%", and the check for "0%" at the start would depend on the order of the tests.
    void TearDown() override {
        MainUICanvasController::_isVR = false;
        VantoSkyra_Input::throttleControl = 0.0f;
    }

    // A system object whose receiver sits one level down, so the tap has to go down the tree.
    PanelReceiver* Register(Target field, const std::string& name) {
        GameObject* system = Make(name);
        panel->*field = system;
        return Make(name + "Part", system)->AddComponent<PanelReceiver>();
    }
    // Hangs a new object under the panel and stores it in the given field, replacing what an
    // earlier call put there. It comes back active, so a test can tell that the panel switched it
    // off.
    GameObject* Button(Ref<GameObject> AdvancedTouchControlController::*field, const std::string& name) {
        GameObject* go = Make(name, panel->gameObject());
        panel->*field = go;
        return go;
    }

    AdvancedTouchControlController* panel = nullptr;
};

TEST_F(TouchPanel, TapsReachTheRegisteredSystemWithTheirButtonCodes) {
    using A = AdvancedTouchControlController;
    // An empty arg stands for an operation that takes no argument; buttonJoyR_Tap is the one row
    // with a value, and its 2 has to come out again in the message heard.
    struct Case {
        const char* operation;
        engine::Value arg;
        Target target;
        const char* heard;
    };
    const std::vector<Case> cases = {
        {"TapFireCannon", {}, &A::goWeapon, "TouchHold(tapFireCannon)"},
        {"TapFireCannonRelease", {}, &A::goWeapon, "TouchRelease(tapFireCannon)"},
        {"TapFire", {}, &A::goWeapon, "TouchHold(tapFire)"},
        {"TapFireRelease", {}, &A::goWeapon, "TouchRelease(tapFire)"},
        {"TapCounterMeasure", {}, &A::goWeapon, "TouchHold(tapCounterMeasure)"},
        {"TapCounterMeasureRelease", {}, &A::goWeapon, "TouchRelease(tapCounterMeasure)"},
        {"TapWeapon", {}, &A::goWeapon, "TouchTap(tapWeapon)"},
        {"TapJettison", {}, &A::goWeapon, "TouchTap(tapJettison)"},
        {"TapHook", {}, &A::goHook, "TouchTap(tapHook)"},
        {"TapLandingGear", {}, &A::goLandingGear, "TouchTap(tapGear)"},
        {"TapAutoPilot", {}, &A::goAutoPilot, "TouchTap(tapAuto)"},
        {"TapAirbrake", {}, &A::goAirBrakeController, "TouchTap(TapAirBrake)"},
        {"WheelBrakeButtonDown", {}, &A::goWheelBrakeController, "TouchDown(TapWheelBrake)"},
        {"WheelBrakeButtonRelease", {}, &A::goWheelBrakeController, "TouchRelease(TapWheelBrake)"},
        {"TapFlapUp", {}, &A::goFlaps, "FlapsUp"},
        {"TapFlapDn", {}, &A::goFlaps, "FlapsDn"},
        {"TapRadar", {}, &A::goRadar, "TouchTap(tapRadar)"},
        {"RadarUIOn", {}, &A::goRadar, "RadarUI_On"},
        {"TapView", {}, &A::cameraManager, "TouchTap(tapView)"},
        {"TapViewScope", {}, &A::teleScopeController, "tapViewScope"},
        {"buttonJoyR_Tap", 2, &A::joystick_R_ButtonController, "ButtonJoyR_Tap(2)"},
        {"buttonTrimReset_Tap", {}, &A::trim_ButtonController, "ButtonTrimReset_Tap"},
        {"TapEject", {}, &A::goEject, "EjectNow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Unregistered first: the tap goes nowhere and nobody complains.
        panel->*c.target = nullptr;
        // RequireReceiver concerns the panel itself, which has to answer to the operation's name.
        // The missing target behind it must stay silent, and the error count after the loop covers
        // this send as well as the next.
        panel->gameObject()->SendMessage(c.operation, c.arg, engine::SendMessageOptions::RequireReceiver);
        // Many rows share goWeapon. A new system with an empty log replaces the former one in each
        // round, so the list compared below holds what this single send produced.
        PanelReceiver* receiver = Register(c.target, std::string(c.operation) + "System");
        panel->gameObject()->SendMessage(c.operation, c.arg, engine::SendMessageOptions::RequireReceiver);
        EXPECT_EQ(receiver->heard, std::vector<std::string>{c.heard});
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST_F(TouchPanel, JettisonGoesToTheCockpitSwitchWhenOneIsRegistered) {
    PanelReceiver* weapons = Register(&AdvancedTouchControlController::goWeapon, "Weapons");
    GameObject* jettSwitch = Make("JettisonSwitch");
    // Here the receiver is on the registered object itself and not on a child.
    auto* switchReceiver = jettSwitch->AddComponent<PanelReceiver>();
    panel->weaponJETTController = jettSwitch;
    // Both objects are registered, so this shows which one takes precedence. With no switch, as in
    // the table above, the same operation sends TouchTap(tapJettison) to the weapons.
    panel->TapJettison();
    EXPECT_EQ(switchReceiver->heard, std::vector<std::string>{"InteractableObjectUpdate"});
    EXPECT_TRUE(weapons->heard.empty());
}

TEST_F(TouchPanel, TheEjectionSliderEjectsOnEveryChangeAboveTheThreshold) {
    PanelReceiver* seat = Register(&AdvancedTouchControlController::goEject, "Seat");
    auto* slider = Make("EjectSlider", panel->gameObject())->AddComponent<engine::Slider>();
    panel->sldEjectL = slider;
    // The handler takes no argument, so the panel has to get the new value from the slider stored
    // in sldEjectL.
    slider->onValueChanged.AddListener([this](float) { panel->OnValueChange_Eject(); });
    // 0.1 itself does not eject, so the threshold is not below it. 0.3 does, although the slider
    // is already on its way back, because a change counts in either direction while the value is
    // high enough.
    for (float v : {0.05f, 0.1f, 0.2f, 0.5f, 0.3f, 0.0f})
        slider->SetValue(v);
    EXPECT_EQ(seat->heard.size(), 3u);  // 0.2, 0.5 and 0.3
}

TEST_F(TouchPanel, ThrottleTextRoundsHalvesToEven) {
    auto* text = Make("THR", panel->gameObject())->AddComponent<engine::Text>();
    panel->textTHRPercent = text;
    Step();
    EXPECT_EQ(text->text, "0%");  // written once when the panel starts
    struct Case {
        float throttle;
        const char* shown;
    };
    // 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes to 12 and 37.5 to
    // 38, the even neighbour each time. Rounding halves up would show 13 for the first; the second
    // alone could not tell the two rules apart.
    for (const Case& c : std::vector<Case>{{0.125f, "12%"}, {0.375f, "38%"}, {0.994f, "99%"}, {1.0f, "100%"}}) {
        VantoSkyra_Input::throttleControl = c.throttle;
        Step();
        EXPECT_EQ(text->text, c.shown) << c.throttle;
    }
}

TEST_F(TouchPanel, ThrottleTextFollowsEveryChangeAndIsPutBackWhenWrittenOver) {
    auto* text = Make("THR", panel->gameObject())->AddComponent<engine::Text>();
    panel->textTHRPercent = text;
    auto* other = Make("THR2", panel->gameObject())->AddComponent<engine::Text>();
    struct Case {
        const char* name;
        std::function<void()> change;
        engine::Text* shownOn;
        const char* shown;
    };
    // The rows run in order and build on one another, so moving one changes what the later ones
    // mean. "written over" and "another text" leave the throttle at 0.25: a panel that compared
    // only the throttle with its last value would leave "x" in the first and not fill the second.
    const std::vector<Case> cases = {
        {"a throttle", [] { VantoSkyra_Input::throttleControl = 0.5f; }, text, "50%"},
        {"held", [] {}, text, "50%"},
        {"moved within the same percent", [] { VantoSkyra_Input::throttleControl = 0.501f; }, text, "50%"},
        {"moved", [] { VantoSkyra_Input::throttleControl = 0.25f; }, text, "25%"},
        {"written over", [&] { text->text = "x"; }, text, "25%"},
        {"another text", [&] { panel->textTHRPercent = other; }, other, "25%"},
        {"back to the first, moved",
         [&] {
             // This text still shows "25%" from before the switch to the other one, so both the
             // field and the number change in the same frame.
             panel->textTHRPercent = text;
             VantoSkyra_Input::throttleControl = 0.75f;
         },
         text, "75%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        Step();
        EXPECT_EQ(c.shownOn->text, c.shown);
    }
}

TEST_F(TouchPanel, SystemsEnableTheirButtonsExceptInVr) {
    using A = AdvancedTouchControlController;
    struct Case {
        const char* name;
        // Wraps the differently named Enable methods in one signature, so that a single loop can
        // run them.
        std::function<void(A&, bool)> enable;
        Ref<GameObject> A::*button;
    };
    const std::vector<Case> cases = {
        {"weapon", [](A& a, bool on) { a.EnableTapWeapon(on); }, &A::buttonWeapon},
        {"jettison", [](A& a, bool on) { a.EnableTapJettison(on); }, &A::buttonJettison},
        {"hook", [](A& a, bool on) { a.EnableTapHook(on); }, &A::buttonHook},
        {"gear", [](A& a, bool on) { a.EnableTapLandingGear(on); }, &A::buttonGear},
        {"auto", [](A& a, bool on) { a.EnableTapAuto(on); }, &A::buttonAuto},
        {"wheel", [](A& a, bool on) { a.EnableWheelBrake(on); }, &A::buttonWheelBrake},
        {"airbrake", [](A& a, bool on) { a.EnableAirBrake(on); }, &A::buttonAirBrake},
        {"radar", [](A& a, bool on) { a.EnableTapRadar(on); }, &A::buttonRadar},
        {"trim", [](A& a, bool on) { a.EnableJoystickTrim(on); }, &A::airplane_Trim_Base},
    };
    for (bool vr : {false, true}) {
        MainUICanvasController::_isVR = vr;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vr ? " in VR" : ""));
            GameObject* button = Button(c.button, c.name);
            c.enable(*panel, true);
            // The button was active when it was made. In VR even a request to enable has to switch
            // it off, so doing nothing would fail here.
            EXPECT_EQ(button->activeSelf(), !vr);
            c.enable(*panel, false);
            EXPECT_FALSE(button->activeSelf());
        }
    }
}

TEST_F(TouchPanel, FlapsGroupFollowsTheRequestAlsoInVrWhileItsButtonsHide) {
    GameObject* group = Make("Flaps", panel->gameObject());
    // The group itself is not registered anywhere. The panel can reach it only as the parent of
    // this text.
    panel->textFLAPS = Make("FlapsText", group)->AddComponent<engine::Text>();
    GameObject* up = Button(&AdvancedTouchControlController::buttonFlapsUP, "FlapsUp");
    GameObject* dn = Button(&AdvancedTouchControlController::buttonFlapsDN, "FlapsDn");
    panel->EnableTapFlaps(true);
    EXPECT_TRUE(group->activeSelf());
    EXPECT_TRUE(up->activeSelf());
    // The flag changes while the panel is alive and the buttons are showing, so the next call has
    // to look at it afresh and hide what the former call had shown.
    MainUICanvasController::_isVR = true;
    panel->EnableTapFlaps(true);
    EXPECT_TRUE(group->activeSelf());
    EXPECT_FALSE(up->activeSelf());
    EXPECT_FALSE(dn->activeSelf());
    panel->EnableTapFlaps(false);
    EXPECT_FALSE(group->activeSelf());
}

TEST_F(TouchPanel, RightStickGroupFollowsTheRequestInVrToo) {
    GameObject* group = Make("JoyRGroup", panel->gameObject());
    // As with the flaps, the panel is given a child and has to act on its parent.
    panel->airplane_joystick_R_Base = Make("JoyRBase", group);
    MainUICanvasController::_isVR = true;
    // Switched off first because the group starts active; that way both directions are seen to
    // have an effect.
    panel->EnableJoystickR_group(false);
    EXPECT_FALSE(group->activeSelf());
    panel->EnableJoystickR_group(true);
    EXPECT_TRUE(group->activeSelf());
}

}  // namespace
}  // namespace sortie
