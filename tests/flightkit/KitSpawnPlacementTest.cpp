#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/ui/Widgets.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/VantoSkyra_GearControl.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/flightkit/VantoSkyra_SnapOnTerrain.h"
#include "game/foundation/UISliderLock.h"
#include "game/frontend/GamePlaySettingsController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/Interactable_Object.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;
using engine::test::VectorNear;
using Snap = VantoSkyra_SnapOnTerrain;
using Mode = Controller::StartMode;

// The ground rises along x: 10 m at x = 0 to 50 m at x = 1000 (a plane, so every point is known exactly).
constexpr int kGroundLayer = 8;
float Ground(float x) {
    return 10.0f + 0.04f * x;
}
constexpr float kX = 200.0f, kZ = 300.0f;  // where the aircraft is created
constexpr float kHeading = 30.0f;
constexpr float kSentinel = 0.42f;  // a published throttle nobody else writes

class KitSpawnPlacementTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        GamePlaySettingsController::enableColdStart = false;
        VantoSkyra_Input::enableControlInputs = true;
        VantoSkyra_Input::throttleControl = kSentinel;

        GameObject* terrain = Make("Terrain");
        terrain->SetLayer(kGroundLayer);
        auto* field = terrain->AddComponent<engine::TerrainCollider>();
        field->size = {1000, 100, 1000};
        field->Generate(2, [](float u, float) { return Ground(u * 1000.0f) / 100.0f; });

        // The touch panel's throttle, held by its lock, and the scene's manager.
        GameObject* panel = Make("TouchPanel");
        auto* touch = panel->AddComponent<AdvancedTouchControlController>();
        GameObject* sliderObject = Make("Throttle", panel);
        throttle = sliderObject->AddComponent<engine::Slider>();
        throttle->SetValue(0.5f);
        auto* lock = sliderObject->AddComponent<UISliderLock>();
        lock->targetSlider = throttle;
        lock->sliderValue = 0.5f;
        touch->sldThrottle = throttle;
        touch->sldRudder = Make("Rudder", panel)->AddComponent<engine::Slider>();
        Make("TouchManager")->AddComponent<BasicTouchControlManager>()->advTouchControl = touch;
    }
    void TearDown() override {
        GamePlaySettingsController::enableColdStart = false;
        VantoSkyra_Input::enableControlInputs = true;
        VantoSkyra_Input::throttleControl = 0.0f;
    }

    // A small aircraft: body (its own forces off), kit controller base, the pilot-input hub, and a gear control
    // with its lever and a gear actuator that is down. Created inactive, then woken at a height above the ground
    // of its origin, as the session instantiates a prefab at its spawn spot.
    GameObject* Aircraft(float originAboveGround, bool overGround = true) {
        const float x = overGround ? kX : 5000.0f;  // beyond the terrain's edge: nothing below
        const float ground = overGround ? Ground(kX) : 0.0f;
        GameObject* jet = Make("Jet", nullptr, false);
        jet->transform()->SetPositionAndRotation({x, ground + originAboveGround, kZ},
                                                 Quaternion::Euler(0, kHeading, 0));
        body = jet->AddComponent<Rigidbody>();
        body->useGravity = false;
        controller = jet->AddComponent<Controller>();
        jet->AddComponent<VantoSkyra_Input>();
        auto* gearObject = Make("Gear", jet);
        gear = gearObject->AddComponent<VantoSkyra_GearControl>();
        gear->autoGearUp = false;
        lever = Make("GearLever", gearObject)->AddComponent<Interactable_Object>();
        gear->gearLever = lever;
        gear->controller = controller;
        actuator = gearObject->AddComponent<SkyralisActuator>();
        actuator->actuatorType = SkyralisActuator::ActuatorType::LandingGear;
        actuator->actuatorMode = SkyralisActuator::ActuatorMode::DefaultOpen;
        actuator->actuatorAnimator = gearObject->AddComponent<engine::Animator>();
        actuator->Initialize();
        controller->gearActuator = actuator;
        snap = jet->AddComponent<Snap>();
        jet->SetActive(true);
        return jet;
    }

    // Runs until the game clock reaches t seconds.
    void RunTo(double t) {
        while (world.time() + 1e-9 < t)
            Step();
    }

    engine::Slider* throttle = nullptr;
    Rigidbody* body = nullptr;
    Controller* controller = nullptr;
    VantoSkyra_GearControl* gear = nullptr;
    Interactable_Object* lever = nullptr;
    SkyralisActuator* actuator = nullptr;
    Snap* snap = nullptr;
};

