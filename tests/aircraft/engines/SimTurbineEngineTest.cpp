// The own engine model alone: an engine under an aircraft root whose control stage only carries the throttle.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"
#include "game/foundation/GlobalInput.h"
#include "tests/aircraft/flightmodel/FlightModelTestSupport.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using flightmodel_test::FlightModelMessageLog;

class SimTurbineEngineTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        GlobalInput::jetEngineStartTimeFactor = 0.02f;
        root = Make("Jet");
        rootLog = root->AddComponent<FlightModelMessageLog>();
        control = root->AddComponent<SimAircraftControl>();
        control->enableThrottleInput = false;  // the test sets the throttle
        engineObject = Make("Engine", root);
        engineLog = Make("Nozzle", engineObject)->AddComponent<FlightModelMessageLog>();
        jet = engineObject->AddComponent<SimTurbineEngine>();
        jet->aircraftControl = control;
        jet->useThrottle = true;
    }
    void TearDown() override { GlobalInput::jetEngineStartTimeFactor = 0.02f; }

    void Run(double seconds, float frame = kFrame) { Step(static_cast<int>(std::lround(seconds / frame)), frame); }
    // Seconds of frames until the engine reaches idle, or -1 within the limit.
    double SecondsToIdle(double limit) {
        for (int i = 1; i <= static_cast<int>(limit * 60); ++i) {
            Step();
            if (jet->engineRPM >= jet->engineMinRPM) return i * static_cast<double>(kFrame);
        }
        return -1;
    }

    engine::GameObject* root = nullptr;
    engine::GameObject* engineObject = nullptr;
    FlightModelMessageLog* rootLog = nullptr;
    FlightModelMessageLog* engineLog = nullptr;
    SimAircraftControl* control = nullptr;
    SimTurbineEngine* jet = nullptr;
};

TEST_F(SimTurbineEngineTest, HalfThrottleSettlesHalfwayThroughTheRange) {
    jet->engineON = true;
    jet->engineRPM = jet->engineMinRPM;
    control->inputThrottle = 0.5f;
    Run(60);
    EXPECT_NEAR(jet->engineRPM, 3500.0f, 1.0f);
    EXPECT_NEAR(jet->enginePercent, 0.5f, 1e-3f);
    EXPECT_NEAR(jet->engineRPMpercent, 3500.0f / 6000.0f, 1e-3f);
}

// Above idle the RPM follows a first-order lag: 4 s up and 6.7 s down with the default rates.
TEST_F(SimTurbineEngineTest, AboveIdleTheRpmLagsTheThrottle) {
    struct Case {
        float from, throttle, seconds;
        double rate;  // 1/s
    };
    for (const Case& c : std::vector<Case>{{0.0f, 1.0f, 4.0f, 0.25}, {1.0f, 0.0f, 6.7f, 0.15}}) {
        jet->engineON = true;
        jet->engineRPM = 1000.0f + 5000.0f * c.from;
        control->inputThrottle = c.throttle;
        Run(c.seconds);
        const double target = 1000.0 + 5000.0 * c.throttle, start = 1000.0 + 5000.0 * c.from;
        const double expected = target + (start - target) * std::exp(-c.rate * c.seconds);
        EXPECT_NEAR(jet->engineRPM, expected, 15.0) << c.throttle;
    }
}

// A cold engine creeps to idle on the start-time factor: 36.5 s with the default, 0.07 s while a quick start has
// raised it to 10.
TEST_F(SimTurbineEngineTest, AColdStartReachesIdleOnTheStartTimeFactor) {
    struct Case {
        float factor;
        double seconds, tolerance;
    };
    for (const Case& c : std::vector<Case>{{0.02f, 36.5, 0.5}, {10.0f, 0.07, 0.02}}) {
        GlobalInput::jetEngineStartTimeFactor = c.factor;
        jet->engineRPM = 0.0f;
        jet->EngineStart();
        EXPECT_NEAR(SecondsToIdle(60), c.seconds, c.tolerance) << c.factor;
    }
}

TEST_F(SimTurbineEngineTest, AnEngineOffBelowIdleWindsDownFourTimesFaster) {
    jet->engineRPM = 900.0f;
    Run(10);
    // off below idle: 4 x 0.02 x 0.15 of the gap per second
    EXPECT_NEAR(jet->engineRPM, 900.0 * std::exp(-4 * 0.02 * 0.15 * 10), 2.0);
}

