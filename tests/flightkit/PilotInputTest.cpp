#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/Widgets.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/frontend/InputSettingsController.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/GyroInput.h"
#include "game/interaction/StickInputMonitor.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::InputSystem;
using engine::Slider;
using engine::Vector3;

// The hub's statics are process-wide: every case starts from class initialisation.
void ResetHub() {
    using H = VantoSkyra_Input;
    H::enableControlInputs = true;
    for (float* f :
         {&H::rudderControl, &H::aileronControl, &H::elevatorControl, &H::throttleControl, &H::pitchTrimInput,
          &H::rollTrimInput, &H::yawTrimInput, &H::aileronCalibrate, &H::elevatorCalibrate, &H::rudderCalibrate,
          &H::_rudderCalibrate, &H::_aileronCalibrate, &H::_elevatorCalibrate, &H::_rudderControl, &H::_aileronControl,
          &H::_elevatorControl, &H::_throttleControl})
        *f = 0.0f;
    StickInputMonitor::mode = 0;
    MainUICanvasController::_isVR = false;
    InputSettingsController::Roll_Sens = InputSettingsController::Pitch_Sens = InputSettingsController::Yaw_Sens = 0;
    InputSettingsController::use_gyro = false;
    GyroInput::gyroEnabled = false;
    GyroInput::elevatorCenter = 0.0f;
}

class PilotInputHub : public engine::test::EngineTest {
protected:
    void SetUp() override {
        ResetHub();
        InputSettingsController::Roll_Sens = InputSettingsController::Pitch_Sens = 1.0f;
        InputSettingsController::Yaw_Sens = 1.0f;
        Tilt({0.0f, 0.0f, -1.0f});  // flat on the table, where the hub calibrates
    }
    void TearDown() override { ResetHub(); }

    void Tilt(const Vector3& acceleration) { InputSystem::Of(world).pending().acceleration = acceleration; }

    // The touch panel with its two sliders and the scene's manager.
    void MakeCockpit() {
        GameObject* panelGo = Make("TouchPanel");
        panel = panelGo->AddComponent<AdvancedTouchControlController>();
        throttle = Make("Throttle", panelGo)->AddComponent<Slider>();
        throttle->SetMinValue(-1.0f);  // wider than a real slider, to see the clamps
        throttle->SetMaxValue(2.0f);
        rudder = Make("Rudder", panelGo)->AddComponent<Slider>();
        rudder->SetMinValue(-1.0f);
        panel->sldThrottle = throttle;
        panel->sldRudder = rudder;
        manager = Make("TouchManager")->AddComponent<BasicTouchControlManager>();
        manager->advTouchControl = panel;
    }
    VantoSkyra_Input* MakeHub() {
        hub = Make("F16C")->AddComponent<VantoSkyra_Input>();
        Step();
        return hub;
    }

    AdvancedTouchControlController* panel = nullptr;
    BasicTouchControlManager* manager = nullptr;
    Slider* throttle = nullptr;
    Slider* rudder = nullptr;
    VantoSkyra_Input* hub = nullptr;
};

TEST_F(PilotInputHub, StartZeroesRawCommandsAndTrimsAndShowsTheHubOnTheStickSymbol) {
    MakeCockpit();
    VantoSkyra_Input::pitchTrimInput = 0.3f;
    VantoSkyra_Input::_aileronControl = 0.5f;
    VantoSkyra_Input::_throttleControl = 0.7f;
    MakeHub();
    EXPECT_EQ(hub->advancedTouchControlController.get(), panel);
    EXPECT_EQ(VantoSkyra_Input::pitchTrimInput, 0.0f);
    EXPECT_EQ(VantoSkyra_Input::_aileronControl, 0.0f);
    EXPECT_EQ(VantoSkyra_Input::throttleControl, 0.0f);
    EXPECT_EQ(StickInputMonitor::mode, 1);
    EXPECT_NEAR(GyroInput::elevatorCenter, -1.4f, 1e-6f);  // calibrated on the flat device
    world.DestroyImmediate(hub->gameObject());
    EXPECT_EQ(StickInputMonitor::mode, 0);
}

