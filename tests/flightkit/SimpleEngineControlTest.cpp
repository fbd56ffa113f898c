#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/EngineCore.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/flightkit/VantoSkyra_SimpleEngineControl.h"
#include "game/frontend/GamePlaySettingsController.h"
#include "game/interaction/Interactable_Object.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

// An aircraft root with one turbofan and its engine control; the kit itself is not stepped, only the control's
// requests to the engine core are watched.
class SimpleEngineControlTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        GamePlaySettingsController::enableColdStart = false;
        VantoSkyra_Input::throttleControl = 0.0f;
    }
    void TearDown() override {
        GamePlaySettingsController::enableColdStart = false;
        VantoSkyra_Input::throttleControl = 0.0f;
    }

    void Build(Controller::StartMode mode, bool withSwitch) {
        root = Make("Jet", nullptr, false);
        body = root->AddComponent<engine::Rigidbody>();
        aircraft = root->AddComponent<FixedController>();
        aircraft->SetEnabled(false);  // not stepped: the test plays the kit's part
        aircraft->m_rigidbody = body;
        aircraft->m_startMode = mode;
        aircraft->isControllable = true;
        aircraft->fuelLevel = 3000.0f;
        fan = Make("Engine", root)->AddComponent<SkyralisTurbofan>();
        fan->SetEnabled(false);
        fan->reheatSystem = SkyralisTurbofan::ReheatSystem::Afterburning;
        fan->core.controller = aircraft;
        channel = Make("EngineState", root);
        control = Make("EngineControl", root)->AddComponent<VantoSkyra_SimpleEngineControl>();
        control->fixedController = aircraft;
        control->engine = fan;
        control->transformOutputData = channel->transform();
        if (withSwitch) {
            startSwitch = Make("EngineStart", root)->AddComponent<Interactable_Object>();
            control->engine_start_switch = startSwitch;
        }
        root->SetActive(true);
    }
    void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    EngineCore::EngineState State() const { return fan->core.CurrentEngineState; }

    engine::GameObject* root = nullptr;
    engine::Rigidbody* body = nullptr;
    FixedController* aircraft = nullptr;
    SkyralisTurbofan* fan = nullptr;
    engine::GameObject* channel = nullptr;
    VantoSkyra_SimpleEngineControl* control = nullptr;
    Interactable_Object* startSwitch = nullptr;
};

TEST_F(SimpleEngineControlTest, AHotStartRequestsTheEngineTwoSecondsAfterSpawn) {
    Build(Controller::StartMode::Hot, true);
    Run(1.9);
    EXPECT_EQ(State(), EngineCore::EngineState::Off);
    Run(0.2);
    EXPECT_EQ(State(), EngineCore::EngineState::Active);  // a hot start runs at once
    EXPECT_EQ(startSwitch->selected_mode, 1);
}

TEST_F(SimpleEngineControlTest, AColdStartRunsTheCoreThreeSecondsAfterTheRequest) {
    // Cold start switched off in the settings: the engine still starts by itself, through the start sequence.
    Build(Controller::StartMode::Cold, false);
    Run(2.1);
    EXPECT_TRUE(fan->core.start);
    EXPECT_EQ(State(), EngineCore::EngineState::Off);  // the core is not stepped here
    Run(3.0);
    EXPECT_EQ(State(), EngineCore::EngineState::Active);
}

TEST_F(SimpleEngineControlTest, WithColdStartEnabledOnlyTheSwitchStartsAndStopsTheEngine) {
    GamePlaySettingsController::enableColdStart = true;
    Build(Controller::StartMode::Cold, true);
    Run(6.0);
    EXPECT_FALSE(fan->core.start);
    EXPECT_EQ(State(), EngineCore::EngineState::Off);

    startSwitch->ActionClick();  // to mode 1
    Run(3.1);
    EXPECT_EQ(State(), EngineCore::EngineState::Active);
    startSwitch->ActionClick();  // back to mode 0
    Step();
    EXPECT_TRUE(fan->core.shutdown);
}

TEST_F(SimpleEngineControlTest, TheBurnerLightsOnlyAtFullThrottleAndAHighCoreFactor) {
    Build(Controller::StartMode::Cold, false);
    struct Case {
        float throttle, coreFactor;
        bool burner;
    } cases[] = {{0.99f, 0.95f, true}, {0.99f, 0.9f, false}, {0.98f, 0.95f, false}, {1.0f, 1.0f, true}};
    for (const Case& c : cases) {
        VantoSkyra_Input::throttleControl = c.throttle;
        fan->core.coreFactor = c.coreFactor;
        Run(0.2);
        EXPECT_EQ(fan->core.afterburnerOperative, c.burner) << c.throttle << ", core factor " << c.coreFactor;
    }
}

TEST_F(SimpleEngineControlTest, TheChannelCarriesBurnerCoreAndRpm) {
    Build(Controller::StartMode::Cold, false);
    fan->core.CurrentEngineState = EngineCore::EngineState::Active;
    fan->core.burnerFactor = 0.5f;
    fan->core.coreFactor = 0.8f;
    fan->core.functionalRPM = 1000.0f;
    fan->core.coreRPM = 600.0f;
    Run(0.2);
    const engine::Vector3 e = channel->transform()->localEulerAngles();
    EXPECT_NEAR(e.x, 0.58f, 1e-3f);
    EXPECT_NEAR(e.y, 0.8f, 1e-3f);
    EXPECT_NEAR(e.z, 0.6f, 1e-3f);
    fan->core.CurrentEngineState = EngineCore::EngineState::Off;
    Run(0.2);
    EXPECT_NEAR(channel->transform()->localEulerAngles().x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace sortie
