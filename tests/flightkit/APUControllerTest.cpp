// The kit aircraft's auxiliary power unit, started and stopped as an aircraft's start script does, and the cockpit
// throttle model.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/flightkit/APUController.h"
#include "game/flightkit/VantoSkyra_ThrottleControl.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/StatTextManager.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::AudioSource;
using engine::GameObject;

// A unit feeding a DC bus on channel 1 and an AC bus on channel 0, its three sounds, and a status line whose every
// text is kept.
class APUControllerTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        GameObject* line = Make("StatusLine");
        status = line->AddComponent<StatTextManager>();
        status->textStatText = line->AddComponent<engine::Text>();
        dc = Make("DCBus")->AddComponent<SimPowerBus>();
        dc->bus_input_voltage = {0.0f, 0.0f};
        ac = Make("ACBus")->AddComponent<SimPowerBus>();
        ac->bus_input_voltage = {0.0f};
        GameObject* unit = Make("APU");
        apu = unit->AddComponent<APUController>();
        apu->APU_power_outputs = {dc};
        apu->APU_power_outputs_channel = {1};
        apu->APU_AC_power_outputs = {ac};
        apu->APU_AC_power_outputs_channel = {0};
        apu->APU_generator_ON = true;
        apu->APU_inverter_ON = true;
        startSound = Sound("Start");
        idleSound = Sound("Idle");
        stopSound = Sound("Stop");
        apu->APU_start = startSound;
        apu->APU_idle = idleSound;
        apu->APU_stop = stopSound;
    }
    AudioSource* Sound(const char* name) {
        auto* s = Make(name, apu->gameObject())->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->loop = true;
        s->clip = engine::AudioClip::Create(name, 2.0f);
        return s;
    }
    void Run(double seconds, float frame = kFrame) { Step(static_cast<int>(std::lround(seconds / frame)), frame); }
    // Seconds until the unit's rpm passes percent, or -1 within the limit.
    double SecondsTo(float percent, double limit, float frame = kFrame) {
        const int frames = static_cast<int>(limit / frame);
        for (int i = 1; i <= frames; ++i) {
            Step(1, frame);
            if (apu->rpm_percent > percent) return i * static_cast<double>(frame);
        }
        return -1.0;
    }
    const std::string& StatusText() const { return status->textStatText->text; }
    float DC() const { return dc->bus_input_voltage[1]; }
    float AC() const { return ac->bus_input_voltage[0]; }

    StatTextManager* status = nullptr;
    SimPowerBus* dc = nullptr;
    SimPowerBus* ac = nullptr;
    APUController* apu = nullptr;
    AudioSource *startSound = nullptr, *idleSound = nullptr, *stopSound = nullptr;
};

TEST_F(APUControllerTest, AStartIsRefusedWhileTheUnitStillTurnsAbove20Percent) {
    apu->rpm_percent = 25.0f;
    apu->APU_Start();
    EXPECT_FALSE(apu->APU_running);
    EXPECT_FALSE(apu->IsInvoking("APU_Update"));
    EXPECT_TRUE(StatusText().empty());

    apu->rpm_percent = 20.0f;
    stopSound->Play();
    apu->APU_Start();
    EXPECT_TRUE(apu->APU_running);
    EXPECT_EQ(StatusText(), "APU Start");
    EXPECT_FLOAT_EQ(apu->target_percent, 120.0f);
    EXPECT_TRUE(startSound->isPlaying());
    EXPECT_TRUE(idleSound->isPlaying());
    EXPECT_FALSE(stopSound->isPlaying());
}

// Nothing on the buses until the rpm passes 80 %; then 24 V from the generator and 115 V from the inverter, and
// "APU Ready" once.
TEST_F(APUControllerTest, TheBusesGetNothingUntilTheRpmPasses80Percent) {
    apu->APU_Start();
    bool early = false, readyEarly = false;
    for (int i = 0; i < 120 * 60; ++i) {
        Step();
        if (apu->rpm_percent > 80.0f) break;
        early = early || DC() != 0.0f || AC() != 0.0f;
        readyEarly = readyEarly || StatusText() == "APU Ready";
    }
    EXPECT_FALSE(early);
    EXPECT_FALSE(readyEarly);
    Run(0.1);
    EXPECT_FLOAT_EQ(DC(), 24.0f);
    EXPECT_FLOAT_EQ(AC(), 115.0f);
    EXPECT_EQ(StatusText(), "APU Ready");
    status->Clear();
    Run(5.0);
    EXPECT_TRUE(StatusText().empty());  // said once

    apu->APU_generator_ON = false;
    Run(0.1);
    EXPECT_FLOAT_EQ(DC(), 0.0f);
    EXPECT_FLOAT_EQ(AC(), 115.0f);
}

// The update runs every 0.05 s but spools by the frame's length: at 30 frames a second the unit reaches 80 % in
// half the time it takes at 60. From 0 toward 120 %, 80 % is two thirds of the way: ln 3 / (20 updates x dt x 0.1).
TEST_F(APUControllerTest, TheSpoolFollowsTheFrameLength) {
    struct Case {
        float frame;
        double seconds;
    } cases[] = {{1.0f / 60.0f, 33.0}, {1.0f / 30.0f, 16.5}};
    for (const Case& c : cases) {
        apu->rpm_percent = apu->prev_rpm_percent = 0.0f;
        apu->APU_running = false;
        apu->CancelInvoke("APU_Update");
        apu->APU_Start();
        EXPECT_NEAR(SecondsTo(80.0f, 120.0, c.frame), c.seconds, 0.05 * c.seconds) << c.frame;
        apu->APU_Stop();
    }
}

