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

// Cold start switched off in the settings: the engine still starts by itself, through the start sequence. The core
// is set running 3 s after the request, but not before it turns at 10 RPM: a running core slower than that shuts
// itself down, and a cold core turns at about 7 RPM after 3 s.
TEST_F(SimpleEngineControlTest, AColdStartRunsTheCoreOnceItTurnsAtTenRPMThreeSecondsOrMoreAfterTheRequest) {
    Build(Controller::StartMode::Cold, false);
    Run(2.1);
    EXPECT_TRUE(fan->core.start);
    EXPECT_EQ(State(), EngineCore::EngineState::Off);  // the core is not stepped here: the test sets its RPM
    fan->core.coreRPM = 12.0f;
    Run(2.8);
    EXPECT_EQ(State(), EngineCore::EngineState::Off);  // not before 3 s
    Run(0.3);
    EXPECT_EQ(State(), EngineCore::EngineState::Active);
}

TEST_F(SimpleEngineControlTest, AColdCoreSlowerThanTenRPMIsSetRunningOnlyOnceItTurnsFastEnough) {
    Build(Controller::StartMode::Cold, false);
    Run(2.1);
    fan->core.CurrentEngineState = EngineCore::EngineState::Starting;  // the kit's ignition
    fan->core.clutching = true;
    fan->core.coreRPM = 7.0f;
    Run(5.0);
    EXPECT_EQ(State(), EngineCore::EngineState::Starting);
    fan->core.coreRPM = 10.0f;
    Run(0.6);
    EXPECT_EQ(State(), EngineCore::EngineState::Active);
    EXPECT_FALSE(fan->core.clutching);
}

// Stopped before it turned fast enough: the control stops asking.
TEST_F(SimpleEngineControlTest, AStartStoppedBeforeTheCoreRunsIsLeftOff) {
    GamePlaySettingsController::enableColdStart = true;
    Build(Controller::StartMode::Cold, true);
    startSwitch->ActionClick();  // to 1
    Run(1.0);
    fan->core.CurrentEngineState = EngineCore::EngineState::Starting;
    fan->core.start = false;
    Run(1.0);
    startSwitch->ActionClick();  // to 0
    fan->core.CurrentEngineState = EngineCore::EngineState::Off;
    fan->core.shutdown = false;
    Run(2.0);
    fan->core.coreRPM = 50.0f;  // spinning down
    Run(5.0);
    EXPECT_EQ(State(), EngineCore::EngineState::Off);
}

TEST_F(SimpleEngineControlTest, WithColdStartEnabledOnlyTheSwitchStartsAndStopsTheEngine) {
    GamePlaySettingsController::enableColdStart = true;
    Build(Controller::StartMode::Cold, true);
    Run(6.0);
    EXPECT_FALSE(fan->core.start);
    EXPECT_EQ(State(), EngineCore::EngineState::Off);

    startSwitch->ActionClick();  // to mode 1
    fan->core.coreRPM = 10.0f;   // turning, as the kit's core would be by then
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

// Below idle the core factor is negative; written as it is, the channel's angle would read back near 360 and the
// effects would see an engine hundreds of times as hot and loud as at full power.
TEST_F(SimpleEngineControlTest, TheChannelCarriesNoNegativeValues) {
    Build(Controller::StartMode::Cold, false);
    struct Case {
        EngineCore::EngineState state;
        float coreFactor, coreRPM;
        engine::Vector3 channel;
    } cases[] = {
        {EngineCore::EngineState::Off, -0.1075f, 0.0f, {0, 0, 0}},          // stopped
        {EngineCore::EngineState::Starting, -0.05f, 50.0f, {0, 0, 0.05f}},  // spooling in its start
        {EngineCore::EngineState::Active, -0.01f, 90.0f, {0, 0, 0.09f}},    // just below idle
    };
    for (const Case& c : cases) {
        fan->core.CurrentEngineState = c.state;
        fan->core.coreFactor = c.coreFactor;
        fan->core.coreRPM = c.coreRPM;
        fan->core.burnerFactor = 0.0f;
        Run(0.2);
        EXPECT_TRUE(engine::test::VectorNear(channel->transform()->localEulerAngles(), c.channel, 1e-3f))
            << engine::test::Show(channel->transform()->localEulerAngles());
    }
}

}  // namespace
}  // namespace sortie
