/*
 * Drives the VR controls with made-up controller states and checks what comes out: messages at the
 * touch panel's targets, static stick values and the pilot-input hub. A test writes into the
 * pending input through Hand(), steps the world so that the controls read it, and compares the log
 * or the values. What is written stays in force until it is changed, so a button has to be let go
 * explicitly. The first fixture covers buttons and thumbsticks; the second builds on it with
 * tracked hands, levers to grab and a cockpit switch, where contact between colliders decides what
 * a hand can take.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
#include "engine/input/TrackedPoseDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Widgets.h"
#include "game/aircraft/animation/PlayerPilotHeadAnimator.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/vr/PlayerPilotHead_VR.h"
#include "game/interaction/vr/VR_Aircraft_Stick_Input.h"
#include "game/interaction/vr/VR_Control_Input.h"
#include "game/interaction/vr/VR_FireButtonInput.h"
#include "game/interaction/vr/VR_GenericLever.h"
#include "game/interaction/vr/VR_Grabable.h"
#include "game/interaction/vr/VR_SimpleController.h"
#include "tests/support/EngineTest.h"

namespace sortie {

// What a panel target hears from the VR controls, as "Message(argument)".
class PanelTargetLog : public engine::Component {
public:
    std::vector<std::string> heard;
    void TouchTap(const std::string& b) { heard.push_back("TouchTap(" + b + ")"); }
    void TouchHold(const std::string& b) { heard.push_back("TouchHold(" + b + ")"); }
    void TouchRelease(const std::string& b) { heard.push_back("TouchRelease(" + b + ")"); }
    void TouchDown(const std::string& b) { heard.push_back("TouchDown(" + b + ")"); }
    void EjectNow() { heard.push_back("EjectNow"); }
    void FlapsUp() { heard.push_back("FlapsUp"); }
    void FlapsDn() { heard.push_back("FlapsDn"); }
    void ButtonJoyR_Tap(int i) { heard.push_back("ButtonJoyR_Tap(" + std::to_string(i) + ")"); }
    // Counts whole strings, argument included. It serves the tests in which a message repeats from
    // frame to frame and an exact list would depend on the frame count.
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& h : heard)
            n += h == what;
        return n;
    }
};

}  // namespace sortie

using sortie::PanelTargetLog;
// Message names are resolved through these entries; a handler without one would not be called and
// the lists would miss its line.
SORTIE_REGISTER(PanelTargetLog) {
    c.Method("TouchTap", &PanelTargetLog::TouchTap);
    c.Method("TouchHold", &PanelTargetLog::TouchHold);
    c.Method("TouchRelease", &PanelTargetLog::TouchRelease);
    c.Method("TouchDown", &PanelTargetLog::TouchDown);
    c.Method("EjectNow", &PanelTargetLog::EjectNow);
    c.Method("FlapsUp", &PanelTargetLog::FlapsUp);
    c.Method("FlapsDn", &PanelTargetLog::FlapsDn);
    c.Method("ButtonJoyR_Tap", &PanelTargetLog::ButtonJoyR_Tap);
}

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::XRNode;

// Ties one control to one hand, the way the VR components expect their bindings.
XRInputAction Action(XRNode hand, XRInputAction::Control control) {
    XRInputAction a;
    a.hand = hand;
    a.control = control;
    return a;
}

// A headset player: the touch panel (nothing on it is touched) with every target logging what it hears, and the VR
// controls on it.
class VR : public engine::test::EngineTest {
protected:
    using C = XRInputAction::Control;
    void SetUp() override {
        MainUICanvasController::_isVR = true;
        // Static, like the other values TearDown resets, so a grab left over from an earlier test
        // would let the trigger fire.
        VR_GenericLever::mainGunControlGrabbed = false;
        input = &engine::InputSystem::Of(world);
        panel = Make("Panel")->AddComponent<AdvancedTouchControlController>();
        targets = Make("Systems")->AddComponent<PanelTargetLog>();
        // These targets share one object, so its log shows the order of messages across systems,
        // and a message sent to the wrong system is still seen. Unlike in the touch panel's tests,
        // the receiver is on the target itself.
        for (engine::Ref<GameObject> AdvancedTouchControlController::*f :
             {&AdvancedTouchControlController::goWeapon, &AdvancedTouchControlController::goEject,
              &AdvancedTouchControlController::goWheelBrakeController, &AdvancedTouchControlController::goAutoPilot,
              &AdvancedTouchControlController::goFlaps, &AdvancedTouchControlController::goAirBrakeController,
              &AdvancedTouchControlController::joystick_R_ButtonController,
              &AdvancedTouchControlController::cameraManager})
            panel->*f = targets->gameObject();
        // Made inactive so that the component does not start running before its panel and bindings
        // are filled in; SetActive(true) comes after the last of them.
        GameObject* go = Make("VRControls", nullptr, false);
        controls = go->AddComponent<VR_Control_Input>();
        controls->advTouchControl = panel;
        controls->left_controller_MENU_button = Action(XRNode::LeftHand, C::MenuButton);
        controls->left_controller_X_button = Action(XRNode::LeftHand, C::PrimaryButton);
        controls->left_controller_Y_button = Action(XRNode::LeftHand, C::SecondaryButton);
        controls->left_controller_Thumbstick = Action(XRNode::LeftHand, C::Thumbstick);
        controls->left_controller_Thumbstick_button = Action(XRNode::LeftHand, C::ThumbstickClick);
        controls->right_controller_Trigger_button = Action(XRNode::RightHand, C::Trigger);
        controls->right_controller_A_button = Action(XRNode::RightHand, C::PrimaryButton);
        controls->right_controller_B_button = Action(XRNode::RightHand, C::SecondaryButton);
        controls->right_controller_Thumbstick = Action(XRNode::RightHand, C::Thumbstick);
        controls->right_controller_Thumbstick_button = Action(XRNode::RightHand, C::ThumbstickClick);
        go->SetActive(true);
        // One frame with no input, so a test's first press is a change from the released state.
        Step();
    }
    // Puts the static outputs of the controls back to rest, since the next test gets new objects
    // but the same statics.
    void TearDown() override {
        MainUICanvasController::_isVR = false;
        VR_GenericLever::mainGunControlGrabbed = false;
        AdvancedTouchControlController::airplane_joystick_R = Vector2::zero();
        AdvancedTouchControlController::airplane_joystick_trim = Vector2::zero();
        VR_Aircraft_Stick_Input::rudder = VR_Aircraft_Stick_Input::thr_delta = 0.0f;
    }
    // Gives a reference into the input that the next Step takes up, with the node's enum value as
    // the index. Writing through it has no effect on the controls until the world is stepped.
    engine::XRControllerState& Hand(XRNode n) { return input->pending().xr[static_cast<int>(n)]; }
    // Holds a button for the given seconds, then lets go for a frame.
    void Press(bool engine::XRControllerState::*button, XRNode hand, float seconds) {
        Hand(hand).*button = true;
        // The cast drops a part of a frame, so the press may be a frame shorter than asked;
        // durations in the tests should keep clear of a limit. The max keeps a very short press at
        // one frame instead of none.
        Step(std::max(1, static_cast<int>(seconds / kFrame)));
        Hand(hand).*button = false;
        // Gives the controls time to notice the release, so that the messages it causes are in the
        // log when the caller looks.
        Step(2);
    }
    // The same as Press, but for the trigger, which is an analogue value from 0 to 1 and not a
    // bool.
    void Pull(XRNode hand, float seconds) {
        Hand(hand).trigger = 1.0f;
        Step(std::max(1, static_cast<int>(seconds / kFrame)));
        Hand(hand).trigger = 0.0f;
        Step(2);
    }
    engine::InputSystem* input = nullptr;
    AdvancedTouchControlController* panel = nullptr;
    PanelTargetLog* targets = nullptr;
    VR_Control_Input* controls = nullptr;
};

TEST_F(VR, AButtonIsAShortPressAHoldOrAReleaseAfterAHold) {
    auto a = Action(XRNode::RightHand, C::PrimaryButton);
    // The time held so far lives with the caller and has to survive from one ButtonStatus call to
    // the next. It is shared by the three runs below, so a run must end with the button up or the
    // next would start with time already counted.
    float held = 0.0f;
    struct Frame {
        bool down;
        float seconds;  // how long this state lasts
        std::vector<int> seen;
    };
    auto run = [&](const std::vector<Frame>& frames, bool repeat) {
        std::vector<int> out;
        for (const Frame& f : frames) {
            Hand(XRNode::RightHand).primaryButton = f.down;
            const int n = std::max(1, static_cast<int>(f.seconds / kFrame));
            for (int i = 0; i < n; ++i) {
                Step();
                // Asked once after each step: the held time grows with the frames, so skipping or
                // doubling a call would shift the moment the hold is reported.
                const int s = VR_Control_Input::ButtonStatus(a, 0.5f, held, repeat);
                // 0 means that nothing happened this frame. Dropping it leaves the events alone: 1
                // for a short press, 2 for a hold, 3 for the release after a hold.
                if (s != 0) out.push_back(s);
            }
        }
        return out;
    };
    // 0.3 s is under the 0.5 s limit, so the press is reported once, as a 1, and no 2 or 3
    // appears.
    EXPECT_EQ(run({{true, 0.3f, {}}, {false, 0.1f, {}}}, false), (std::vector<int>{1}));
    // 1.0 s passes the limit: a single 2 when it is crossed, then 3 on letting go. A press that
    // became a hold does not count as a short one too.
    EXPECT_EQ(run({{true, 1.0f, {}}, {false, 0.1f, {}}}, false), (std::vector<int>{2, 3}));
    const std::vector<int> repeated = run({{true, 0.6f, {}}, {false, 0.1f, {}}}, true);
    // Stops the test before front() and [1] are used on a list that may be too short.
    ASSERT_GE(repeated.size(), 3u);
    EXPECT_EQ(repeated.front(), 2);
    EXPECT_EQ(repeated[1], 2) << "with repeat, every frame after the first hold";
    EXPECT_EQ(repeated.back(), 3);
}

TEST_F(VR, TheTriggerFiresTheCannonOnlyWhileTheStickIsHeldAndOnlyAfterATenthOfASecond) {
    Pull(XRNode::RightHand, 0.5f);
    EXPECT_TRUE(targets->heard.empty()) << "not holding the stick";
    // Sets the flag directly; in the cockpit tests it comes from a real grab of the stick.
    VR_GenericLever::mainGunControlGrabbed = true;
    Pull(XRNode::RightHand, 0.05f);
    EXPECT_TRUE(targets->heard.empty()) << "a pull shorter than 0.1 s";
    Pull(XRNode::RightHand, 0.5f);
    // The trigger was down for about thirty frames, yet there is one hold and one release: the
    // state is latched and not sent again.
    EXPECT_EQ(targets->heard, (std::vector<std::string>{"TouchHold(tapFireCannon)", "TouchRelease(tapFireCannon)"}));
    targets->heard.clear();
    // The B button has no minimum time like the trigger's 0.1 s. The 0.05 s that was too short
    // there gives both messages here.
    Press(&engine::XRControllerState::secondaryButton, XRNode::RightHand, 0.05f);
    EXPECT_EQ(targets->heard, (std::vector<std::string>{"TouchHold(tapFire)", "TouchRelease(tapFire)"}))
        << "a short B press is one burst";
}

TEST_F(VR, TheOtherButtonsReachThePanelsOperations) {
    struct Case {
        const char* name;
        bool engine::XRControllerState::*button;
        XRNode hand;
        float seconds;
        std::vector<std::string> heard;
    };
    using S = engine::XRControllerState;
    // One button carries two operations and its time down chooses between them: 0.2 s is a short
    // press, 0.7 s a hold. A is held for 1.3 s and then also reports its release, whereas the
    // other held buttons send one tap.
    const std::vector<Case> cases{
        {"A short", &S::primaryButton, XRNode::RightHand, 0.2f, {"TouchTap(tapWeapon)"}},
        {"A held",
         &S::primaryButton,
         XRNode::RightHand,
         1.3f,
         {"TouchHold(tapCounterMeasure)", "TouchRelease(tapCounterMeasure)"}},
        {"right stick held", &S::thumbstickClick, XRNode::RightHand, 0.7f, {"TouchTap(tapAuto)"}},
        {"right stick short", &S::thumbstickClick, XRNode::RightHand, 0.2f, {"ButtonJoyR_Tap(0)"}},
        {"X held", &S::primaryButton, XRNode::LeftHand, 0.7f, {"TouchTap(tapView)"}},
        {"X short", &S::primaryButton, XRNode::LeftHand, 0.2f, {"ButtonJoyR_Tap(1)"}},
        {"Y short", &S::secondaryButton, XRNode::LeftHand, 0.2f, {"ButtonJoyR_Tap(2)"}},
        {"left stick short", &S::thumbstickClick, XRNode::LeftHand, 0.2f, {"TouchTap(TapAirBrake)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The targets share one log, so it is emptied before each press.
        targets->heard.clear();
        Press(c.button, c.hand, c.seconds);
        EXPECT_EQ(targets->heard, c.heard);
    }
    targets->heard.clear();
    // The same short click gave TapAirBrake in the last row, with the stick centred. Pushed up to
    // 0.8 it must give FlapsUp instead, and not both.
    Hand(XRNode::LeftHand).thumbstick = {0, 0.8f};
    Press(&S::thumbstickClick, XRNode::LeftHand, 0.2f);
    EXPECT_EQ(targets->heard, (std::vector<std::string>{"FlapsUp"}));
}

TEST_F(VR, HoldingTheLeftStickButtonTwoSecondsWithTheRightPressedEjectsEveryFrameOtherwiseJettisons) {
    Hand(XRNode::LeftHand).thumbstickClick = true;
    // The two seconds are over about 0.2 s before the end, which leaves roughly a dozen frames.
    // More than five messages shows that the jettison repeats, without tying the test to an exact
    // frame.
    Step(static_cast<int>(2.2f / kFrame));
    EXPECT_GT(targets->Count("TouchTap(tapJettison)"), 5);
    EXPECT_EQ(targets->Count("EjectNow"), 0);
    // The left button is still down and past its two seconds, so there is no new wait: ten steps
    // must give exactly ten ejections, starting with the first.
    Hand(XRNode::RightHand).thumbstickClick = true;
    Step(10);
    EXPECT_EQ(targets->Count("EjectNow"), 10);
    Hand(XRNode::LeftHand).thumbstickClick = false;
    Hand(XRNode::RightHand).thumbstickClick = false;
    Step(2);
}

TEST_F(VR, TheLeftStickFullyDownHoldsTheBrakesAndLowersTheThrottleTheRightStickSlews) {
    // -0.96 is beyond the brake's limit and -0.94 further down is not, so the limit lies between
    // the two. The stick is also off centre sideways, to see that x and y go to different outputs.
    Hand(XRNode::LeftHand).thumbstick = {-0.3f, -0.96f};
    Hand(XRNode::RightHand).thumbstick = {0.5f, -0.25f};
    Step(5);
    // Five frames with the stick down, one TouchDown: the brake is held and not pressed again.
    EXPECT_EQ(targets->heard, (std::vector<std::string>{"TouchDown(TapWheelBrake)"}));
    // The left stick's y goes to the throttle change and its x to the rudder, both unscaled and
    // with their sign.
    EXPECT_FLOAT_EQ(VR_Aircraft_Stick_Input::thr_delta, -0.96f);
    EXPECT_FLOAT_EQ(VR_Aircraft_Stick_Input::rudder, -0.3f);
    // The right stick feeds the slew and the trim alike.
    EXPECT_EQ(AdvancedTouchControlController::airplane_joystick_R, Vector2(0.5f, -0.25f));
    EXPECT_EQ(AdvancedTouchControlController::airplane_joystick_trim, Vector2(0.5f, -0.25f));
    Hand(XRNode::LeftHand).thumbstick = {0, -0.94f};
    // Barely moved, but above the limit, so the brake has to let go once; the second step would
    // show a repeated release.
    Step();
    Step();
    EXPECT_EQ(targets->heard, (std::vector<std::string>{"TouchDown(TapWheelBrake)", "TouchRelease(TapWheelBrake)"}));
}

TEST_F(VR, OpenPanelsShowThePointersAndOnlyTheMenusTakeTheUICamera) {
    GameObject* ui = Make("UICamera");
    controls->uiCamera = ui->AddComponent<engine::Camera>();
    GameObject* game = Make("GameCameras");
    controls->gameCameras = {game};
    GameObject* pointer = Make("Pointer");
    controls->controllers = {pointer};
    // The panels start closed. Which of them are active is what the controls have to go by after
    // each step.
    controls->settingsPanel = Make("Settings", nullptr, false);
    controls->menuPanel = Make("Menu", nullptr, false);
    controls->loadingPanel = Make("Loading", nullptr, false);
    Step();
    // The pointer was made active, so with no panel open the controls must have switched it off.
    EXPECT_FALSE(pointer->activeSelf());
    controls->settingsPanel->SetActive(true);
    Step();
    EXPECT_TRUE(pointer->activeSelf());
    // Settings bring up the pointer but leave the game's cameras running and the UI camera without
    // the main tag.
    EXPECT_TRUE(game->activeSelf());
    EXPECT_NE(ui->tag, "MainCamera");
    controls->menuPanel->SetActive(true);
    Step();
    EXPECT_EQ(ui->tag, "MainCamera");
    EXPECT_FALSE(game->activeSelf());
    // Settings and menu are still open here, so this shows that the loading panel overrides them
    // and hides the pointer.
    controls->loadingPanel->SetActive(true);
    Step();
    EXPECT_FALSE(pointer->activeSelf());
    // The brace list holds copies of the references, which still lead to the same panels, so
    // closing them through p works.
    for (auto& p : {controls->settingsPanel, controls->menuPanel, controls->loadingPanel})
        p->SetActive(false);
    Step();
    // With the panels closed the menu's takeover has to be undone in full: the game's cameras are
    // back and the UI camera's tag is "Untagged" again.
    EXPECT_TRUE(game->activeSelf());
    EXPECT_EQ(ui->tag, "Untagged");
}

TEST_F(VR, BothThumbstickButtonsHeldOnAnEjectCommandEject) {
    // These are named buttons of the input system and not the controllers' XR state that Hand()
    // writes.
    input->SetButton("LThumbstick", true);
    input->SetButton("RThumbstick", true);
    Step();
    controls->EjectNow();
    EXPECT_EQ(targets->heard, (std::vector<std::string>{"EjectNow"}));
    // With the right button alone the same command turns into the autopilot tap. With neither,
    // further down, it sends nothing and the log stays at two entries.
    input->SetButton("LThumbstick", false);
    Step();
    controls->EjectNow();
    EXPECT_EQ(targets->heard, (std::vector<std::string>{"EjectNow", "TouchTap(tapAuto)"}));
    input->SetButton("RThumbstick", false);
    Step();
    controls->EjectNow();
    EXPECT_EQ(targets->heard.size(), 2u);
}

TEST_F(VR, TheFireAxisGivesOneFireAndOneReleasePerPressAlsoOutsideVR) {
    MainUICanvasController::_isVR = false;
    auto* fire = Make("Fire")->AddComponent<VR_FireButtonInput>();
    fire->touchControler = panel;
    // 0.8 counts as pressed and 0.05 as released, so the axis need not reach either end. It stays
    // ten frames at each value, and a message per frame would show in the list.
    input->SetAxis("Fire", 0.8f);
    Step(10);
    input->SetAxis("Fire", 0.05f);
    Step(10);
    EXPECT_EQ(targets->heard, (std::vector<std::string>{"TouchHold(tapFire)", "TouchRelease(tapFire)"}));
    // With act off, even a full press is ignored and the log keeps its two entries.
    VR_FireButtonInput::act = false;
    input->SetAxis("Fire", 1.0f);
    Step(3);
    EXPECT_EQ(targets->heard.size(), 2u);
    // act is static and TearDown does not touch it, so the test switches it back on itself.
    VR_FireButtonInput::act = true;
    input->SetAxis("Fire", 0.0f);
}

// A cockpit in front of a headset rig: the hands on tracked devices, a stick, a throttle and the two ejection
// handles, each with a grab point on the hands' layer, and a lit switch; the stick input on the pilot-input hub.
class VRCockpit : public VR {
protected:
    void SetUp() override {
        // Has to come first: the hands and the stick input below use the input system and the
        // panel that it sets up.
        VR::SetUp();
        VantoSkyra_Input::_aileronControl = VantoSkyra_Input::_elevatorControl = 0.0f;
        rig = Make("XRRig");
        // Hand and lever positions in these tests are relative to this rig. At a height of 1000
        // local and world coordinates differ widely, so mixing them up would not go unnoticed.
        rig->transform()->SetPosition({0, 1000, 0});
        left = HandOn(XRNode::LeftHand);
        right = HandOn(XRNode::RightHand);
        stick = Lever("Stick", {0.3f, -0.45f, 0.35f}, true);
        throttle = Lever("Throttle", {-0.35f, -0.4f, 0.2f});
        ejectL = Lever("EjectLeft", {-0.1f, -0.55f, 0.45f});
        ejectR = Lever("EjectRight", {0.1f, -0.55f, 0.45f});
        // Inactive until its four levers and the panel are set, as with the controls in the base
        // fixture.
        GameObject* inputGo = Make("StickInput", nullptr, false);
        stickInput = inputGo->AddComponent<VR_Aircraft_Stick_Input>();
        stickInput->stick = stick;
        stickInput->throttle = throttle;
        stickInput->leftEjectionHandle = ejectL;
        stickInput->rightEjectionHandle = ejectR;
        stickInput->advancedTouchControl = panel;
        inputGo->SetActive(true);
        Step();
    }
    VR_SimpleController* HandOn(XRNode node) {
        GameObject* device = Make(node == XRNode::LeftHand ? "LeftDevice" : "RightDevice", rig);
        // The tracked device moves this parent, and the hand follows as its child.
        device->AddComponent<engine::TrackedPoseDriver>()->device = node;
        GameObject* hand = Make(node == XRNode::LeftHand ? "LeftHand" : "RightHand", device, false);
        hand->SetLayer(11);
        auto* sphere = hand->AddComponent<engine::SphereCollider>();
        sphere->radius = 0.06f;
        sphere->isTrigger = true;
        // The body lets the physics report the hand's trigger contacts. Kinematic and without
        // gravity, it goes where the tracked pose puts it and does not fall.
        auto* body = hand->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* c = hand->AddComponent<VR_SimpleController>();
        c->controller_Grab_button = Action(node, C::Grip);
        c->controller_Trigger_button = Action(node, C::Trigger);
        hand->SetActive(true);
        Hand(node).tracked = true;
        // Half a metre to the side and away from the levers, so that no hand touches something
        // before a test moves it.
        Hand(node).position = {node == XRNode::LeftHand ? -0.5f : 0.5f, 0, 0};
        return c;
    }
    VR_GenericLever* Lever(const std::string& name, const Vector3& at, bool gun = false) {
        GameObject* go = Make(name, rig, false);
        go->transform()->SetLocalPosition(at);
        auto* lever = go->AddComponent<VR_GenericLever>();
        lever->isMainGunControl = gun;
        GameObject* grip = Make(name + "Grip", go);
        grip->SetLayer(11);
        auto* sphere = grip->AddComponent<engine::SphereCollider>();
        // With the hand's 0.06 this makes a reach of 0.11 m. The levers are at least 0.2 m apart,
        // as the two ejection handles are, so a hand placed on one cannot touch its neighbour;
        // keep that distance when adding a lever.
        sphere->radius = 0.05f;
        sphere->isTrigger = true;
        auto* point = grip->AddComponent<VR_Grabable>();
        // Connects the grab point's release event to the lever's own method by name. The lever
        // learns through it that it has been let go, which the centring of the stick depends on.
        point->OnSelectExited.calls.push_back({go, "OnSelectExited", {}});
        lever->grabPoint = point;
        go->SetActive(true);
        return lever;
    }
    // The order matters: the open hand first gets three frames to make contact with the grip, and
    // then closes. It does not check the outcome, so a test that relies on the grab should look at
    // isGrabing.
    void Grab(XRNode node, const Vector3& at) {
        Hand(node).position = at;
        Step(3);
        Hand(node).grip = 1.0f;
        Step(3);
    }
    GameObject* rig = nullptr;
    VR_SimpleController *left = nullptr, *right = nullptr;
    VR_GenericLever *stick = nullptr, *throttle = nullptr, *ejectL = nullptr, *ejectR = nullptr;
    VR_Aircraft_Stick_Input* stickInput = nullptr;
};

TEST_F(VRCockpit, TheGrabbedStickFliesThePilotInputHubAndReleasedItCentres) {
    Grab(XRNode::RightHand, {0.3f, -0.45f, 0.35f});
    ASSERT_TRUE(right->isGrabing);
    EXPECT_TRUE(VR_GenericLever::mainGunControlGrabbed);
    // 4 cm right and 6 cm forward: roll right and nose down, five per metre of travel.
    Hand(XRNode::RightHand).position = {0.34f, -0.45f, 0.41f};
    Step(3);
    // The lever reports travel in metres from the point of the grab. Five per metre turns 0.04
    // into an aileron of 0.2 and the 0.06 forward into an elevator of 0.3.
    EXPECT_NEAR(stick->OutputPosition.x, 0.04f, 1e-4f);
    EXPECT_NEAR(VR_Aircraft_Stick_Input::aileron, 0.2f, 1e-3f);
    EXPECT_NEAR(VR_Aircraft_Stick_Input::elevator, 0.3f, 1e-3f);
    EXPECT_NEAR(VantoSkyra_Input::_aileronControl, 0.2f, 1e-3f);
    // The aileron reaches the hub as it is, the elevator with its sign turned.
    EXPECT_NEAR(VantoSkyra_Input::_elevatorControl, -0.3f, 1e-3f);
    // Tilted back 20 degrees as well: the angle adds a hundredth per degree.
    Hand(XRNode::RightHand).rotation = engine::Quaternion::Euler(-20, 0, 0);
    Step(3);
    // The hand is still 6 cm forward, so both parts add up: 0.3 from the travel less 20 x 0.01
    // from the tilt leaves 0.1.
    EXPECT_NEAR(VR_Aircraft_Stick_Input::elevator, 0.3f - 0.2f, 1e-3f);
    Hand(XRNode::RightHand).grip = 0.0f;
    Step(2);
    EXPECT_FALSE(VR_GenericLever::mainGunControlGrabbed);
    // The hand is still off centre after opening, so these zeros come from the release and not
    // from the hand's position.
    EXPECT_EQ(stick->OutputPosition, Vector3::zero());
    EXPECT_EQ(stick->OutputAngles, Vector3::zero());
    EXPECT_NEAR(VantoSkyra_Input::_aileronControl, 0.0f, 1e-6f);
    EXPECT_TRUE(engine::test::VectorNear(stick->grabPoint->transform()->localPosition(), Vector3::zero(), 1e-6f));
}

TEST_F(VRCockpit, TheThrottleAccumulatesWhileMovedAndHoldsWhenLetGo) {
    Grab(XRNode::LeftHand, {-0.35f, -0.4f, 0.2f});
    // One centimetre forward of where it was grabbed, and kept there. The offset works as a rate:
    // about 0.01 in each of 30 frames comes to 0.3, and the tolerance of 0.02 allows for a frame
    // or two of delay.
    Hand(XRNode::LeftHand).position = {-0.35f, -0.4f, 0.21f};
    Step(30);
    EXPECT_NEAR(VR_Aircraft_Stick_Input::thr, 0.29f, 0.02f);  // a centimetre forward: a hundredth a frame
    Hand(XRNode::LeftHand).grip = 0.0f;
    Step(30);
    // Had the throttle gone on moving after the release, another 30 frames would have brought it
    // to about 0.6.
    EXPECT_NEAR(VR_Aircraft_Stick_Input::thr, 0.3f, 0.02f);
    EXPECT_NEAR(VantoSkyra_Input::_throttleControl, VR_Aircraft_Stick_Input::thr, 1e-6f);
}

TEST_F(VRCockpit, PullingBothEjectionHandlesSendsTheEjectCommand) {
    // Both handles are grabbed before either is pulled; the pull is the later move of 15 cm
    // straight up.
    Grab(XRNode::LeftHand, {-0.1f, -0.55f, 0.45f});
    Grab(XRNode::RightHand, {0.1f, -0.55f, 0.45f});
    Hand(XRNode::LeftHand).position = {-0.1f, -0.4f, 0.45f};
    Step(3);
    EXPECT_EQ(targets->Count("EjectNow"), 0) << "one handle is not enough";
    Hand(XRNode::RightHand).position = {0.1f, -0.4f, 0.45f};
    Step(3);
    // Three frames pass with both handles up and the command may repeat, so the number is left
    // open.
    EXPECT_GE(targets->Count("EjectNow"), 1);
}

TEST_F(VRCockpit, ATouchedSwitchLightsItsOwnRenderersAndGoesDarkOnAGrabOrAfterASecond) {
    GameObject* sw = Make("GearLever", rig, false);
    sw->tag = "Cockpit_Interactive";
    // Not the layer of the hands and grips: a switch is touched, while a lever is grabbed.
    sw->SetLayer(10);
    sw->transform()->SetLocalPosition({0.0f, -0.3f, 0.5f});
    auto* box = sw->AddComponent<engine::BoxCollider>();
    box->size = {0.05f, 0.05f, 0.05f};
    box->isTrigger = true;
    auto* lever = sw->AddComponent<Interactable_Object>();
    GameObject* knob = Make("Knob", sw);
    lever->tSwitch = knob->transform();
    std::vector<engine::Material*> mats;
    for (const char* part : {"Handle", "Ball"}) {
        auto* r = Make(part, knob)->AddComponent<engine::MeshRenderer>();
        r->sharedMaterials.push_back(std::make_shared<engine::Material>());
        mats.push_back(r->material());
    }
    // Two different colours, so that putting one remembered colour back on both parts would fail.
    mats[0]->SetColor("_EmissionColor", engine::Color(1, 0, 0, 1));
    mats[1]->SetColor("_EmissionColor", engine::Color(0, 0, 1, 1));
    sw->SetActive(true);
    Hand(XRNode::RightHand).position = {0.0f, -0.3f, 0.5f};
    Step(3);
    // An assertion, since the rest of the test makes no sense if the contact was not found.
    ASSERT_EQ(right->interactable_Object.get(), lever);
    for (engine::Material* m : mats) {
        EXPECT_EQ(m->GetColor("_EmissionColor"), VR_SimpleController::kHighlight);
        EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
    }
    // The trigger clicks it.
    Hand(XRNode::RightHand).trigger = 1.0f;
    // One frame with the trigger down is one click, which takes the switch to mode 1.
    Step();
    Hand(XRNode::RightHand).trigger = 0.0f;
    EXPECT_EQ(lever->selected_mode, 1);
    // After about a second of steady contact it goes dark, each part back in its own colour; the next contact
    // lights it again.
    int frames = 0;
    // The limit of 120 ends the loop if the light stays on. The switch had already been lit for up
    // to four frames when the count begins, which the tolerance of 0.1 s below takes in at sixty
    // frames a second.
    while (right->interactable_Object && frames < 120) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 1.0f, 0.1f);
    EXPECT_EQ(mats[0]->GetColor("_EmissionColor"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(mats[1]->GetColor("_EmissionColor"), engine::Color(0, 0, 1, 1));
    // The hand has not moved, so it is the lasting contact that lights the switch again.
    Step(3);
    EXPECT_EQ(mats[1]->GetColor("_EmissionColor"), VR_SimpleController::kHighlight);
    // A grab while it is lit puts it out.
    Grab(XRNode::RightHand, {0.3f, -0.45f, 0.35f});
    // Fewer than a dozen frames have gone by since it was lit again, so the one-second limit
    // cannot be what put it out.
    Step(2);
    EXPECT_EQ(mats[0]->GetColor("_EmissionColor"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(mats[1]->GetColor("_EmissionColor"), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(right->interactable_Object.get(), nullptr);
    // A switch named "disabled" never lights.
    Hand(XRNode::RightHand).grip = 0.0f;
    Step(2);
    // Renamed while the world is running, with the hand elsewhere, so the name has to be looked at
    // when the next contact comes. Five frames are given, where three were enough to light it
    // before.
    sw->name = "disabled";
    Hand(XRNode::RightHand).position = {0.0f, -0.3f, 0.5f};
    Step(5);
    EXPECT_EQ(right->interactable_Object.get(), nullptr);
}

TEST_F(VRCockpit, TheTimelinesXRFramesFlyTheStick) {
    // The later entries name only what changes: the second the grip, the third the position.
    // Tracking and grip have to stay as they were, or the hand would drop the stick before moving.
    // The 0.2 s before the grip closes gives the hand time to make contact.
    const auto doc = nlohmann::json::parse(R"({"frames": [
        {"time": 0, "xr": {"RightHand": {"tracked": true, "position": [0.3, -0.45, 0.35]}}},
        {"time": 0.2, "xr": {"RightHand": {"grip": 1}}},
        {"time": 0.4, "xr": {"RightHand": {"position": [0.26, -0.45, 0.35]}}}]})");
    std::string error;
    auto timeline = engine::InputTimeline::Parse(doc, &error);
    ASSERT_NE(timeline, nullptr) << error;
    input->AddSource(std::move(timeline));
    // Ends 0.2 s after the last entry. From 0.30 to 0.26 is -0.04 m, times five gives the -0.2
    // expected.
    Step(static_cast<int>(0.6f / kFrame));
    EXPECT_TRUE(right->isGrabing);
    EXPECT_NEAR(VantoSkyra_Input::_aileronControl, -0.2f, 1e-3f) << "4 cm left: roll left";
}

TEST_F(VR, TheHeadsetsPoseReachesThePilotsHead) {
    GameObject* head = Make("Head", nullptr, false);
    // The pose is set straight on the head's transform; no tracked device is involved.
    head->transform()->SetLocalEulerAngles({10, 30, 0});
    head->AddComponent<PlayerPilotHead_VR>();
    head->SetActive(true);
    // Cleared after the head is active, so the angles found below must have been written during
    // the steps that follow.
    PlayerPilotHeadAnimator::input_localEuler = Vector3::zero();
    Step(static_cast<int>(0.15f / kFrame));
    EXPECT_TRUE(engine::test::VectorNear(PlayerPilotHeadAnimator::input_localEuler, {10, 30, 0}, 1e-3f));
}

}  // namespace
}  // namespace sortie