TEST_F(APUControllerTest, ItBurnsHotInItsStartAndWhileAMainEngineStarts) {
    apu->APU_Start();
    Run(1.0);
    EXPECT_FLOAT_EQ(apu->target_temp, 2000.0f);  // at or below 30 %
    EXPECT_GT(apu->temparature_C, 0.0f);
    SecondsTo(30.0f, 60.0);
    Run(0.1);
    EXPECT_FLOAT_EQ(apu->target_temp, 600.0f);
    apu->APU_main_engine_starting = true;
    Run(0.1);
    EXPECT_FLOAT_EQ(apu->target_temp, 2000.0f);
    apu->APU_main_engine_starting = false;
    Run(60.0);
    EXPECT_NEAR(apu->temparature_C, 600.0f, 60.0f);
}

TEST_F(APUControllerTest, TheIdleSoundFollowsTheRpm) {
    apu->APU_Start();
    Run(20.0);
    const float share = apu->rpm_percent / 120.0f;
    EXPECT_NEAR(idleSound->pitch, 2.0f * share, 0.01f);
    EXPECT_NEAR(idleSound->volume, share, 0.01f);
}

// A stop runs the unit down; below 2 % it is at rest, silent and off its timer, and may be started again.
TEST_F(APUControllerTest, AStoppedUnitRunsDownAndComesToRest) {
    apu->APU_Stop();  // not running: nothing
    EXPECT_TRUE(StatusText().empty());
    apu->APU_Start();
    SecondsTo(90.0f, 120.0);
    apu->APU_Stop();
    EXPECT_EQ(StatusText(), "APU Shutdown");
    EXPECT_FALSE(apu->APU_running);
    EXPECT_TRUE(stopSound->isPlaying());
    EXPECT_FALSE(startSound->isPlaying());
    Run(0.1);
    EXPECT_FLOAT_EQ(apu->target_temp, 0.0f);

    double t = 0.0;
    while (apu->IsInvoking("APU_Update") && t < 300.0) {
        Step();
        t += kFrame;
    }
    EXPECT_FALSE(apu->IsInvoking("APU_Update"));
    EXPECT_FLOAT_EQ(apu->rpm_percent, 0.0f);
    EXPECT_FLOAT_EQ(DC(), 0.0f);
    EXPECT_FLOAT_EQ(AC(), 0.0f);
    EXPECT_FALSE(idleSound->isPlaying());
    EXPECT_FALSE(stopSound->isPlaying());
    apu->APU_Start();
    EXPECT_TRUE(apu->APU_running);
}

TEST_F(APUControllerTest, AnOutputBusWithoutItsChannelIsReportedOnceAndSkipped) {
    apu->APU_AC_power_outputs_channel.clear();
    apu->APU_Start();
    SecondsTo(81.0f, 120.0);
    Run(1.0);
    EXPECT_FLOAT_EQ(AC(), 0.0f);
    EXPECT_FLOAT_EQ(DC(), 24.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no input channel set"), 1);
}

// The throttle lever sits on the on pivot at switch position 1, on the off pivot otherwise, at the pivot's origin.
class ThrottleControlTest : public engine::test::EngineTest {};

TEST_F(ThrottleControlTest, TheLeverFollowsTheSwitchBetweenItsPivots) {
    GameObject* cockpit = Make("Cockpit", nullptr, false);
    GameObject* offPivot = Make("OffPivot", cockpit);
    offPivot->transform()->SetLocalPosition({0, 0, -0.1f});
    GameObject* onPivot = Make("OnPivot", cockpit);
    onPivot->transform()->SetLocalPosition({0, 0, 0.1f});
    GameObject* lever = Make("Lever", cockpit);
    lever->transform()->SetLocalPosition({1, 2, 3});
    GameObject* switchObject = Make("THROTTLE", cockpit);
    auto* sw = switchObject->AddComponent<Interactable_Object>();
    sw->tSwitch = lever->transform();
    auto* model = switchObject->AddComponent<VantoSkyra_ThrottleControl>();
    model->throttleInteract = sw;
    model->throttleONPivot = onPivot->transform();
    model->throttleOFFPivot = offPivot->transform();
    cockpit->SetActive(true);
    EXPECT_EQ(lever->transform()->parent(), offPivot->transform());  // placed when enabled
    EXPECT_TRUE(engine::test::VectorNear(lever->transform()->position(), {0, 0, -0.1f}, 1e-6f));

    sw->UpdateRender(1);
    EXPECT_EQ(lever->transform()->parent(), onPivot->transform());
    EXPECT_TRUE(engine::test::VectorNear(lever->transform()->localPosition(), {0, 0, 0}, 1e-6f));
    EXPECT_TRUE(engine::test::VectorNear(lever->transform()->position(), {0, 0, 0.1f}, 1e-6f));
    sw->UpdateRender(0);
    EXPECT_EQ(lever->transform()->parent(), offPivot->transform());

    model->SetEnabled(false);
    sw->UpdateRender(1);
    EXPECT_EQ(lever->transform()->parent(), offPivot->transform());  // a disabled model does not move
    model->SetEnabled(true);
    EXPECT_EQ(lever->transform()->parent(), onPivot->transform());
}

}  // namespace
}  // namespace sortie
