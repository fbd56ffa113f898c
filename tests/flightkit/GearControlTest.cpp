/*
 * Checks the landing gear control on a hand-built aircraft: its start-up wiring, a full raise and
 * lower, refused movements and the automatic gear-up at high speed. The fixture links lever, touch
 * panel, actuator, wheels, lights and sounds before its first frame, so the control finds them in
 * place. A test then sets the indicated airspeed or the ground flag, clicks the lever and lets the
 * game clock run. The click sets the actuator's target, a small driver component moves the
 * actuator frame by frame, and the control reacts to the state it reaches. Results are read from
 * the lever, the lights, the status line and a journal of messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/flightkit/Computer.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/SkyralisWheels.h"
#include "game/flightkit/VantoSkyra_GearControl.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/StatTextManager.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Color;
using engine::GameObject;
using engine::test::Journal;
using State = SkyralisActuator::ActuatorState;

// Moves the gear actuator every frame, as the kit root does.
class ActuatorDriver : public engine::Component {
public:
    SkyralisActuator* actuator = nullptr;
    // Without this call the actuator would keep its level, because nothing else in this fixture
    // computes it. The pointer must be set before the first frame.
    void Update() override { actuator->Compute(engine::Time::deltaTime()); }
};

// Stands in for the per-aircraft gear indicators.
class GearIndicatorProbe : public engine::Component {
public:
    // The journal files the note under the object's name, so the tests count it as
    // "Indicator.LandingGearStatusUpdate".
    void LandingGearStatusUpdate() { Journal::Note(this, "LandingGearStatusUpdate"); }
};

// Exact float comparison is enough here: the expected colours are plain constants such as 0.75,
// not results of arithmetic.
bool Same(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A kit aircraft as far as its gear is concerned: controller base with air data, wheels with a collider, the gear
// actuator (down, 5 s of travel), the gear control with its lever, lights and sounds, the touch panel and the
// status line.
class GearControlTest : public engine::test::EngineTest {
protected:
    // The touch panel and its manager come first and the gear control near the end, with the
    // wiring done before the closing Step, since the control registers with the panel when it
    // starts. The wheels get their torque and collider before Initialize for the same reason.
    void SetUp() override {
        GameObject* panelGo = Make("TouchPanel");
        panel = panelGo->AddComponent<AdvancedTouchControlController>();
        panel->buttonGear = Make("ButtonGear", panelGo);
        panel->buttonWheelBrake = Make("ButtonWheelBrake", panelGo);
        panel->imgGear = Make("ImageGear", panelGo)->AddComponent<engine::Image>();
        Make("TouchManager")->AddComponent<BasicTouchControlManager>()->advTouchControl = panel;
        status = Make("Status")->AddComponent<StatTextManager>();
        status->textStatText = Make("StatusText", status->gameObject())->AddComponent<engine::Text>();

        GameObject* jet = Make("Jet");
        auto* body = jet->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        controller = jet->AddComponent<Controller>();
        controller->m_rigidbody = body;
        computer = Make("Computer", jet)->AddComponent<Computer>();
        controller->m_flcs = computer;
        wheels = Make("Wheels", jet)->AddComponent<SkyralisWheels>();
        wheelCollider = Make("MainWheel", wheels->gameObject())->AddComponent<engine::WheelCollider>();
        wheels->aircraft = body;
        wheels->controller = controller;
        wheels->brakeTorque = 2000.0f;
        wheels->Initialize();
        controller->m_wheels = wheels;

        GameObject* gearGo = Make("Gear", jet);
        actuator = gearGo->AddComponent<SkyralisActuator>();
        actuator->actuatorType = SkyralisActuator::ActuatorType::LandingGear;
        actuator->actuatorMode = SkyralisActuator::ActuatorMode::DefaultOpen;
        actuator->actuatorAnimator = gearGo->AddComponent<engine::Animator>();
        actuator->Initialize();
        controller->gearActuator = actuator;
        gearGo->AddComponent<ActuatorDriver>()->actuator = actuator;

        gear = gearGo->AddComponent<VantoSkyra_GearControl>();
        gear->controller = controller;
        lever = Make("GearLever", jet)->AddComponent<Interactable_Object>();
        gear->gearLever = lever;
        loop = Make("GearLoop", gearGo)->AddComponent<engine::AudioSource>();
        end = Make("GearEnd", gearGo)->AddComponent<engine::AudioSource>();
        // Starts disabled, so finding it enabled later proves that the control switched it on at
        // the end of the travel.
        end->SetEnabled(false);
        gear->gearSFX_Loop = loop;
        gear->gearSFX_End = end;
        upLight = Make("UpLight", jet);
        upLocked = Make("UpLocked", jet);
        downLocked = Make("DownLocked", jet);
        // The lamps begin dark, so a lit one in a test was lit by the gear control.
        upLight->SetActive(false);
        upLocked->SetActive(false);
        downLocked->SetActive(false);
        gear->landingGearLightController_UP = {upLight};
        gear->landingGearLightController_UP_locked = {upLocked};
        gear->landingGearLightController_DN_locked = {downLocked};
        Make("Indicator", gearGo)->AddComponent<GearIndicatorProbe>();
        // One frame is enough for the control to register with the panel and light the down-locked
        // lamp; the first test checks this with no further steps.
        Step();
    }

    // Writes the airspeed straight into the air data, so no flight has to be simulated to reach a
    // gear limit.
    void Knots(double kias) { computer->m_KIAS = kias; }
    // Runs for a time of the game clock.
    void Run(double seconds) {
        const double until = world.time() + seconds;
        // The small margin absorbs rounding in the summed frame times. Without it a clock that
        // ends a hair short of the target would run one frame too many.
        while (world.time() + 1e-9 < until)
            Step();
    }
    std::string StatusLine() const { return status->textStatText->text; }

    AdvancedTouchControlController* panel = nullptr;
    StatTextManager* status = nullptr;
    Controller* controller = nullptr;
    Computer* computer = nullptr;
    SkyralisWheels* wheels = nullptr;
    engine::WheelCollider* wheelCollider = nullptr;
    SkyralisActuator* actuator = nullptr;
    VantoSkyra_GearControl* gear = nullptr;
    Interactable_Object* lever = nullptr;
    engine::AudioSource* loop = nullptr;
    engine::AudioSource* end = nullptr;
    GameObject* upLight = nullptr;
    GameObject* upLocked = nullptr;
    GameObject* downLocked = nullptr;
};

TEST_F(GearControlTest, StartRegistersWithTheTouchPanelAndShowsTheGearDownLocked) {
    EXPECT_EQ(panel->goLandingGear.get(), gear->gameObject());
    EXPECT_TRUE(panel->buttonGear->activeSelf());
    EXPECT_EQ(lever->connectController.get(), gear->gameObject());
    EXPECT_TRUE(downLocked->activeSelf());
    EXPECT_TRUE(gear->gearDown);
}

// Level 0 is gear down and level 1 is gear up, and the actuator's Engaged state means down. The
// runs add up along one timeline: about 5.5 s after the click the travel is over but the lock is
// still pending, and about 6.5 s after it the gear is locked up.
TEST_F(GearControlTest, TheLeverRaisesAndLowersTheGearThroughTheWholeCycle) {
    Knots(200);
    panel->TapLandingGear();  // "TouchTap" "tapGear" clicks the lever up
    Step();
    EXPECT_EQ(lever->selected_mode, 1);
    EXPECT_EQ(actuator->targetActuationLevel, 1.0f);
    EXPECT_EQ(StatusLine(), "Gear UP");
    EXPECT_TRUE(Same(panel->imgGear->color, Color(1, 0, 0, 0.75f)));
    EXPECT_TRUE(upLight->activeSelf());
    EXPECT_TRUE(loop->enabled());
    EXPECT_FALSE(end->enabled());
    Run(1.0);
    EXPECT_TRUE(gear->in_transition);
    EXPECT_FALSE(gear->gearDown);

    // 5 s of travel, the next check, then the lock 1 s later.
    Run(4.5);
    EXPECT_EQ(actuator->actuatorState, State::Disengaged);
    EXPECT_EQ(wheels->brakeState, SkyralisWheels::BrakeState::Engaged);
    EXPECT_EQ(wheelCollider->brakeTorque, 2000.0f * 1000.0f);  // stowed wheels stop spinning
    EXPECT_FALSE(loop->enabled());                             // the loop ran for the animation length
    EXPECT_TRUE(end->enabled());
    EXPECT_FALSE(gear->gearUp);
    // No message yet: the indicators are told when the gear locks, not when the travel ends.
    EXPECT_EQ(journal.Count("Indicator.LandingGearStatusUpdate"), 0);
    Run(1.0);
    EXPECT_TRUE(gear->gearUp);
    EXPECT_FALSE(gear->in_transition);
    EXPECT_TRUE(upLocked->activeSelf());
    // The wheel brake button disappears while the gear is stowed and returns once it is down
    // again.
    EXPECT_FALSE(panel->buttonWheelBrake->activeSelf());
    EXPECT_TRUE(Same(panel->imgGear->color, Color(1, 1, 1, 0.75f)));
    EXPECT_EQ(journal.Count("Indicator.LandingGearStatusUpdate"), 1);

    lever->ActionClick();  // down again
    Step();
    EXPECT_EQ(StatusLine(), "Gear DOWN");
    EXPECT_EQ(actuator->targetActuationLevel, 0.0f);
    // Seven seconds cover the 5 s of travel, the wait for the next check and the 1 s lock, with
    // some margin.
    Run(7.0);
    EXPECT_EQ(actuator->actuatorState, State::Engaged);
    EXPECT_TRUE(gear->gearDown);
    EXPECT_EQ(wheels->brakeState, SkyralisWheels::BrakeState::Disengaged);
    EXPECT_EQ(wheelCollider->brakeTorque, 0.0f);
    EXPECT_TRUE(panel->buttonWheelBrake->activeSelf());
    EXPECT_TRUE(Same(panel->imgGear->color, Color(0, 1, 0, 0.75f)));
    // The journal count runs on from the raise, so 2 means one message for each completed
    // movement.
    EXPECT_EQ(journal.Count("Indicator.LandingGearStatusUpdate"), 2);
}

// A click flips the lever at once, and a refusal shows as the lever returning to where it was. At
// 301 knots it goes from 1 to 0 and back to 1; at 300 knots, the last speed allowed, it stays at
// 0.
TEST_F(GearControlTest, RefusedMovementsSpringTheLeverBack) {
    struct Case {
        const char* what;
        bool gearUp;  // where the gear is before the click
        bool grounded;
        double kias;
        int leverAfter;
        const char* status;
    };
    const std::vector<Case> cases = {
        {"raising on the ground", false, true, 0, 0, ""},
        {"lowering at 301 knots", true, false, 301, 1, "Above landing gear speed."},
        {"lowering at 300 knots", true, false, 300, 0, "Gear DOWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, so an empty expected text means that this click showed nothing.
        status->Clear();
        if (c.gearUp) {
            // Puts the gear up without flying the cycle. Current and target level must match, or
            // the driver would start moving the actuator; the state and the lever are set to agree
            // with them.
            actuator->currentActuationLevel = actuator->targetActuationLevel = 1.0f;
            actuator->actuatorState = State::Disengaged;
            lever->UpdateRender(1);
        }
        controller->m_grounded = c.grounded;
        Knots(c.kias);
        lever->ActionClick();
        Step();
        EXPECT_EQ(StatusLine(), c.status);
        // The lever does not spring back in the frame of the click, so its position is read a
        // little later than the status line.
        Run(0.2);
        EXPECT_EQ(lever->selected_mode, c.leverAfter);
        // Refused means the lever ends where it began. In the last row the gear starts up and the
        // lever ends at 0, so the movement counts as accepted and the target check is skipped.
        const bool refused = c.leverAfter == (c.gearUp ? 1 : 0);
        if (refused) {
            EXPECT_EQ(actuator->targetActuationLevel, c.gearUp ? 1.0f : 0.0f);  // nothing moved
        }
        Run(8.0);  // let an accepted movement finish
        actuator->currentActuationLevel = actuator->targetActuationLevel = 0.0f;
        actuator->actuatorState = State::Engaged;
        lever->UpdateRender(0);
        controller->m_grounded = false;
    }
}

TEST_F(GearControlTest, AutomaticGearUpFiresOnceAboveTheGearSpeedUntilTwoHundredFiftyKnots) {
    // Gear kept down (the lever's raise refused while on the ground), so only the latch holds the next click back.
    controller->m_grounded = true;
    int clicks = 0;
    // Kept outside the lambda so that the lever's last position carries over from one flight leg
    // to the next, and a rise from 0 to 1 is counted once even at the boundary.
    int lastMode = lever->selected_mode;
    auto fly = [&](double kias, double seconds) {
        Knots(kias);
        const double until = world.time() + seconds;
        while (world.time() + 1e-9 < until) {
            Step();
            // Counts the rise only. The refused lever springs back to 0, which makes a second
            // automatic click visible as a new rise.
            if (lever->selected_mode == 1 && lastMode == 0) ++clicks;
            lastMode = lever->selected_mode;
        }
    };
    fly(300, 3);
    EXPECT_EQ(clicks, 0);
    fly(301, 3);
    EXPECT_EQ(clicks, 1);
    fly(260, 3);
    EXPECT_EQ(clicks, 1);
    fly(320, 3);
    EXPECT_EQ(clicks, 1);  // latched: not yet below 250 knots
    // Exactly 250 knots is low enough to release the latch, so the next leg at 320 knots clicks
    // again.
    fly(250, 2);
    fly(320, 2);
    EXPECT_EQ(clicks, 2);

    // In the air the click really raises the gear.
    controller->m_grounded = false;
    // The slow leg releases the latch left by the last 320 knot leg. The fast leg then needs only
    // 1.5 s, as the target changes with the click and not at the end of the travel.
    fly(200, 2);
    fly(350, 1.5);
    EXPECT_EQ(actuator->targetActuationLevel, 1.0f);
}

}  // namespace
}  // namespace sortie

using sortie::GearIndicatorProbe;
// Messages find their receiver by this string, so it has to match the name that is sent, or the
// probe would hear nothing.
SORTIE_REGISTER(GearIndicatorProbe) {
    c.Method("LandingGearStatusUpdate", &GearIndicatorProbe::LandingGearStatusUpdate);
}
