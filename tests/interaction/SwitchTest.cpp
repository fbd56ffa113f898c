/*
 * Checks cockpit switches from click to effect: the order of positions, the lever pose, the
 * messages to controllers, the click sound and the text on the status line. A click changes
 * selected_mode, poses the lever, notifies the switch's own object and sends
 * InteractableObjectUpdate down the controller's object tree. UpdateRender and the spring-back
 * change the position without telling the controller. Two listener components record what arrives,
 * so cases can also prove that a message was not sent. Each case configures its switches first and
 * then calls Step once to let them start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "engine/ui/Graphic.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/Interactable_UI_Object.h"
#include "game/interaction/StatTextManager.h"
#include "tests/support/EngineTest.h"

namespace sortie {

// A system wired to a controller object: acts only on its own switches, found by the switch object's name.
class SwitchListener : public engine::Component {
public:
    // References rather than raw pointers, so an entry whose switch has been destroyed tests as
    // empty and is passed over.
    std::vector<engine::Ref<Interactable_Object>> own;
    std::vector<std::string> heard;  // "name=mode" of every switch it acted on
    // Counts messages that matched no entry in own, which tells a message meant for another switch
    // from no message at all.
    int ignored = 0;

    // Matches by object name, so two switches with the same name on one controller could not be
    // told apart. The mode is read from the matching entry while the message is being handled,
    // which shows that the switch has already moved when it tells its controller.
    void InteractableObjectUpdate(engine::GameObject* sw) {
        for (const auto& s : own) {
            if (s && s->gameObject()->name == sw->name) {
                heard.push_back(sw->name + "=" + std::to_string(s->selected_mode));
                return;
            }
        }
        ++ignored;
    }
};

// Counts the switch's own pose notices.
class PoseListener : public engine::Component {
public:
    int poses = 0;
    // Takes no argument because the notice concerns the object the listener sits on.
    void InteractableObjectUpdateLocal() { ++poses; }
};

}  // namespace sortie

using sortie::SwitchListener;
// Messages are sent by method name, so both listeners are reached only through these
// registrations.
SORTIE_REGISTER(SwitchListener) {
    c.Method("InteractableObjectUpdate", &SwitchListener::InteractableObjectUpdate);
}
using sortie::PoseListener;
SORTIE_REGISTER(PoseListener) {
    c.Method("InteractableObjectUpdateLocal", &PoseListener::InteractableObjectUpdateLocal);
}

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

class Switches : public engine::test::EngineTest {
protected:
    void SetUp() override {
        controller = Make("ElectricalSystem");
        // The listener sits below the controller object: the message goes down the whole tree.
        listener = Make("Battery", controller)->AddComponent<SwitchListener>();
        GameObject* line = Make("StatusLine");
        // Switches get no reference to this component, yet their clicks must end up writing to it.
        status = line->AddComponent<StatTextManager>();
        status->textStatText = line->AddComponent<engine::Text>();
    }

    Interactable_Object* MakeSwitch(const std::string& name, int modes, bool reverse) {
        GameObject* go = Make(name);
        // The source is in place before the switch component is added. The switch is not given it,
        // although cases read it back through sw->audioSource.
        go->AddComponent<engine::AudioSource>()->clip = engine::AudioClip::Create("click", 0.2f);
        auto* sw = go->AddComponent<Interactable_Object>();
        sw->mode_count = modes;
        sw->allowReverse = reverse;
        sw->connectController = controller;
        sw->tSwitch = Make("Lever", go)->transform();
        // Returned before its first step, so a case can still set poses, texts or a lock that must
        // be there when the switch starts.
        return sw;
    }

    GameObject* controller = nullptr;
    SwitchListener* listener = nullptr;
    StatTextManager* status = nullptr;
};

// Without reverse the position wraps after the last one. With reverse the direction turns on
// arrival at either end: pingpong2 goes 1, 0, 1 and already holds step -1 while it rests at 1. If
// it turned only on the next click, the step would still be 1. A switch with a single position
// stays at 0 and keeps its step.
TEST_F(Switches, ClicksStepThroughThePositions) {
    struct Case {
        const char* name;
        int modes;
        bool reverse;
        int setMode;  // a position a controller set before the clicks, or -1
        std::vector<int> expected;
        int finalStep;
    };
    const std::vector<Case> cases = {
        {"wrap3", 3, false, -1, {1, 2, 0, 1}, 1},  {"pingpong3", 3, true, -1, {1, 2, 1, 0, 1}, 1},
        {"pingpong2", 2, true, -1, {1, 0, 1}, -1}, {"pingpong3set", 3, true, 2, {1}, -1},
        {"wrap1", 1, false, -1, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Interactable_Object* sw = MakeSwitch(c.name, c.modes, c.reverse);
        Step();
        // Comes after the first step, as a controller would do it at run time. From the last
        // position, 2, the next click has to go back to 1 and not past the end.
        if (c.setMode >= 0) sw->UpdateRender(c.setMode);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            sw->ActionClick();
            got.push_back(sw->selected_mode);
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(sw->step, c.finalStep);
    }
}

TEST_F(Switches, AClickPosesTheLeverTellsTheControllerPlaysAndWritesTheStatusLine) {
    Interactable_Object* sw = MakeSwitch("BatterySwitch", 2, false);
    // The pose and text lists are indexed by position: entry 0 describes the state at start, entry
    // 1 the state after the first click.
    sw->localAngleReferences = {Vector3(0, 0, 0), Vector3(30, 0, 0)};
    sw->localPositionReferences = {Vector3(0, 0, 0), Vector3(0, 0.01f, 0)};
    sw->showMessageOnSlectedMode = {"Battery OFF", "Battery ON"};
    auto* poses = sw->gameObject()->AddComponent<PoseListener>();
    listener->own = {sw};
    // Starting poses the lever once but sends nothing to the controller and writes no text;
    // otherwise all switches would announce themselves when a cockpit loads.
    Step();
    // Start shows the initial position, with the local notice only.
    EXPECT_EQ(poses->poses, 1);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_FALSE(status->textStatText->enabled());

    sw->ActionClick();
    EXPECT_EQ(listener->heard, std::vector<std::string>{"BatterySwitch=1"});
    EXPECT_TRUE(engine::test::VectorNear(sw->tSwitch->localPosition(), Vector3(0, 0.01f, 0), 1e-5f));
    EXPECT_NEAR(sw->tSwitch->localEulerAngles().x, 30.0f, 1e-3f);
    EXPECT_EQ(poses->poses, 2);
    EXPECT_EQ(sw->audioSource->activeOneShots(), 1);
    EXPECT_TRUE(status->textStatText->enabled());
    EXPECT_EQ(status->textStatText->text, "Battery ON");

    // Clicks overlap their sounds.
    sw->ActionClick();
    // No time has passed since the first click, so its 0.2 s sound is still active. The second one
    // is added and does not cut it off.
    EXPECT_EQ(sw->audioSource->activeOneShots(), 2);
    EXPECT_EQ(status->textStatText->text, "Battery OFF");
    EXPECT_EQ(listener->heard.back(), "BatterySwitch=0");
}

TEST_F(Switches, WhatASwitchWithoutSomethingDoes) {
    // Locked: no move, sound, message or text.
    Interactable_Object* locked = MakeSwitch("GearLever", 2, false);
    locked->showMessageOnSlectedMode = {"Gear DOWN", "Gear UP"};
    // A locked switch ignores the click completely, so everything checked for it below must still
    // be as it was at start.
    locked->act = false;
    listener->own = {locked};
    // No controller, a text entry only for mode 0, no lever poses.
    Interactable_Object* loose = MakeSwitch("Loose", 3, false);
    loose->connectController = {};
    // The list is shorter than mode_count. Position 1 has no entry, so the click must write
    // nothing and must not read past the end.
    loose->showMessageOnSlectedMode = {"Loose zero"};
    const Vector3 leverAt = loose->tSwitch->localPosition();
    Step();

    locked->ActionClick();
    EXPECT_EQ(locked->selected_mode, 0);
    EXPECT_EQ(locked->audioSource->activeOneShots(), 0);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_FALSE(status->textStatText->enabled());

    loose->ActionClick();
    EXPECT_EQ(loose->selected_mode, 1);
    EXPECT_EQ(loose->audioSource->activeOneShots(), 1);
    // A message from "Loose" would have been counted here, as the listener owns only the locked
    // switch. Zero therefore means that nothing was sent.
    EXPECT_EQ(listener->ignored, 0);
    EXPECT_FALSE(status->textStatText->enabled());
    // With no pose lists the lever must not move at all, hence the tolerance of zero.
    EXPECT_TRUE(engine::test::VectorNear(loose->tSwitch->localPosition(), leverAt, 0.0f));
}

// Lets a controller set a position without its own message coming back to it. The local pose
// notice is still sent, once at start and once for this call, which makes two.
TEST_F(Switches, UpdateRenderMovesTheLeverAndTellsNobody) {
    Interactable_Object* sw = MakeSwitch("CanopySwitch", 3, true);
    sw->localAngleReferences = {Vector3(0, 0, 0), Vector3(0, 20, 0), Vector3(0, 40, 0)};
    sw->showMessageOnSlectedMode = {"Canopy CLOSED", "Canopy HOLD", "Canopy OPEN"};
    auto* poses = sw->gameObject()->AddComponent<PoseListener>();
    listener->own = {sw};
    Step();
    sw->UpdateRender(2);
    EXPECT_EQ(sw->selected_mode, 2);
    EXPECT_NEAR(sw->tSwitch->localEulerAngles().y, 40.0f, 1e-3f);
    EXPECT_EQ(poses->poses, 2);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(listener->ignored, 0);
    EXPECT_EQ(sw->audioSource->activeOneShots(), 0);
    EXPECT_FALSE(status->textStatText->enabled());
}

TEST_F(Switches, SpringBackReturnsOnceWithoutTellingTheController) {
    Interactable_Object* sw = MakeSwitch("StartSwitch", 2, false);
    sw->autoReturnTimer = 1.0f;
    sw->autoReturnMode = 0;
    listener->own = {sw};
    Step();
    sw->ActionClick();
    // The click itself goes to position 1 and tells the controller; only the later return is
    // silent.
    EXPECT_EQ(sw->selected_mode, 1);
    EXPECT_EQ(listener->heard, std::vector<std::string>{"StartSwitch=1"});
    Step(5, 0.1f);
    // A second click while the return is pending: the return time stays 1 s after the first click.
    sw->ActionClick();
    EXPECT_EQ(sw->selected_mode, 0);
    // Two clicks at 0.5 s bring the switch back to 1, so the return still has something to undo.
    // The steps then reach 0.9 s, where it holds, and 1.1 s, where it has returned. A restarted
    // timer would not fire before 1.5 s.
    sw->ActionClick();
    EXPECT_EQ(sw->selected_mode, 1);
    Step(4, 0.1f);
    EXPECT_EQ(sw->selected_mode, 1);
    Step(2, 0.1f);
    EXPECT_EQ(sw->selected_mode, 0);
    // Three clicks gave three messages; the spring-back added none.
    EXPECT_EQ(listener->heard.size(), 3u);
    // The return is a single call. If it repeated, it would pull the lever back again after a
    // later click.
    EXPECT_FALSE(sw->IsInvoking("Reset"));
}

// Both listeners sit under one controller and get all three messages. The pump click is the one
// that the light listener ignores, and the two light clicks are those that the pump listener
// ignores.
TEST_F(Switches, ASharedControllerSeesEveryClickAndEachHandlerActsOnItsOwn) {
    Interactable_Object* mine = MakeSwitch("LightSwitch", 3, false);
    Interactable_Object* other = MakeSwitch("PumpSwitch", 2, false);
    auto* second = Make("Pumps", controller)->AddComponent<SwitchListener>();
    listener->own = {mine};
    second->own = {other};
    Step();
    other->ActionClick();
    mine->ActionClick();
    mine->ActionClick();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"LightSwitch=1", "LightSwitch=2"}));
    EXPECT_EQ(listener->ignored, 1);
    EXPECT_EQ(second->heard, std::vector<std::string>{"PumpSwitch=1"});
    EXPECT_EQ(second->ignored, 2);
}

TEST_F(Switches, ALabelClickReachesItsSwitchAndAMessageClickDoesTheSame) {
    Interactable_Object* sw = MakeSwitch("HookHandle", 2, false);
    listener->own = {sw};
    auto* label = Make("Label")->AddComponent<Interactable_UI_Object>();
    label->target_Interactable = sw->gameObject();
    Step();
    label->OnClick();
    EXPECT_EQ(sw->selected_mode, 1);
    // The click handler can also be reached by name, so other objects can work the switch without
    // knowing its type.
    sw->gameObject()->BroadcastMessage("ActionClick");
    EXPECT_EQ(sw->selected_mode, 0);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"HookHandle=1", "HookHandle=0"}));
    // A label without a target does nothing.
    label->target_Interactable = {};
    // The position stays at 0 from the click before, which shows that the label kept no hold on
    // its former switch.
    label->OnClick();
    EXPECT_EQ(sw->selected_mode, 0);
}

}  // namespace
}  // namespace sortie