TEST_F(PilotInputHub, MapsSlidersAndTiltIntoClampedRawAndPublishedCommands) {
    struct Case {
        const char* what;
        float throttle, rudder;
        Vector3 accel;
        float sense, yawSens;
        float wantThrottle, wantRudder, wantAileron, wantElevator;
    };
    const std::vector<Case> cases = {
        {"level", 0.5f, 0.2f, {0.1f, 0.0f, -1.0f}, 1.0f, 1.0f, 0.5f, 0.2f, 0.3f, 0.0f},
        {"roll gain clamps", 0.5f, 0.0f, {0.5f, 0.0f, -1.0f}, 1.0f, 1.0f, 0.5f, 0.0f, 1.0f, 0.0f},
        {"nose up a little", 0.0f, 0.0f, {0.0f, -0.1f, -1.0f}, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.8f},
        {"nose up, clamped then negated", 0.0f, 0.0f, {0.0f, -0.3f, -1.0f}, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f},
        {"steep: z reading", 0.0f, 0.0f, {0.0f, 0.0f, -0.5f}, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f},
        {"nose down", 0.0f, 0.0f, {0.0f, 0.1f, -1.0f}, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, -0.8f},
        {"yaw setting scales the slider", 1.0f, -1.0f, {0.0f, 0.0f, -1.0f}, 1.0f, 0.5f, 1.0f, -0.5f, 0.0f, 0.0f},
        {"reversion halves", 0.3f, 0.8f, {0.2f, -0.1f, -1.0f}, 0.5f, 1.0f, 0.3f, 0.4f, 0.3f, 0.4f},
        {"throttle above 1", 1.5f, 0.0f, {0.0f, 0.0f, -1.0f}, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
        {"throttle below 0", -0.5f, 0.0f, {0.0f, 0.0f, -1.0f}, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    MakeCockpit();
    MakeHub();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        throttle->SetValue(c.throttle);
        rudder->SetValue(c.rudder);
        Tilt(c.accel);
        hub->rudderSense = hub->aileronSense = hub->elevatorSense = c.sense;
        InputSettingsController::Yaw_Sens = c.yawSens;
        Step();
        EXPECT_NEAR(VantoSkyra_Input::_throttleControl, c.wantThrottle, 1e-5f);
        EXPECT_NEAR(VantoSkyra_Input::_rudderControl, c.wantRudder, 1e-5f);
        EXPECT_NEAR(VantoSkyra_Input::_aileronControl, c.wantAileron, 1e-5f);
        EXPECT_NEAR(VantoSkyra_Input::_elevatorControl, c.wantElevator, 1e-5f);
        EXPECT_EQ(VantoSkyra_Input::throttleControl, VantoSkyra_Input::_throttleControl);
        EXPECT_EQ(VantoSkyra_Input::rudderControl, VantoSkyra_Input::_rudderControl);
        EXPECT_EQ(VantoSkyra_Input::aileronControl, VantoSkyra_Input::_aileronControl);
        EXPECT_EQ(VantoSkyra_Input::elevatorControl, VantoSkyra_Input::_elevatorControl);
    }
}

TEST_F(PilotInputHub, DisabledInputsLeaveEveryStaticAlone) {
    MakeCockpit();
    MakeHub();
    throttle->SetValue(0.6f);
    Step();
    ASSERT_NEAR(VantoSkyra_Input::throttleControl, 0.6f, 1e-6f);
    VantoSkyra_Input::enableControlInputs = false;
    throttle->SetValue(0.1f);
    rudder->SetValue(-0.7f);
    Tilt({0.4f, -0.2f, -1.0f});
    Step(3);
    EXPECT_NEAR(VantoSkyra_Input::throttleControl, 0.6f, 1e-6f);
    EXPECT_NEAR(VantoSkyra_Input::_throttleControl, 0.6f, 1e-6f);
    EXPECT_EQ(VantoSkyra_Input::_rudderControl, 0.0f);
    EXPECT_EQ(VantoSkyra_Input::aileronControl, 0.0f);
    EXPECT_NEAR(hub->mob_throttle, 0.6f, 1e-6f);
    // Released by the spawn placement: the next frame flies again.
    VantoSkyra_Input::enableControlInputs = true;
    Step();
    EXPECT_NEAR(VantoSkyra_Input::throttleControl, 0.1f, 1e-6f);
    EXPECT_NEAR(VantoSkyra_Input::rudderControl, -0.7f, 1e-6f);
}

TEST_F(PilotInputHub, AnAircraftsOwnControlLawPublishesInstead) {
    MakeCockpit();
    MakeHub();
    hub->connectFlightControl = false;
    VantoSkyra_Input::_aileronCalibrate = 0.25f;
    throttle->SetValue(0.9f);
    Tilt({0.2f, 0.0f, -1.0f});
    VantoSkyra_Input::aileronControl = -0.4f;  // the law's own output
    Step(2);
    EXPECT_NEAR(VantoSkyra_Input::_throttleControl, 0.9f, 1e-6f);  // raw commands still follow the pilot
    EXPECT_NEAR(VantoSkyra_Input::_aileronControl, 0.6f, 1e-6f);
    EXPECT_EQ(VantoSkyra_Input::aileronControl, -0.4f);
    EXPECT_EQ(VantoSkyra_Input::throttleControl, 0.0f);
    EXPECT_EQ(VantoSkyra_Input::aileronCalibrate, 0.0f);
    hub->connectFlightControl = true;
    Step();
    EXPECT_NEAR(VantoSkyra_Input::aileronControl, 0.6f, 1e-6f);
    EXPECT_EQ(VantoSkyra_Input::aileronCalibrate, 0.25f);
}

TEST_F(PilotInputHub, InVrTheStickWritesTheRawCommandsAndTheHubOnlyPublishes) {
    MainUICanvasController::_isVR = true;
    MakeHub();  // no touch panel at all in VR
    VantoSkyra_Input::_throttleControl = 0.8f;
    VantoSkyra_Input::_elevatorControl = -0.3f;
    VantoSkyra_Input::_rudderControl = 0.1f;
    Tilt({0.9f, -0.5f, -0.6f});
    Step();
    EXPECT_EQ(VantoSkyra_Input::throttleControl, 0.8f);
    EXPECT_EQ(VantoSkyra_Input::elevatorControl, -0.3f);
    EXPECT_EQ(VantoSkyra_Input::rudderControl, 0.1f);
    EXPECT_EQ(VantoSkyra_Input::aileronControl, 0.0f);
    EXPECT_EQ(hub->mob_aileron, 0.0f);
}

TEST_F(PilotInputHub, WithoutATouchPanelOutsideVrNothingIsPublished) {
    MakeHub();
    VantoSkyra_Input::_throttleControl = 0.8f;
    Step(2);
    EXPECT_EQ(hub->advancedTouchControlController.get(), nullptr);
    EXPECT_EQ(VantoSkyra_Input::throttleControl, 0.0f);
    EXPECT_EQ(VantoSkyra_Input::_throttleControl, 0.8f);
}

TEST_F(PilotInputHub, GamepadCentresAreStoredAndReadingsKeptButNotFlown) {
    auto& input = InputSystem::Of(world);
    for (const char* axis : {"Aileron", "Elevator", "Rudder", "Throttle Joystick"})
        input.Declare(axis);
    input.SetAxis("Aileron", 0.1f);
    input.SetAxis("Elevator", -0.2f);
    input.SetAxis("Rudder", 0.05f);
    MakeCockpit();
    MakeHub();
    VantoSkyra_Input::ControlCalibrate();
    EXPECT_FLOAT_EQ(VantoSkyra_Input::_aileronCalibrate, 0.1f);
    EXPECT_FLOAT_EQ(VantoSkyra_Input::_elevatorCalibrate, -0.2f);
    EXPECT_FLOAT_EQ(VantoSkyra_Input::_rudderCalibrate, 0.05f);
    input.SetAxis("Aileron", 0.6f);
    input.SetAxis("Throttle Joystick", 0.0f);
    Step();
    EXPECT_FLOAT_EQ(hub->pc_aileron, 0.5f);
    EXPECT_FLOAT_EQ(hub->pc_throttle, 0.5f);
    EXPECT_EQ(VantoSkyra_Input::aileronControl, 0.0f);  // the tilt flies, not the pad
    EXPECT_FLOAT_EQ(VantoSkyra_Input::elevatorCalibrate, -0.2f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

}  // namespace
}  // namespace sortie