TEST_F(SimTurbineEngineTest, TheAfterburnerLightsFromLastFramesPercentAndEveryChangeGoesUp) {
    jet->hasAfterBurner = true;
    jet->engineON = true;
    struct Case {
        float percent;
        bool lit;
    };
    for (const Case& c : std::vector<Case>{{0.899f, false}, {0.9f, true}, {0.5f, false}}) {
        jet->engineRPM = 1000.0f + 5000.0f * c.percent;
        control->inputThrottle = c.percent;
        Step();  // publishes the percent of this RPM
        Step();  // decides on it
        EXPECT_EQ(jet->afterBurner, c.lit) << c.percent;
    }
    EXPECT_EQ(rootLog->received, (std::vector<std::string>{"AfterburnON", "AfterburnOFF"}));

    // Stopped at full power, the engine spools down through the top of its range without relighting.
    jet->engineRPM = 6000.0f;
    control->inputThrottle = 1.0f;
    Step(2);
    ASSERT_TRUE(jet->afterBurner);
    rootLog->received.clear();
    jet->EngineOff();
    for (int i = 0; i < 60; ++i) {
        Step();
        EXPECT_FALSE(jet->afterBurner) << i;
    }
    EXPECT_EQ(rootLog->received, (std::vector<std::string>{"AfterburnOFF"}));  // the stop's, and no relight
}

TEST_F(SimTurbineEngineTest, StartAndStopTellTheEnginesTreeAndTheRelay) {
    jet->EngineStart();
    EXPECT_TRUE(jet->engineON);
    jet->EngineOff();
    EXPECT_FALSE(jet->engineON);
    EXPECT_FALSE(jet->afterBurner);
    EXPECT_EQ(engineLog->received, (std::vector<std::string>{"EngineStartUp", "EngineShutOff"}));
    EXPECT_EQ(rootLog->received, (std::vector<std::string>{"AfterburnOFF"}));
    jet->InitialStateSync();
    EXPECT_EQ(rootLog->Count("AfterburnOFF"), 2);
}

TEST_F(SimTurbineEngineTest, FailuresStopTheEngineAndARepairDoesNotRestartIt) {
    engine::GameObject* soundObject = Make("Sound", engineObject);
    jet->engineSound = soundObject->AddComponent<engine::AudioSource>();
    auto* soundLog = soundObject->AddComponent<FlightModelMessageLog>();
    struct Case {
        const char* message;
        bool stopsAtOnce;
    };
    for (const Case& c :
         std::vector<Case>{{"EngineFailed", false}, {"EngineFailedDisrupt", true}, {"Explode", false}}) {
        jet->RePair();
        jet->EngineStart();
        jet->engineRPM = 5000.0f;
        control->inputThrottle = 0.8f;
        engineObject->SendMessage(c.message);
        EXPECT_TRUE(jet->engineFAILED) << c.message;
        EXPECT_TRUE(jet->engineDestroyed) << c.message;
        EXPECT_FALSE(jet->engineON) << c.message;
        Step();
        if (c.stopsAtOnce)
            EXPECT_EQ(jet->engineRPM, 0.0f) << c.message;
        else
            EXPECT_NEAR(jet->engineRPM, 5000.0f * (1.0f - 0.15f * kFrame), 0.1f) << c.message;
        EXPECT_EQ(soundLog->Count("_EngineOff"), 1) << c.message;  // only a plain failure tells the sound
        engineObject->SendMessage("RePair");
        EXPECT_FALSE(jet->engineFAILED);
        EXPECT_FALSE(jet->engineDestroyed);
        Run(1);
        EXPECT_FALSE(jet->engineON) << c.message;
    }
}

// The auxiliary units spool by the physics step per frame: the same frames give the same RPM at any frame rate.
TEST_F(SimTurbineEngineTest, AnAuxiliaryUnitSpoolsByThePhysicsStepEachFrame) {
    jet->useThrottle = false;
    jet->engineMaxRPM = 10000.0f;
    jet->EngineStart();
    std::vector<float> rpm;
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f}) {
        jet->engineRPM = 0.0f;
        Step(120, frame);
        rpm.push_back(jet->engineRPM);
    }
    const double expected = 10000.0 * (1.0 - std::pow(1.0 - 0.25 * 0.02, 120));
    EXPECT_NEAR(rpm[0], expected, 1.0);
    EXPECT_FLOAT_EQ(rpm[0], rpm[1]);
}

// The supercharger keeps full power until ambient pressure times the boost falls below 29.9 inHg.
TEST_F(SimTurbineEngineTest, APistonEngineLosesPowerOnceTheBoostCannotMakeUpTheAmbient) {
    auto* air = root->AddComponent<SimAtmosphere>();
    jet->isPistonEngine = true;
    jet->simAtmosphere_piston_only = air;
    jet->engineON = true;
    control->inputThrottle = 1.0f;
    struct Case {
        float altitude, factor;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 1.0f}, {9000.0f, -1.0f}}) {
        air->altitude = c.altitude;
        air->SlowUpdate();
        Step();
        const float ambient = air->pressure_inHg;
        const float expected =
            c.factor >= 0.0f ? c.factor : std::fmax((29.9f + (ambient * 2.0f - 29.9f) - 15.5f) / 14.4f, 0.0f);
        EXPECT_NEAR(jet->manifold_pressure_factor, expected, 1e-4f) << c.altitude;
        EXPECT_NEAR(jet->pistonEngine_manifold_pressure, std::fmin(15.5f, ambient) + 14.4f * expected, 1e-3f);
    }
    EXPECT_LT(jet->manifold_pressure_factor, 0.9f);
}

}  // namespace
}  // namespace sortie
