// The own model's flaps, airbrakes and spoilers.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Graphic.h"
#include "game/aircraft/flaps/SimAutoAirBrake.h"
#include "game/aircraft/flaps/SimAutoSpoilers.h"
#include "game/aircraft/flaps/SimFlaps.h"
#include "game/aircraft/flightmodel/SimAirfoil.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "tests/aircraft/systems/OwnSystemsFixture.h"

namespace sortie {
namespace {

using engine::GameObject;

// The fixture wires SimFlaps to two wings, a stabilator and a panel with a read-out, but leaves
// Activate to the test, so that a test can first change what the start depends on, such as
// isRemote. Tests then work through the panel, the flap methods or Apply, and read the result from
// the airfoils, the status line and the journal of messages.
class OwnFlapsTest : public test::OwnSystemsTest {
protected:
    void SetUp() override {
        OwnSystemsTest::SetUp();
        GameObject* controls = Make("TouchControls");
        auto* manager = controls->AddComponent<BasicTouchControlManager>();
        panel = Make("Panel", controls)->AddComponent<AdvancedTouchControlController>();
        manager->advTouchControl = panel;
        // The inner Make runs first: the box is put under the panel and the read-out under the
        // box.
        GameObject* readout = Make("FlapsReadout", Make("FlapsBox", panel->gameObject()));
        panel->textFLAPS = readout->AddComponent<engine::Text>();
        flaps = Node("Flaps")->AddComponent<SimFlaps>();
        flaps->animationMixer = mixer;
        for (const char* name : {"WingLeft", "WingRight", "Stabilator"}) {
            // The fifth letter tells the wings apart: WingLeft has L at index 4 and WingRight has
            // R. The conditional picks which member pointer receives the surface.
            auto* surface = Add<SimAirfoil>(name);
            surface->SetEnabled(false);
            (std::string(name) == "Stabilator" ? elevator : name[4] == 'L' ? left : right) = surface;
        }
        // The wings take the flap effect and the elevator takes the trim, so the elevator is kept
        // out of this list.
        flaps->airfoils = {left, right};
        flaps->elevator = elevator;
        // The probe sits on the aircraft's root, which gives the journal its entries that begin
        // with "Aircraft."; without it the counts of sent messages would stay at zero.
        root->AddComponent<test::RelayProbe>();
    }
    // This writes a setting directly, without the buttons' steps of 0.25, so a test can start from
    // any value, even one out of range.
    void Apply(float setting) {
        flaps->flapsPercentage = setting;
        flaps->ApplyFlaps();
    }
    AdvancedTouchControlController* panel = nullptr;
    SimFlaps* flaps = nullptr;
    SimAirfoil* left = nullptr;
    SimAirfoil* right = nullptr;
    SimAirfoil* elevator = nullptr;
};

TEST_F(OwnFlapsTest, ALocalAircraftStartsAtZeroOnTheReadOutAndRegistersItsButtons) {
    Activate();
    EXPECT_EQ(panel->goFlaps.get(), flaps->gameObject());
    EXPECT_EQ(panel->textFLAPS->text, "0%");
    EXPECT_EQ(panel->textFLAPS->color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(flaps->flapsPercentage, 0.0f);
    EXPECT_EQ(left->flap_constant, 0.0f);  // untouched until the first change
    panel->TapFlapDn();
    EXPECT_EQ(flaps->flapsPercentage, 0.25f);
    EXPECT_EQ(StatusText(), "Flaps 25%");
    EXPECT_EQ(panel->textFLAPS->text, "25%");
    // The journal writes a float argument with six decimals, so the text must match that form. A
    // count of one shows that a single tap sends a single message.
    EXPECT_EQ(journal.Count("Aircraft.ApplyFlapsSetting_NET(0.250000)"), 1);
}

TEST_F(OwnFlapsTest, FullFlapsSetTheFlapEffectAndTheTakeOffTrim) {
    Activate();
    Apply(1.0f);
    EXPECT_FLOAT_EQ(left->flap_constant, 0.05f);
    EXPECT_FLOAT_EQ(right->flap_constant, 0.05f);
    EXPECT_FLOAT_EQ(elevator->alpha_trim, 3.0f);
    EXPECT_FLOAT_EQ(mixer->inputFlapsSetting, 1.0f);
    Apply(1.5f);  // clamped
    EXPECT_EQ(flaps->flapsPercentage, 1.0f);
}

TEST_F(OwnFlapsTest, PastHalfFlapsAtSpeedTheFlapsJamAndTheStoredSettingDropsToHalf) {
    Activate();
    Apply(0.75f);  // set on the ground
    // Setting 0.75 has already sent its own message, so the journal is emptied before the refused
    // step is judged.
    journal.Clear();
    body->fwdAirspeed = 160.0f;
    // The step would go from 0.75 to 1.0. It is refused, and afterwards the two values differ on
    // purpose of the test: the wings hold 0.75 * 0.05 = 0.0375 while the stored setting is 0.5,
    // from which the next step counts.
    flaps->FlapsDn();
    EXPECT_EQ(StatusText(), "Flaps jammed!");
    EXPECT_FLOAT_EQ(left->flap_constant, 0.75f * 0.05f);  // the surfaces keep 0.75
    EXPECT_EQ(flaps->flapsPercentage, 0.5f);
    EXPECT_EQ(journal.Count("Aircraft.ApplyFlapsSetting_NET(1.000000)"), 0);
    EXPECT_TRUE(journal.Texts().empty());  // nothing applied, nothing sent
    // The airspeed is still 160. From the stored 0.5 one step up gives 0.25, and the step down
    // after it gives 0.5 again, which is allowed at this speed.
    flaps->FlapsUp();
    EXPECT_EQ(flaps->flapsPercentage, 0.25f);
    EXPECT_EQ(StatusText(), "Flaps 25%");
    flaps->FlapsDn();  // 0.5 does not exceed the limit
    EXPECT_EQ(StatusText(), "Flaps 50%");
    EXPECT_FLOAT_EQ(left->flap_constant, 0.025f);
    flaps->act = false;
    flaps->FlapsUp();
    EXPECT_EQ(flaps->flapsPercentage, 0.5f);
    // The emergency call moves the flaps one step, from 0.5 to 0.25, although act is false, and it
    // leaves act false, so the normal buttons stay dead.
    flaps->EmergencyFlapsUp();
    EXPECT_EQ(flaps->flapsPercentage, 0.25f);
    EXPECT_FALSE(flaps->act);
}

TEST_F(OwnFlapsTest, ARemoteCopyKeepsItsContentSettingUntilTheOwnersArrives) {
    // The flag has to be set before Activate, since the start is where a local aircraft resets the
    // flaps to zero and registers with the panel.
    flaps->isRemote = true;
    Activate();
    EXPECT_EQ(flaps->flapsPercentage, 1.0f);
    EXPECT_EQ(panel->goFlaps.get(), nullptr);
    // The owner's setting comes as a message down the tree, and it reaches the surfaces as a local
    // one does: 0.5 * 0.05 = 0.025.
    root->BroadcastMessage("REMOTE_ApplyFlapsSetting", 0.5f);
    EXPECT_FLOAT_EQ(left->flap_constant, 0.025f);
}

class OwnAirbrakeTest : public test::OwnSystemsTest {
protected:
    void SetUp() override {
        OwnSystemsTest::SetUp();
        mixer->hasAirbrakes = true;
        Clip("airbrakes", 1.0f);
        airbrake = Node("Airbrake")->AddComponent<SimAutoAirBrake>();
        airbrake->animationMixer = mixer;
        airbrake->aircraft = body;
        airbrake->aircraftControl = control;
        root->AddComponent<test::RelayProbe>();
        // Half throttle is well above idle, so the brakes stay in until a test lowers the throttle
        // or raises the speed.
        control->inputThrottle = 0.5f;
    }
    SimAutoAirBrake* airbrake = nullptr;
};

TEST_F(OwnAirbrakeTest, AtIdleTheBrakesComeOutAndEveryDecisionIsAnnounced) {
    Activate();
    // These retractions come from the start itself, and another follows 3 s later. Tests that
    // count messages or watch a decision therefore run 3.1 s first.
    EXPECT_EQ(journal.Count("Aircraft.SendAirbrakeRetract"), 2);  // retracted when created and when it starts
    EXPECT_FALSE(airbrake->AirbrakeDeploy);
    Run(3.1);  // and 3 s later
    journal.Clear();
    control->inputThrottle = 0.05f;
    Run(1.0);
    EXPECT_TRUE(airbrake->AirbrakeDeploy);
    Run(3.0);
    // The decision re-announces every second while it keeps deploying.
    EXPECT_EQ(journal.Count("Aircraft.SendAirbrakeDeploy"), 4);
    EXPECT_EQ(ClipTime("airbrakes"), 0.0f);  // deployed: the clip's start
}

TEST_F(OwnAirbrakeTest, AnOverspeedDeploysThemAndTheyStayOutUntilTheSpeedFallsBelowTheLowerLimit) {
    Activate();
    Run(3.1);  // past the start's retractions
    struct Case {
        float airspeed;
        bool deployed;
    };
    // The order of the cases matters, because each one starts from the state the last one left. At
    // 370 the brakes stay out when they were out before and stay in when they were in, so 370
    // appears twice with opposite results. They come out somewhere above 380 and go in again at
    // 365.
    for (Case c : {Case{380.0f, false}, Case{385.83f, true}, Case{370.0f, true}, Case{366.0f, true},
                   Case{365.0f, false}, Case{370.0f, false}}) {
        body->fwdAirspeed = c.airspeed;
        // One second lets the next decision fall, so each case is judged after its own speed has
        // been seen.
        Run(1.0);
        EXPECT_EQ(airbrake->AirbrakeDeploy, c.deployed) << c.airspeed;
    }
}

TEST_F(OwnAirbrakeTest, WithTheGearDownTheyStayInWhenAskedAndWithoutPressureNothingMovesButTheStateClears) {
    airbrake->NoDeployWhenGearDown = true;
    Activate();
    control->inputThrottle = 0.05f;
    Run(1.1);
    EXPECT_FALSE(airbrake->AirbrakeDeploy);
    // Nothing but the flag changes here, and the brakes come out at the same throttle, so the flag
    // was what held them in.
    airbrake->NoDeployWhenGearDown = false;
    Run(1.0);
    ASSERT_TRUE(airbrake->AirbrakeDeploy);
    airbrake->act = false;
    journal.Clear();
    // Throttle and speed now both ask for retraction, but act is false. The state and the clip
    // part ways: AirbrakeDeploy clears while the clip stays at 0, the deployed end.
    control->inputThrottle = 0.5f;
    body->fwdAirspeed = 100.0f;
    Run(1.0);
    EXPECT_FALSE(airbrake->AirbrakeDeploy);  // cleared although the retraction was refused
    EXPECT_EQ(journal.Count("Aircraft.SendAirbrakeRetract"), 0);
    EXPECT_EQ(ClipTime("airbrakes"), 0.0f);  // still out
    airbrake->EmergencyRetractAirbrake();
    EXPECT_EQ(journal.Count("Aircraft.SendAirbrakeRetract"), 1);
    EXPECT_FALSE(airbrake->act);
}

TEST_F(OwnAirbrakeTest, InToggleModeTheButtonSwitchesTheDemandAndTheNextDecisionMovesThem) {
    GameObject* controls = Make("TouchControls");
    auto* manager = controls->AddComponent<BasicTouchControlManager>();
    auto* panel = Make("Panel", controls)->AddComponent<AdvancedTouchControlController>();
    manager->advTouchControl = panel;
    // With the throttle out of the decision, the tap sets the demand. Its message appears at once,
    // but AirbrakeDeploy waits for the next decision, up to a second later.
    airbrake->useThrottle = false;
    Activate();
    EXPECT_EQ(panel->goAirBrakeController.get(), airbrake->gameObject());
    panel->TapAirbrake();
    EXPECT_EQ(StatusText(), "Airbrakes 100%");
    EXPECT_FALSE(airbrake->AirbrakeDeploy);
    Run(1.0);
    EXPECT_TRUE(airbrake->AirbrakeDeploy);
    panel->TapAirbrake();
    EXPECT_EQ(StatusText(), "Airbrakes 0%");
    Run(1.0);
    EXPECT_FALSE(airbrake->AirbrakeDeploy);
}

TEST_F(OwnAirbrakeTest, ARemoteCopyNeverDecidesAndNeverAnnounces) {
    airbrake->isRemote = true;
    Activate();
    // On a local aircraft an idle throttle would bring the brakes out within this time.
    control->inputThrottle = 0.0f;
    Run(3.0);
    EXPECT_FALSE(airbrake->AirbrakeDeploy);
    root->BroadcastMessage("deployAirbrake");  // the owner's event
    EXPECT_TRUE(airbrake->AirbrakeDeploy);
    EXPECT_EQ(journal.Count("Aircraft.SendAirbrakeDeploy"), 0);
    EXPECT_EQ(journal.Count("Aircraft.SendAirbrakeRetract"), 0);
}

TEST_F(OwnAirbrakeTest, TheWindNoiseFollowsTheAirspeedWhileDeployed) {
    auto* noise = Node("Noise")->AddComponent<engine::AudioSource>();
    airbrake->airbrakeSound = noise;
    Activate();
    control->inputThrottle = 0.05f;
    body->fwdAirspeed = 125.0f;  // target (125 - 25) / 100 = 1
    Run(10.0);
    EXPECT_NEAR(noise->volume, 1.0f, 0.02f);
    control->inputThrottle = 0.5f;
    // The speed alone would still ask for (100 - 25) / 100 = 0.75, so a volume near zero shows
    // that the retraction silences the noise. The volume glides towards its target, hence the long
    // runs and the tolerance.
    body->fwdAirspeed = 100.0f;
    Run(20.0);
    EXPECT_NEAR(noise->volume, 0.0f, 0.02f);
}

// The class adds nothing; it gives the spoilers a suite name of their own, and the one test wires
// its parts itself.
class OwnSpoilersTest : public test::OwnSystemsTest {};

TEST_F(OwnSpoilersTest, AtIdleTheySpoilLiftUnlessTheSwingWingIsSweptBack) {
    mixer->hasSpoilers = true;
    Clip("spoilers", 1.0f);
    auto* spoilers = Node("Spoilers")->AddComponent<SimAutoSpoilers>();
    spoilers->animationMixer = mixer;
    spoilers->aircraftControl = control;
    auto* wing = Add<SimAirfoil>("Wing");
    wing->SetEnabled(false);
    spoilers->airfoils = {wing};
    control->inputThrottle = 0.05f;
    Activate();
    Run(1.1);
    EXPECT_FLOAT_EQ(wing->spoiler_constant, 0.25f);
    control->inputThrottle = 0.5f;
    Run(1.0);
    EXPECT_EQ(wing->spoiler_constant, 0.0f);
    spoilers->isSwingWingsSpoiler = true;
    // The throttle returns to idle, which spoiled the lift before, so the sweep is now the one
    // thing that prevents it. At 0.3 the wing counts as swept back and at 0.2 it does not; the
    // limit lies between them.
    mixer->swingWingsPos = 0.3f;
    control->inputThrottle = 0.05f;
    Run(1.0);
    EXPECT_EQ(wing->spoiler_constant, 0.0f);
    mixer->swingWingsPos = 0.2f;
    Run(1.0);
    EXPECT_FLOAT_EQ(wing->spoiler_constant, 0.25f);
}

}  // namespace
}  // namespace sortie
