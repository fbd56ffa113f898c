/*
 * Drives the UI, camera-fit, audio and blinking components through a small simulated scene: a test
 * builds objects with Make, wires component fields by hand, advances time with Step and reads back
 * the resulting state. Much of the checking rests on when an effect appears, either straight after
 * a call or after a given amount of stepped time. Messages sent by name are observed through the
 * journal and the log. Some flags, such as NaviText::isActive and MainUICanvasController::_isVR,
 * are static and outlive a test, so the tests that change them set them back at the end.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Register.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Widgets.h"
#include "game/foundation/AutoFadeInAudio.h"
#include "game/foundation/ButtonClickSound.h"
#include "game/foundation/HideUIControl.h"
#include "game/foundation/ObjectBlinking.h"
#include "game/foundation/OrthoCameraFit.h"
#include "game/foundation/RandomImageSwitcher.h"
#include "game/foundation/ScrollViewToMiddle.h"
#include "game/foundation/ShowHideCanvas.h"
#include "game/foundation/SimpleClickSound.h"
#include "game/foundation/TabSystemWithSprites.h"
#include "game/foundation/TextBlinking.h"
#include "game/foundation/UISliderAutoReturn.h"
#include "game/foundation/UISliderLock.h"
#include "game/foundation/UITestPointerOver.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/NaviText.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::PointerEventData;
using engine::Slider;
using engine::test::Journal;
using engine::test::VectorNear;

// The camera pan that hears the pointer tracker.
class PointerListener : public engine::Component {
public:
    // The id goes into the journal text so that a test can tell which finger a message was about;
    // the journal adds the object's name in front, giving entries such as "Pan.Pt_Down(5)".
    void Down(PointerEventData e) { Journal::Note(this, "Pt_Down(" + std::to_string(e.pointerId) + ")"); }
    void Up(PointerEventData e) { Journal::Note(this, "Pt_Up(" + std::to_string(e.pointerId) + ")"); }
};

// The journal, log, world, Make and Step used in the tests come from the EngineTest base; this
// fixture adds just the slider helper.
class UIWidgetsTest : public engine::test::EngineTest {
protected:
    // The slider gets an object of its own, so a test attaches the component under test through
    // gameObject(). The starting value is set before that component exists and so cannot be taken
    // for a change it must undo.
    Slider* MakeSlider(float value) {
        auto* s = Make("Slider")->AddComponent<Slider>();
        s->SetValue(value);
        return s;
    }
};

// The receiver is a separate object, so the journal entries show that events are forwarded and not
// merely counted on the panel.
TEST_F(UIWidgetsTest, PointerTrackerCountsUpToTwoFingers) {
    GameObject* panel = Make("Panel");
    auto* tracker = panel->AddComponent<UITestPointerOver>();
    tracker->eventReceiver = Make("Pan");
    tracker->eventReceiver->AddComponent<PointerListener>();
    PointerEventData e;
    tracker->OnPointerEnter(e);
    EXPECT_TRUE(tracker->isOver);
    // Three presses against a limit of two: the count goes 1, 2, 2, while the active index still
    // moves on to the latest id, 6. The press of finger 5 must be forwarded as well.
    for (int id : {4, 5, 6}) {
        e.pointerId = id;
        tracker->OnPointerDown(e);
    }
    EXPECT_EQ(tracker->fingerCount, 2);
    EXPECT_EQ(tracker->activeTouchIndex, 6);
    // The event still carries id 6 from the loop above, so three releases report the same finger.
    // The count goes 2, 1, 0 and then stays at 0 instead of turning negative, yet the third
    // release is still forwarded.
    for (int i = 0; i < 3; ++i)
        tracker->OnPointerUp(e);
    EXPECT_EQ(tracker->fingerCount, 0);
    tracker->OnPointerExit(e);
    EXPECT_FALSE(tracker->isOver);
    EXPECT_EQ(journal.Count("Pan.Pt_Down(5)"), 1);
    EXPECT_EQ(journal.Count("Pan.Pt_Up(6)"), 3);
}

// The lock has two states. While no finger is down, its own sliderValue wins and the slider is
// pulled back to it; while a finger is down, the slider wins and sliderValue copies it.
TEST_F(UIWidgetsTest, LockedSliderUndoesChangesButKeepsSetValues) {
    Slider* throttle = MakeSlider(0.4f);
    auto* lock = throttle->gameObject()->AddComponent<UISliderLock>();
    lock->targetSlider = throttle;
    lock->sliderValue = 0.4f;
    Step(1, 0.05f);

    throttle->SetValue(0.9f);  // moved by something else
    // Three frames of 0.05 s give the lock 0.15 s to notice the change and put 0.4 back.
    Step(3, 0.05f);
    EXPECT_FLOAT_EQ(throttle->value(), 0.4f);

    // Setting through the lock changes the held value itself, so 0.75 survives the same three
    // frames that wiped out 0.9. The log text is matched literally, asterisks and double space
    // included.
    lock->SetSliderValue(0.75f);
    EXPECT_TRUE(log.Contains("AUTO SET THROTTLE  ******************************************* 0.75"));
    Step(3, 0.05f);
    EXPECT_FLOAT_EQ(throttle->value(), 0.75f);

    // Under the finger the slider moves and the lock follows it.
    PointerEventData e;
    lock->OnPointerDown(e);
    throttle->SetValue(0.2f);
    Step(3, 0.05f);
    EXPECT_FLOAT_EQ(lock->sliderValue, 0.2f);
    lock->OnPointerUp(e);
    // The value held after release is the one the finger left, 0.2, and not the earlier 0.75; the
    // jump to 1.0 is undone to that.
    throttle->SetValue(1.0f);
    Step(3, 0.05f);
    EXPECT_FLOAT_EQ(throttle->value(), 0.2f);
}

TEST_F(UIWidgetsTest, AutoReturnSpringsBackWhenReleased) {
    Slider* rudder = MakeSlider(0.5f);
    auto* spring = rudder->gameObject()->AddComponent<UISliderAutoReturn>();
    spring->targetSlider = rudder;
    spring->returnValue = 0.5f;
    PointerEventData e;
    spring->OnPointerDown(e);
    rudder->SetValue(0.9f);
    // Half a second passes with the finger down and 0.9 stays, so the return waits for the release
    // however long the hold lasts.
    Step(10, 0.05f);
    EXPECT_FLOAT_EQ(rudder->value(), 0.9f);
    spring->OnPointerUp(e);
    Step(3, 0.05f);
    EXPECT_FLOAT_EQ(rudder->value(), 0.5f);
    // Disabling returns it; the check keeps running.
    rudder->SetValue(0.1f);
    // No Step follows before the check, so the return has to happen inside SetEnabled itself and
    // not on a later frame.
    spring->SetEnabled(false);
    EXPECT_FLOAT_EQ(rudder->value(), 0.5f);
    rudder->SetValue(0.1f);
    // The component is still disabled here, so this return comes from the check that goes on
    // running over time.
    Step(3, 0.05f);
    EXPECT_FLOAT_EQ(rudder->value(), 0.5f);
}

TEST_F(UIWidgetsTest, OrthoFitFramesTheRenderers) {
    GameObject* camObject = Make("PopupCam");
    // The depth of -20 must survive both fits: fitting moves the camera in x and y and leaves z
    // alone, although the empty object lies at z 5.
    camObject->transform()->SetPosition({0, 0, -20});
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->SetAspect(2.0f);
    auto* fit = camObject->AddComponent<OrthoCameraFit>();
    fit->cam = cam;

    // No renderer: centred on the object, size 0.
    GameObject* empty = Make("Empty");
    empty->transform()->SetPosition({3, 4, 5});
    fit->FitToObject(empty);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 0.0f);
    EXPECT_TRUE(VectorNear(camObject->transform()->position(), {3, 4, -20}, 1e-4f));

    // Two boxes: 2 x 1 and 2 x 1, side by side from x -1 to 5; the width over the aspect wins.
    GameObject* model = Make("Model");
    auto* a = Make("A", model)->AddComponent<engine::MeshRenderer>();
    a->boundsSize = {2, 1, 1};
    auto* b = Make("B", model)->AddComponent<engine::MeshRenderer>();
    // Box A spans x -1 to 1 and box B spans 3 to 5, so the joint bounds are 6 wide and 1 high with
    // their centre at x 2, which is where the camera must end up.
    b->transform()->SetPosition({4, 0, 0});
    b->boundsSize = {2, 1, 1};
    fit->FitToObject(model);
    // The width needs 6 / 2 = 3 units of view height, more than the model's own height of 1. Half
    // of 3 with a 10 percent margin gives 1.65.
    EXPECT_NEAR(cam->orthographicSize, 6.0f / 2.0f * 0.5f * 1.1f, 1e-4f);
    EXPECT_TRUE(VectorNear(camObject->transform()->position(), {2, 0, -20}, 1e-4f));
}

// Panels and buttons are paired by index: button i shows panel i, and the picture of button i
// tells whether that panel is the open one.
TEST_F(UIWidgetsTest, TabsShowOnePanelAndItsButtonPicture) {
    GameObject* tabs = Make("Tabs");
    auto* system = tabs->AddComponent<TabSystemWithSprites>();
    system->activeSprite = "tab_on";
    system->inactiveSprite = "tab_off";
    for (int i = 0; i < 3; ++i) {
        system->tabPanels.emplace_back(Make("Panel" + std::to_string(i), tabs));
        GameObject* b = Make("Button" + std::to_string(i), tabs);
        b->AddComponent<engine::Image>();
        system->tabButtons.emplace_back(b->AddComponent<engine::Button>());
    }
    // Reads each panel's own active flag, so the result does not depend on the state of the parent
    // object.
    auto shown = [&] {
        std::vector<bool> out;
        for (const auto& p : system->tabPanels)
            out.push_back(p->activeSelf());
        return out;
    };
    auto sprite = [&](int i) {
        return system->tabButtons[static_cast<std::size_t>(i)]->GetComponent<engine::Image>()->sprite;
    };
    // Tab 0 is open after the first frame without a press.
    Step();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(sprite(0), "tab_on");
    system->tabButtons[2]->Press();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(sprite(0), "tab_off");
    EXPECT_EQ(sprite(2), "tab_on");
    system->SwitchTab(2);  // the shown one stays shown
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    system->SwitchTab(7);  // no such tab: all off
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

// Covers the canvas on its own first, then a hider that has the same canvas in its list, so the
// group's alpha shows whether the hider reaches it.
TEST_F(UIWidgetsTest, CanvasHidingAndTheUIHider) {
    GameObject* hud = Make("Hud");
    auto* group = hud->AddComponent<engine::CanvasGroup>();
    auto* canvas = hud->AddComponent<ShowHideCanvas>();
    canvas->canvasGroup = group;
    canvas->_interactable = false;
    canvas->HideCanvas();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(NaviText::isActive);
    canvas->ShowCanvas();
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // ShowCanvas makes the group interactable even though _interactable was set to false above.
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(NaviText::isActive);

    GameObject* hider = Make("Hider");
    auto* control = hider->AddComponent<HideUIControl>();
    // The objects start in the opposite state to the one expected later where that matters: the
    // controls are created inactive, so finding them active after one frame proves that the
    // start-up code showed them.
    control->targetUIObject = Make("Controls", nullptr, false);
    control->buttonShowUI = Make("Show", nullptr, false);
    control->buttonHideUI = Make("Hide");
    control->panelSubscription = Make("Subscribe", nullptr, false);
    control->canvases.emplace_back(canvas);
    Step();
    EXPECT_TRUE(control->targetUIObject->activeSelf());  // shown at start
    control->HideUI();
    EXPECT_FALSE(control->targetUIObject->activeSelf());
    EXPECT_FALSE(control->buttonHideUI->activeSelf());
    EXPECT_TRUE(control->buttonShowUI->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // The handler is looked up by its string name, so renaming it on the component without
    // changing its registration breaks this call at run time and not at compile time.
    hider->BroadcastMessage("MsgBoxYesButton_clicked", {}, engine::SendMessageOptions::RequireReceiver);
    EXPECT_TRUE(control->panelSubscription->activeSelf());
    // The flag is static and hiding clears it; set back to true here so that later tests do not
    // inherit a hidden state.
    NaviText::isActive = true;
}

// The blinking component sits on a different object from the one it switches on and off, so hiding
// the warning does not deactivate the blinker.
TEST_F(UIWidgetsTest, ObjectBlinkerAlternatesWhileEnabled) {
    GameObject* warning = Make("Warning");
    auto* blink = Make("Blinker")->AddComponent<ObjectBlinking>();
    blink->go = warning;
    Step(1, 0.26f);
    EXPECT_TRUE(warning->activeSelf());
    Step(1, 0.25f);
    EXPECT_FALSE(warning->activeSelf());
    blink->SetEnabled(false);
    Step(4, 0.25f);
    EXPECT_FALSE(warning->activeSelf());
}

TEST_F(UIWidgetsTest, TextBlinkerFlashesRedEvenWhenDisabled) {
    auto* label = Make("Label")->AddComponent<engine::Text>();
    auto* blink = label->gameObject()->AddComponent<TextBlinking>();
    blink->text = label;
    // A very short first frame lets the component start, so the quarter-second steps that follow
    // each land on one colour change: red, fully transparent, red.
    Step(1, 0.01f);  // started
    Step(1, 0.25f);
    EXPECT_EQ(label->color, engine::Color(1, 0, 0, 1));
    Step(1, 0.25f);
    EXPECT_EQ(label->color, engine::Color(0, 0, 0, 0));
    // Not tied to enabling.
    blink->SetEnabled(false);
    Step(1, 0.25f);
    EXPECT_EQ(label->color, engine::Color(1, 0, 0, 1));
}

TEST_F(UIWidgetsTest, FadeInRisesOverItsDuration) {
    // Created inactive so that the clip, loop flag and duration are in place before the first
    // activation, which is what starts the fade.
    GameObject* music = Make("Music", nullptr, false);
    auto* source = music->AddComponent<engine::AudioSource>();
    // With play-on-awake off, the source can be playing after activation only because the fade
    // component started it.
    source->playOnAwake = false;
    source->clip = std::make_shared<engine::AudioClip>();
    source->loop = true;
    auto* fade = music->AddComponent<AutoFadeInAudio>();
    fade->fadeDuration = 2.0f;
    music->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
    // 25 frames of 0.02 s are 0.5 s, a quarter of the 2 s fade, hence a volume of 0.25; the
    // tolerance absorbs rounding from the summed frames.
    Step(25, 0.02f);
    EXPECT_NEAR(source->volume, 0.25f, 1e-3f);
    // Brings the total to 2.5 s, past the end of the fade: the volume stops at 1 and the fading
    // flag clears.
    Step(100, 0.02f);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
    EXPECT_FALSE(fade->isFading);
    // Each enable starts from silence again.
    music->SetActive(false);
    music->SetActive(true);
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
    EXPECT_TRUE(fade->isFading);
}

TEST_F(UIWidgetsTest, ClicksReachTheClickSoundAbove) {
    GameObject* menu = Make("Menu");
    auto* source = menu->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    auto* sound = menu->AddComponent<ButtonClickSound>();
    sound->_audioSource = source;
    sound->clickSound = std::make_shared<engine::AudioClip>();
    GameObject* b = Make("Play", menu);
    auto* button = b->AddComponent<engine::Button>();
    // The click component sits on the button while the sound handler and audio source sit on its
    // parent, so the request has to travel up the hierarchy.
    b->AddComponent<SimpleClickSound>();
    Step();
    button->Press();
    EXPECT_EQ(source->clip, sound->clickSound);
    EXPECT_TRUE(source->isPlaying());

    // A toggle without a sound handler above: the missing receiver is reported.
    GameObject* lone = Make("Lone");
    auto* toggle = lone->AddComponent<engine::Toggle>();
    lone->AddComponent<SimpleClickSound>();
    Step();
    toggle->SetIsOn(false);
    // Exactly one error may mention PlaySound; the log dump is printed if the count differs.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "PlaySound"), 1) << log.Dump();
}

TEST_F(UIWidgetsTest, RandomPictureComesFromTheSet) {
    // A fixed seed makes the 30 draws the same on each run, so the check that all three pictures
    // turn up cannot fail by chance.
    engine::Random::InitState(7);
    GameObject* splash = Make("Splash", nullptr, false);
    auto* image = splash->AddComponent<engine::Image>();
    auto* random = splash->AddComponent<RandomImageSwitcher>();
    random->targetImage = image;
    random->possibleSprites = {"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        // The picture is read straight after activation with no frame in between, so the choice
        // must be made on enable.
        splash->SetActive(true);
        seen.insert(image->sprite);
        splash->SetActive(false);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
    // With nothing to choose from, the image keeps the sprite it already had.
    random->possibleSprites.clear();
    image->sprite = "kept";
    splash->SetActive(true);
    EXPECT_EQ(image->sprite, "kept");
}

TEST_F(UIWidgetsTest, ScrollViewNudgesItsLayout) {
    for (bool vr : {false, true}) {
        SCOPED_TRACE(vr ? "VR" : "mobile");
        MainUICanvasController::_isVR = vr;
        GameObject* list = Make("List", nullptr, false);
        auto* layout = list->AddComponent<engine::HorizontalLayoutGroup>();
        // Starts disabled so that finding it enabled later can only be the nudge's doing.
        layout->SetEnabled(false);
        list->AddComponent<ScrollViewToMiddle>()->horizontalLayoutGroup = layout;
        list->SetActive(true);
        Step(1, 0.12f);
        EXPECT_TRUE(layout->enabled());
        // At 0.22 s in total the two modes part: on mobile the layout stays enabled, in VR it has
        // been switched off again.
        Step(1, 0.1f);
        EXPECT_EQ(layout->enabled(), !vr);  // VR keeps flipping
        // Removes this list before the next pass changes the static mode, so a leftover component
        // does not run under the wrong setting.
        world.DestroyImmediate(list);
    }
    MainUICanvasController::_isVR = false;
}

}  // namespace
}  // namespace sortie

using sortie::PointerListener;
// Binds the string names to the methods, whose C++ names differ. The strings must match the
// messages the pointer tracker sends, or the receiver hears nothing. It stands outside the
// namespaces, which is why the using line above is needed.
SORTIE_REGISTER(PointerListener) {
    c.Method("Pt_Down", &PointerListener::Down);
    c.Method("Pt_Up", &PointerListener::Up);
}
