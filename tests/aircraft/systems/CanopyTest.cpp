// The own model's canopy, its electric and hydraulic switches and the outside-sound muffling.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "game/aircraft/canopy/CanopyController.h"
#include "game/aircraft/canopy/CanopyHydraulicController.h"
#include "game/aircraft/canopy/CanopyOpenCloseSFX.h"
#include "game/aircraft/canopy/SimAutoCanopy.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/aircraft/hydraulics/SimHydraulicAccum.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "tests/aircraft/systems/OwnSystemsFixture.h"

namespace sortie {
namespace {

using engine::GameObject;

// Runs the own aircraft's canopy through simulated frames and checks it by its flags, journal
// entries, log and status text. SetUp hangs the canopy below the mixer's object and hands it the
// mixer and the body. Components are wired before Activate(); commands, broadcasts and switch
// presses come after it, and Step or Run lets their effects play out. A close has two stages:
// canopyOpen drops with the command, isCanopyOpen only when the mixer reports the end of the clip.
class OwnCanopyTest : public test::OwnSystemsTest {
protected:
    void SetUp() override {
        OwnSystemsTest::SetUp();
        mixer->hasCanopy = true;
        Clip("canopy", 1.0f);
        // The canopy sits below the mixer, which reports the close down its own tree.
        canopy = Make("Canopy", mixer->gameObject())->AddComponent<SimAutoCanopy>();
        canopy->aniMixer = mixer;
        canopy->acf = body;
        root->AddComponent<test::RelayProbe>();
        canopySwitch = Switch("CANOPY", 3);
    }
    void Press() { canopySwitch->ActionClick(); }
    SimAutoCanopy* canopy = nullptr;
    Interactable_Object* canopySwitch = nullptr;
};

TEST_F(OwnCanopyTest, ItCountsAsClosedOnlyOnceTheMixerReportsTheCloseComplete) {
    Activate();
    canopy->CloseCanopy(false);
    EXPECT_FALSE(canopy->canopyOpen);
    EXPECT_TRUE(canopy->isCanopyOpen);
    EXPECT_EQ(journal.Count("Aircraft.CanopyClose"), 1);
    EXPECT_TRUE(log.Contains("Command Close Canopy"));
    // At speed 3 the 1 s clip lasts about 0.33 s, so 0.3 s stops just short of its end and the
    // second run, to 0.6 s, is well past it.
    Run(0.3);
    EXPECT_TRUE(canopy->isCanopyOpen);  // the clip (1 s at speed 3) has not reached its end at the first check
    Run(0.3);
    EXPECT_FALSE(canopy->isCanopyOpen);
    canopy->CloseCanopy(false);  // already closed: nothing
    EXPECT_EQ(journal.Count("Aircraft.CanopyClose"), 1);
    canopy->OpenCanopy();
    EXPECT_TRUE(canopy->isCanopyOpen);
    EXPECT_EQ(journal.Count("Aircraft.CanopyOpen"), 1);
    // The sync makes the canopy announce the state it is in. It is open by now, so the open count
    // goes from 1 to 2 without a new command.
    root->BroadcastMessage("InitialStateSync");
    EXPECT_EQ(journal.Count("Aircraft.CanopyOpen"), 2);
}

TEST_F(OwnCanopyTest, TaxiingFasterThanTheLimitClosesItWithinASecondFromFiveSecondsOn) {
    Activate();
    body->vFuseGndSpeed = {0, 0, 16};
    // The two runs end at 4.9 s and 5.1 s, so the first speed check has to fall between them.
    Run(4.9);
    EXPECT_TRUE(canopy->canopyOpen);  // no check in the first 5 s
    Run(0.2);
    EXPECT_FALSE(canopy->canopyOpen);
    // Opening at or above the limit is refused.
    Run(1.0);
    // The second before this is longer than the close takes, so the command meets a finished close
    // with the speed of 16 still set.
    canopy->OpenCanopy();
    EXPECT_FALSE(canopy->canopyOpen);
}

TEST_F(OwnCanopyTest, AnAirStartClosesItFastOnTheNextFrameAndAnnouncesItOnce) {
    Activate();
    // The broadcast alone moves nothing: the flag is still up right after it and drops in the next
    // frame.
    root->BroadcastMessage("AirStart");
    EXPECT_TRUE(canopy->canopyOpen);
    Step();
    EXPECT_FALSE(canopy->canopyOpen);
    EXPECT_TRUE(log.Contains("Airstarting, close canopy fast."));
    EXPECT_EQ(player->GetState("canopy")->speed, 1000.0f);
    EXPECT_EQ(journal.Count("Aircraft.CanopyClose"), 1);
}

TEST_F(OwnCanopyTest, WithoutABodyItAlwaysOpensAndNeverClosesByItself) {
    canopy->acf = nullptr;
    Activate();
    // Six seconds go past the 5 s mark at which a canopy with a body starts checking its speed.
    Run(6.0);
    EXPECT_TRUE(canopy->canopyOpen);
    canopy->CloseCanopy(false);
    canopy->OpenCanopy();
    EXPECT_TRUE(canopy->canopyOpen);
}

TEST_F(OwnCanopyTest, TheElectricSwitchWorksOnlyOnExactlyItsVoltage) {
    auto* bus = Add<SimPowerBus>("BatteryBus");
    bus->bus_input_voltage = {0.0f};
    auto* controller = Node("CanopySwitchController")->AddComponent<CanopyController>();
    controller->input_power = bus;
    controller->canopy_switch = canopySwitch;
    controller->simAutoCanopy = canopy;
    Activate();
    // Activation fills in this link from the switch back to the controller; the test sets only the
    // controller's side.
    EXPECT_EQ(canopySwitch->connectController.get(), controller->gameObject());
    struct Case {
        float volts;
        bool closes;
    };
    // The case that closes comes last, because the presses after the loop start from a closing
    // canopy. 115 V shows that too much voltage is refused as well as none.
    for (Case c : {Case{0.0f, false}, Case{115.0f, false}, Case{24.0f, true}}) {
        bus->bus_input_voltage[0] = c.volts;
        Run(1.1);  // the bus's tick
        status->Clear();
        Press();
        EXPECT_EQ(!canopy->canopyOpen, c.closes) << c.volts;
        EXPECT_EQ(StatusText(), c.closes ? "Closing Canopy" : "") << c.volts;
    }
    EXPECT_EQ(canopySwitch->selected_mode, 2);
    // Pressed again while closing: the same text and no change.
    Press();
    EXPECT_EQ(StatusText(), "Closing Canopy");
    EXPECT_FALSE(canopy->canopyOpen);
    // Waits out the close: a press during it only repeats the text, while the next one, after it,
    // opens.
    Run(1.0);
    Press();
    EXPECT_TRUE(canopy->canopyOpen);
    EXPECT_EQ(StatusText(), "Opening Canopy");
    EXPECT_EQ(canopySwitch->selected_mode, 1);
    controller->EngineQuickStartNow();
    EXPECT_TRUE(canopy->canopyOpen);  // a quick start leaves it
}

TEST_F(OwnCanopyTest, TheHydraulicSwitchDrawsItsAccumulatorDownAndStillWorksWhileTheLineHolds) {
    auto* line = Add<SimHydraulicLine>("SystemB");
    auto* accum = Add<SimHydraulicAccum>("CanopyAccumulator");
    accum->inputHydraulic = line;
    accum->hydraulic_pressure = 1000.0f;
    accum->SetEnabled(false);  // no pump: only the draws change it
    auto* controller = Node("CanopyHydraulics")->AddComponent<CanopyHydraulicController>();
    controller->inputHydraulic = line;
    controller->hydraulicAccum = accum;
    controller->canopy_switch = canopySwitch;
    controller->simAutoCanopy = canopy;
    Activate();
    // 50 is too little: the press neither moves the canopy nor takes anything from the
    // accumulator.
    line->hydraulicPressure = 50.0f;
    Press();
    EXPECT_TRUE(canopy->canopyOpen);
    EXPECT_EQ(accum->hydraulic_pressure, 1000.0f);
    line->hydraulicPressure = 100.0f;
    // Each accepted press takes 100, so ten bring 1000 down to 0 and the one after the loop makes
    // it -100. Presses close and open in turn, so the tenth opens and the eleventh closes.
    for (int i = 0; i < 10; ++i) {
        Press();
        Run(1.0);
    }
    EXPECT_EQ(accum->hydraulic_pressure, 0.0f);
    Press();
    EXPECT_EQ(accum->hydraulic_pressure, -100.0f);  // it may go below zero
    EXPECT_FALSE(canopy->canopyOpen);
}

TEST_F(OwnCanopyTest, TheOutsideSoundsAreMuffledInTheCockpitViewUnderAClosedCanopyAndOnlyWithAMainCamera) {
    auto mixerDoc = nlohmann::json::parse(
        R"({"groups": [{"name": "Master"}, {"name": "Outdoor", "parent": "Master", "volume": "SFX_outdoor_vol"}],
            "parameters": {"SFX_outdoor_vol": 0}})");
    std::string error;
    auto sound = engine::AudioMixer::Parse(mixerDoc, "GameMixer", &error);
    ASSERT_NE(sound, nullptr) << error;
    engine::AudioMixer* game = engine::AudioSystem::Of(world).AddMixer(std::move(sound));
    auto* muffle = root->AddComponent<CanopyOpenCloseSFX>();
    muffle->simAutoCanopy = canopy;
    muffle->SFX_outdoor_mixer = "GameMixer/Master/Outdoor";
    Activate();
    canopy->CloseCanopy(false);
    Run(1.0);
    // Starts at a value the mixer does not hold, so the 0 checked below must have been read from
    // it.
    float volume = 1.0f;
    ASSERT_TRUE(game->GetFloat("SFX_outdoor_vol", volume));
    EXPECT_EQ(volume, 0.0f);  // no main camera: nothing changes
    GameObject* view = Make("MainCamera");
    view->tag = "MainCamera";
    view->AddComponent<engine::Camera>();
    view->SetLayer(10);
    Step();
    game->GetFloat("SFX_outdoor_vol", volume);
    EXPECT_EQ(volume, -10.0f);
    view->SetLayer(0);
    Step();
    game->GetFloat("SFX_outdoor_vol", volume);
    EXPECT_EQ(volume, 0.0f);
    // Muffled again first, so that the 0 after the component is destroyed shows a restored volume
    // and not one left alone.
    view->SetLayer(10);
    Step();
    world.Destroy(muffle);
    Step();
    game->GetFloat("SFX_outdoor_vol", volume);
    EXPECT_EQ(volume, 0.0f);  // restored when it goes
}

}  // namespace
}  // namespace sortie