TEST_F(KitSpawnPlacementTest, MeasuredHeightBelowFiftyMetresStartsOnTheGround) {
    // The height is measured from 1 m above the origin: an origin 48 m up measures 49 m, one 49 m up 50 m. Over
    // the ray's 100 km a hit distance resolves to about a centimetre, so the air start is shown 2 cm above 50 m.
    struct Case {
        const char* what;
        float originAboveGround;
        bool overGround;
        float measured;
        bool ground;
    };
    const std::vector<Case> cases = {
        {"measures 49 m", 48.0f, true, 49.0f, true},
        {"measures 50 m", 49.02f, true, 50.02f, false},
        {"high", 3000.0f, true, 3001.0f, false},
        {"no ground below", 3000.0f, false, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* jet = Aircraft(c.originAboveGround, c.overGround);
        EXPECT_NEAR(snap->altitude_AGL, c.measured, 1e-2f);
        EXPECT_TRUE(snap->_lock);
        EXPECT_EQ(snap->ground_mode, c.ground);
        EXPECT_EQ(lever->selected_mode, c.ground ? 0 : 1);  // an air start shows the lever up
        const Vector3 want = c.ground ? Vector3::zero() : jet->transform()->forward() * 200.0f;
        EXPECT_TRUE(VectorNear(snap->lockVelocity, want, 1e-3f));
        Step();
        EXPECT_FLOAT_EQ(throttle->value(), c.ground ? 0.0f : 0.75f);
        world.DestroyImmediate(jet);
    }
}

TEST_F(KitSpawnPlacementTest, GroundHoldFollowsTheTerrainThreeMetresAboveTheContactForTwoSeconds) {
    GameObject* jet = Aircraft(30.0f);
    RunTo(0.1);
    EXPECT_TRUE(VectorNear(jet->transform()->position(), {kX, Ground(kX) + 3.0f, kZ}, 1e-2f));
    EXPECT_TRUE(VectorNear(body->velocity(), Vector3::zero(), 1e-4f));

    // Carried sideways during the hold (a moving deck would do it), it stays on the surface below its origin.
    const float x2 = 700.0f;
    body->SetPosition({x2, 80.0f, kZ});
    RunTo(1.9);
    EXPECT_TRUE(VectorNear(jet->transform()->position(), {x2, Ground(x2) + 3.0f, kZ}, 1e-2f));

    // After 2 s it is no longer snapped, only kept still.
    RunTo(2.1);
    EXPECT_FALSE(snap->ground_mode);
    body->SetPosition({x2, 80.0f, kZ});
    RunTo(5.0);
    EXPECT_TRUE(VectorNear(jet->transform()->position(), {x2, 80.0f, kZ}, 1e-2f));
    EXPECT_TRUE(snap->_lock);
}

TEST_F(KitSpawnPlacementTest, AirStartCarriesTheAircraftAtCruiseSpeedAndRaisesTheGearAtSevenAndAHalfSeconds) {
    GameObject* jet = Aircraft(3000.0f);
    const Vector3 start = jet->transform()->position();
    const Vector3 forward = jet->transform()->forward();
    RunTo(7.4);
    EXPECT_TRUE(VectorNear(body->velocity(), forward * 200.0f, 1e-2f));
    EXPECT_TRUE(VectorNear(body->angularVelocity(), Vector3::zero(), 1e-6f));
    EXPECT_EQ(actuator->targetActuationLevel, 0.0f);
    RunTo(7.6);
    EXPECT_EQ(actuator->targetActuationLevel, 1.0f);  // the gear control retracts
    EXPECT_TRUE(gear->in_transition);
    RunTo(10.0);
    // Straight ahead at 200 m/s since creation (to within the first step).
    EXPECT_LT((jet->transform()->position() - (start + forward * 2000.0f)).magnitude(), 5.0f);
}

TEST_F(KitSpawnPlacementTest, PilotInputsAreIgnoredUntilTheHoldEnds) {
    struct Case {
        const char* what;
        float originAboveGround;
        double release;  // s
        float throttle;  // what the hub publishes once released
    };
    const std::vector<Case> cases = {
        {"ground start", 30.0f, 10.0, 0.0f},
        {"air start", 3000.0f, 18.0, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VantoSkyra_Input::throttleControl = kSentinel;
        GameObject* jet = Aircraft(c.originAboveGround);
        EXPECT_FALSE(VantoSkyra_Input::enableControlInputs);  // from creation on
        const double t0 = world.time();
        RunTo(t0 + c.release - 0.1);
        EXPECT_FALSE(VantoSkyra_Input::enableControlInputs);
        EXPECT_FLOAT_EQ(VantoSkyra_Input::throttleControl, kSentinel);  // nothing was published
        ASSERT_NE(jet->GetComponent<Snap>(), nullptr);
        RunTo(t0 + c.release + 0.1);
        EXPECT_TRUE(VantoSkyra_Input::enableControlInputs);
        EXPECT_FLOAT_EQ(VantoSkyra_Input::throttleControl, c.throttle);
        EXPECT_EQ(jet->GetComponent<Snap>(), nullptr);  // removed itself
        // Free: the body keeps what it had and is no longer reset.
        body->SetVelocity({1, 2, 3});
        Step(3);
        EXPECT_TRUE(VectorNear(body->velocity(), {1, 2, 3}, 1e-3f));
        world.DestroyImmediate(jet);
    }
}

TEST_F(KitSpawnPlacementTest, ColdStartSettingAppliesToGroundStartsOnly) {
    struct Case {
        bool coldSetting;
        float originAboveGround;
        Mode want;
    };
    const std::vector<Case> cases = {
        {false, 30.0f, Mode::Hot},
        {true, 30.0f, Mode::Cold},
        {false, 3000.0f, Mode::Hot},
        {true, 3000.0f, Mode::Hot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.coldSetting ? "cold" : "hot") + " setting, " +
                     (c.originAboveGround < 50 ? "ground" : "air"));
        GamePlaySettingsController::enableColdStart = c.coldSetting;
        GameObject* jet = Aircraft(c.originAboveGround);
        EXPECT_EQ(controller->m_startMode, c.want);
        world.DestroyImmediate(jet);
    }
}

}  // namespace
}  // namespace sortie
