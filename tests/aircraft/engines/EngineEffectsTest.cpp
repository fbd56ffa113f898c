// The engine's flame, sounds, heat and propeller, read from the engine-state channel or the engine model, and
// the exhaust temperature and nozzle that follow the engine.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/aircraft/engines/SimABVFXController.h"
#include "game/aircraft/engines/SimEngineExhaustTemp.h"
#include "game/aircraft/engines/SimEngineSFXController.h"
#include "game/aircraft/engines/SimNozzleController.h"
#include "game/aircraft/engines/SimPropAnimation.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Vector3;

class EngineEffectsTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        engineObject = Make("Engine");
        channel = Make("EngineState", engineObject);
    }
    // The channel as its writers set it: local Euler angles (burner, core, RPM fraction).
    void Publish(float burner, float core, float rpm) {
        channel->transform()->SetLocalEulerAngles(Vector3(burner, core, rpm));
    }
    void Run(double seconds) { Step(static_cast<int>(std::lround(seconds * 60.0))); }

    engine::GameObject* engineObject = nullptr;
    engine::GameObject* channel = nullptr;
};

TEST_F(EngineEffectsTest, TheSoundsAndTheHeatFollowTheChannel) {
    auto* sfx = engineObject->AddComponent<SimEngineSFXController>();
    sfx->inputTransform = channel->transform();
    sfx->targetEngineAudioSource = Make("Sound", engineObject)->AddComponent<engine::AudioSource>();
    sfx->targetAfterBurnerAudioSource = Make("Burner", engineObject)->AddComponent<engine::AudioSource>();
    sfx->targetFanMaxAudioSource = Make("FanMax", engineObject)->AddComponent<engine::AudioSource>();
    auto* heat = Make("Heat", engineObject)->AddComponent<engine::SphereCollider>();
    heat->radius = 2.0f;
    sfx->heatSignature = heat;
    struct Case {
        const char* what;
        Vector3 state;
        float heat, pitch, volume, fanMax;
    };
    const std::vector<Case> cases{
        {"military", {0.1f, 1.0f, 1.0f}, 2.2f, 2.5f, 1.0f, 1.0f},
        {"full burner", {1.1f, 1.0f, 1.0f}, 4.2f, 2.5f, 1.0f, 1.0f},
        {"AI idle", {0.1f, 0.1f, 0.1f}, 1.3f, 0.7f, 0.25f, 0.0f},
        {"stopped", {0.0f, 0.0f, 0.0f}, 1.0f, 0.5f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Publish(c.state.x, c.state.y, c.state.z);
        Run(15);  // the sounds ease by the frame time: long enough to settle
        EXPECT_NEAR(heat->radius, 2.0f * c.heat, 1e-4f) << c.what;
        EXPECT_NEAR(sfx->engine_pitch, c.pitch, 1e-5f) << c.what;
        EXPECT_NEAR(sfx->engine_volume, c.volume, 1e-5f) << c.what;
        EXPECT_NEAR(sfx->targetEngineAudioSource->pitch, c.pitch, 1e-3f) << c.what;
        EXPECT_NEAR(sfx->targetEngineAudioSource->volume, c.volume, 1e-3f) << c.what;
        EXPECT_NEAR(sfx->targetAfterBurnerAudioSource->volume, c.state.x, 1e-3f) << c.what;
        EXPECT_NEAR(sfx->targetFanMaxAudioSource->volume, c.fanMax, 1e-3f) << c.what;
    }
    engineObject->SendMessage("Explode");
    EXPECT_FALSE(engineObject->activeSelf());
}

TEST_F(EngineEffectsTest, AnUnseenFlameJumpsToTheChannelsBurnerFactor) {
    auto* flame = engineObject->AddComponent<SimABVFXController>();
    flame->input_rotateTransform = channel->transform();
    auto* core = Make("Core", engineObject)->AddComponent<engine::ParticleSystem>();
    core->transform()->SetLocalScale(Vector3(2, 3, 5));
    flame->burner_flame_particle = core;
    auto* light = Make("Light", engineObject)->AddComponent<engine::Light>();
    light->range = 0.0f;
    flame->burnerLight = light;
    auto* sphere = Make("FireSphere", engineObject)->AddComponent<engine::ParticleSystem>();
    flame->burner_FireSphere_particle = sphere;
    struct Case {
        const char* what;
        float burner;
        float sphereRate;
    };
    for (const Case& c : std::vector<Case>{{"military", 0.1f, 0.0f}, {"full burner", 1.1f, 110.0f}}) {
        Publish(c.burner, 1.0f, 1.0f);
        Run(0.6);  // two 0.25 s ticks: read, then jump
        EXPECT_FLOAT_EQ(flame->burner_intensity, c.burner) << c.what;
        EXPECT_NEAR(flame->burner_flame_intensity, c.burner, 1e-5f) << c.what;
        EXPECT_NEAR(core->transform()->localScale().z, c.burner, 1e-5f) << c.what;
        EXPECT_EQ(core->transform()->localScale().x, 2.0f);
        EXPECT_NEAR(light->range, 10.0f * c.burner, 1e-4f) << c.what;
        EXPECT_NEAR(light->intensity, c.burner, 1e-5f) << c.what;
        EXPECT_NEAR(sphere->emission.rateOverTime, c.sphereRate, 1e-3f) << c.what;
        EXPECT_NEAR(sphere->velocityOverLifetime.velocity.z, -c.sphereRate / 10.0f, 1e-4f) << c.what;
    }
}

TEST_F(EngineEffectsTest, ASeenFlameEasesItsTintEveryFrame) {
    auto* flame = engineObject->AddComponent<SimABVFXController>();
    auto* mesh = Make("Flame", engineObject)->AddComponent<engine::MeshRenderer>();
    mesh->SetSharedMaterial(std::make_shared<engine::Material>());
    flame->engineFlameRenderer = mesh;
    mesh->SetVisible(true);
    flame->burner_intensity = 1.0f;
    Step();
    EXPECT_NEAR(flame->burner_flame_intensity, 2.0f * kFrame, 1e-5f);
    Run(3);
    const engine::Color tint = mesh->material()->GetColor("_TintColor");
    EXPECT_NEAR(tint.r, 1.0f, 1e-3f);  // full by half intensity
}

TEST_F(EngineEffectsTest, APropellerWindmillsOnTheGroundRollAndSwapsItsBlades) {
    engine::GameObject* jet = Make("Jet");
    auto* aircraft = jet->AddComponent<SimAircraft>();
    aircraft->isHeli = true;
    auto* engineModel = engineObject->AddComponent<SimTurbineEngine>();
    auto* prop = engineObject->AddComponent<SimPropAnimation>();
    prop->aircraft = aircraft;
    prop->propEngine = engineModel;
    auto* disc = Make("Disc", engineObject)->AddComponent<engine::MeshRenderer>();
    auto* blades = Make("Blades", engineObject)->AddComponent<engine::MeshRenderer>();
    prop->propSpinRender.emplace_back(disc);
    prop->propSpinRender.emplace_back(nullptr);  // a missing entry is skipped
    prop->propStaticRender.emplace_back(blades);
    Step();
    aircraft->fwdGndspeed = 30.0f;  // stopped engine, rolling
    Run(0.2);
    EXPECT_FLOAT_EQ(prop->propRPM, 120.0f);
    EXPECT_TRUE(disc->enabled());
    EXPECT_FALSE(blades->enabled());
    aircraft->fwdGndspeed = 20.0f;
    Run(0.2);
    EXPECT_FLOAT_EQ(prop->propRPM, 80.0f);
    EXPECT_FALSE(disc->enabled());
    EXPECT_TRUE(blades->enabled());
    engineModel->engineRPM = 2000.0f;
    engineModel->engineDestroyed = true;
    Run(0.2);
    EXPECT_FALSE(disc->enabled());
    EXPECT_TRUE(blades->enabled());
}

// The exhaust after a start rises toward 1000 degrees and settles toward 700 after 5 s; a shutdown first raises it
// toward 800, and 5 s later it cools toward the ambient air at a tenth of the heating rate. Each 0.05 s tick
// closes the gap by the last frame's duration times the rate.
TEST_F(EngineEffectsTest, TheExhaustTemperatureFollowsAStartAndAShutdown) {
    auto* air = engineObject->AddComponent<SimAtmosphere>();
    auto* exhaust = engineObject->AddComponent<SimEngineExhaustTemp>();
    exhaust->simAtmosphere = air;
    Step();
    EXPECT_NEAR(exhaust->targetTemp, 43.3f, 1e-3f);
    exhaust->exhaustTemp = 43.3f;
    const auto after = [](float from, float to, float rate, int ticks) {
        return to + (from - to) * std::pow(1.0f - rate * kFrame, static_cast<float>(ticks));
    };
    engineObject->SendMessage("EngineStartUp");
    EXPECT_EQ(exhaust->targetTemp, 1000.0f);
    Run(4.9);  // 98 ticks
    EXPECT_NEAR(exhaust->exhaustTemp, after(43.3f, 1000.0f, 1.0f, 98), 1.0f);
    Run(0.2);
    EXPECT_EQ(exhaust->targetTemp, 700.0f);
    Run(200);  // cooling toward the running value goes at a tenth of the rate
    EXPECT_NEAR(exhaust->exhaustTemp, 700.0f, 1.0f);
    engineObject->SendMessage("EngineShutOff");
    EXPECT_EQ(exhaust->targetTemp, 800.0f);
    Run(4.9);
    EXPECT_GT(exhaust->exhaustTemp, 780.0f);
    Run(0.2);
    EXPECT_NEAR(exhaust->targetTemp, 43.3f, 1e-3f);
    const float before = exhaust->exhaustTemp;
    Run(1.0);  // 20 ticks at a tenth of the rate
    EXPECT_NEAR(exhaust->exhaustTemp, after(before, 43.3f, 0.1f, 20), 0.5f);
}

TEST(SimNozzleSteps, TheThrottleStepsTheNozzle) {
    struct Case {
        float input, step;
    };
    for (const Case& c : std::vector<Case>{{0.0f, 0.0f},
                                           {0.19f, 0.0f},
                                           {0.2f, 0.2f},
                                           {0.5f, 0.4f},
                                           {0.6f, 0.6f},
                                           {0.85f, 0.8f},
                                           {0.9f, 1.0f},
                                           {1.0f, 1.0f},
                                           {-0.3f, -0.3f},
                                           {1.2f, 1.2f}})
        EXPECT_EQ(SimNozzleController::StepOf(c.input), c.step) << c.input;
}

// The nozzle wide open with the throttle pulled to half heads for the 0.4 step by 0.01 a frame, with its actuator
// sound on while the gap is above 0.5; in the afterburner it follows the engine's range and lights the flame.
TEST_F(EngineEffectsTest, TheNozzleWalksToItsStepAndDrivesTheFlame) {
    engine::GameObject* jet = Make("Jet");
    auto* control = jet->AddComponent<SimAircraftControl>();
    control->enableThrottleInput = false;
    auto* engineModel = engineObject->AddComponent<SimTurbineEngine>();
    engineModel->aircraftControl = control;
    auto* nozzle = engineObject->AddComponent<SimNozzleController>();
    nozzle->simTurbineEngine = engineModel;
    auto* flame = Make("Flame", engineObject)->AddComponent<SimABVFXController>();
    nozzle->AB_VFX = flame;
    auto* sound = Make("Actuator", engineObject)->AddComponent<engine::AudioSource>();
    sound->clip = std::make_shared<engine::AudioClip>();
    sound->clip->length = 2.0f;
    nozzle->audioNozzleSFX = sound;
    control->inputThrottle = 0.5f;
    Step();
    EXPECT_TRUE(sound->mute);  // until 5 s in
    EXPECT_EQ(flame->burner_intensity, 0.0f);
    EXPECT_EQ(nozzle->exhaust_control_out_target, 0.4f);
    EXPECT_NEAR(nozzle->exhaust_control_out, 0.99f, 1e-5f);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_NEAR(sound->volume, 0.6f, 1e-5f);
    Step(30);
    EXPECT_NEAR(nozzle->exhaust_control_out, 0.69f, 1e-4f);
    EXPECT_FALSE(sound->isPlaying());  // the gap is below 0.5 now
    Step(60);
    EXPECT_NEAR(nozzle->exhaust_control_out, 0.4f, 0.011f);

    engineModel->SetEnabled(false);  // the test sets the engine's state
    engineModel->afterBurner = true;
    engineModel->enginePercent = 0.95f;  // the step of 1 - 0.95 is 0
    const float start = nozzle->exhaust_control_out;
    Step(100);
    EXPECT_EQ(nozzle->exhaust_control_out_target, 0.0f);
    EXPECT_NEAR(nozzle->exhaust_control_out, start - 0.1f, 1e-4f);  // 0.001 a frame in the burner
    EXPECT_NEAR(flame->burner_intensity, 1.0f - nozzle->exhaust_control_out, 1e-6f);
    Run(5);
    EXPECT_FALSE(sound->mute);
}

}  // namespace
}  // namespace sortie
