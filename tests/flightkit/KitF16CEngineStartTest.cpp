// The kit F-16C's engine from its start switch and its engine effects: the prefab flown in the FlightTest scene.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "game/aircraft/engines/SimABVFXController.h"
#include "game/aircraft/engines/SimEngineSFXController.h"
#include "game/flightkit/VantoSkyra_SimpleEngineControl.h"
#include "game/frontend/GamePlaySettingsController.h"
#include "game/interaction/Interactable_Object.h"
#include "tests/flightkit/F16CFlightTest.h"

namespace sortie {
namespace {

using engine::Vector3;
using test::Controls;

class KitF16CEngineStart : public test::F16CFlightTest {
protected:
    void TearDown() override {
        GamePlaySettingsController::enableColdStart = false;
        F16CFlightTest::TearDown();
    }
    Interactable_Object* StartSwitch() const {
        engine::Transform* t = root->transform()->Find("Engine/ENG START");
        return t != nullptr ? t->GetComponent<Interactable_Object>() : nullptr;
    }
    engine::Vector3 Channel() const { return root->transform()->Find("Engine/EngineState")->localEulerAngles(); }
    static Controls Idle(float) { return Controls{}; }
};

// Started cold by its switch, the core runs once it turns at 10 RPM, spools to idle and is still running a minute
// later, with a live throttle. Set running at 3 s, when it turns at about 7 RPM, it would shut itself down.
TEST_F(KitF16CEngineStart, ASwitchColdStartIsStillRunningAfterAMinute) {
    GamePlaySettingsController::enableColdStart = true;
    Spawn(Vector3(0, 3, -1400));
    Fly(2.5f, Idle);
    ASSERT_EQ(fan->core.CurrentEngineState, EngineCore::EngineState::Off);  // nothing starts by itself
    Interactable_Object* sw = StartSwitch();
    ASSERT_NE(sw, nullptr);
    sw->ActionClick();
    ASSERT_EQ(sw->selected_mode, 1);

    float runAt = -1.0f, rpmAtRun = 0.0f, rpmAt3 = 0.0f;
    bool stopped = false;
    Fly(60.0f, Idle, [&](float t) {
        const EngineCore& core = fan->core;
        if (t <= 3.0f) rpmAt3 = core.coreRPM;
        if (runAt < 0.0f && core.CurrentEngineState == EngineCore::EngineState::Active) {
            runAt = t;
            rpmAtRun = core.coreRPM;
        }
        if (runAt >= 0.0f && core.CurrentEngineState != EngineCore::EngineState::Active) stopped = true;
    });
    RecordProperty("core_rpm_at_3_s", std::to_string(rpmAt3));
    RecordProperty("run_at_s", std::to_string(runAt));
    EXPECT_LT(rpmAt3, 10.0f);  // the fault's case: too slow to run at 3 s
    EXPECT_GE(runAt, 3.0f);
    EXPECT_GE(rpmAtRun, 10.0f);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(fan->core.CurrentEngineState, EngineCore::EngineState::Active);
    const float idle = fan->core.functionalRPM * fan->core.idlePercentage / 100.0f;
    EXPECT_GT(fan->core.coreRPM, 0.9f * idle);
    EXPECT_LT(fan->core.coreRPM, 1.3f * idle);

    const float idleFactor = fan->core.coreFactor;
    Fly(5.0f, [](float) { return Controls{0, 0, 0, 0.8f}; });
    EXPECT_GT(fan->core.coreFactor, idleFactor + 0.3f);

    sw->ActionClick();  // to 0: stopped
    Fly(1.0f, Idle);
    EXPECT_EQ(fan->core.CurrentEngineState, EngineCore::EngineState::Off);
}

// The engine-state channel drives the flame, the engine sound and the heat sphere: just short of the afterburner,
// (0.098, 0.98, 0.98), the flame burns at 0.098 and the heat sphere is 2.18 times its radius (2.2 at full military
// power); with the afterburner about 1.1 and 4.2 times.
TEST_F(KitF16CEngineStart, TheEffectsFollowTheEngineStateChannel) {
    // Carried level at 5000 m; the engine control starts the engine hot 2 s after spawn, as after an air start.
    Spawn(Vector3(0, 5000, 0));
    GearUp();
    body->SetVelocity(Vector3(0, 0, 200));
    auto* flame = root->transform()->Find("Engine/Flame")->GetComponent<SimABVFXController>();
    auto* sound = root->transform()->Find("Engine/EngineSound")->GetComponent<SimEngineSFXController>();
    ASSERT_TRUE(flame != nullptr && sound != nullptr);
    auto* heat = sound->heatSignature.get();
    auto* source = sound->targetEngineAudioSource.get();
    ASSERT_TRUE(heat != nullptr && source != nullptr);
    const float radius = sound->heat_radius_org;
    EXPECT_FLOAT_EQ(radius, 0.5f);

    Fly(20.0f, [](float) { return Controls{0, 0, 0, 0.98f}; });
    engine::Vector3 c = Channel();
    EXPECT_NEAR(c.x, 0.098f, 0.005f);
    EXPECT_NEAR(c.y, 0.98f, 0.01f);
    EXPECT_NEAR(c.z, 1.01f, 0.02f);
    EXPECT_NEAR(flame->burner_intensity, c.x, 1e-3f);
    EXPECT_NEAR(heat->radius, (2.0f * c.x + c.y + 1.0f) * radius, 0.01f);
    EXPECT_NEAR(heat->radius, 2.18f * radius, 0.05f);
    EXPECT_NEAR(source->volume, c.z, 0.05f);

    Fly(20.0f, [](float) { return Controls{0, 0, 0, 1.0f}; });
    c = Channel();
    EXPECT_NEAR(c.x, 1.1f, 0.02f);
    EXPECT_NEAR(flame->burner_intensity, 1.1f, 0.02f);
    EXPECT_NEAR(heat->radius, 4.2f * radius, 0.1f);

    // Engine stopped: silence and the sphere back to its own radius.
    root->GetComponentInChildren<VantoSkyra_SimpleEngineControl>()->StopEngineNow();
    Fly(30.0f, [](float) { return Controls{}; });
    EXPECT_NEAR(source->volume, 0.0f, 0.02f);
    EXPECT_NEAR(heat->radius, radius, 0.05f);
}

}  // namespace
}  // namespace sortie
