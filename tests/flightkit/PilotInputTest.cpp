/*
 * Drives the VantoSkyra_Input hub with touch sliders, device tilt, gamepad axes, recorded
 * timelines and values written straight into its statics, then checks what it makes of them. The
 * hub turns its sources into raw commands, the statics with a leading underscore, and copies them
 * to the published ones that the rest of the game reads. A test builds the touch panel first, then
 * the hub, whose first step zeroes and calibrates, and only then sets inputs and steps again.
 * Because these values are static, they are reset around the tests. The last test flies the hub
 * twice and compares its state frame by frame.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/InputTimeline.h"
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
    // A static that is missing from this function keeps its value into the next test, so new hub
    // statics belong here too. The axis-skipping switch is the exception: the function that
    // changes it puts it back itself.
    H::enableControlInputs = true;
    for (float* f :
         {&H::rudderControl, &H::aileronControl, &H::elevatorControl, &H::throttleControl, &H::pitchTrimInput,
          &H::rollTrimInput, &H::yawTrimInput, &H::aileronCalibrate, &H::elevatorCalibrate, &H::rudderCalibrate,
          &H::_rudderCalibrate, &H::_aileronCalibrate, &H::_elevatorCalibrate, &H::_rudderControl, &H::_aileronControl,
          &H::_elevatorControl, &H::_throttleControl})
        *f = 0.0f;
    StickInputMonitor::mode = 0;
    MainUICanvasController::_isVR = false;
    // Zero is the state of a setting that was never made. Tests that want normal gains have to set
    // 1 after calling this.
    InputSettingsController::Roll_Sens = InputSettingsController::Pitch_Sens = InputSettingsController::Yaw_Sens = 0;
    InputSettingsController::use_gyro = false;
    GyroInput::gyroEnabled = false;
    GyroInput::elevatorCenter = 0.0f;
}

class PilotInputHub : public engine::test::EngineTest {
protected:
    // The reset has to come first because it zeroes the sensitivities. The tilt must be in place
    // before the hub's first step, which takes its elevator centre from it.
    void SetUp() override {
        ResetHub();
        InputSettingsController::Roll_Sens = InputSettingsController::Pitch_Sens = 1.0f;
        InputSettingsController::Yaw_Sens = 1.0f;
        Tilt({0.0f, 0.0f, -1.0f});  // flat on the table, where the hub calibrates
    }
    void TearDown() override { ResetHub(); }

    // Writes the input that the world takes up on its next step, so a change of tilt shows in the
    // commands only after a Step.
    void Tilt(const Vector3& acceleration) { InputSystem::Of(world).pending().acceleration = acceleration; }

    // The touch panel with its two sliders and the scene's manager.
    void MakeCockpit() {
        // The hub reaches the sliders through the manager and its panel, so this is called before
        // MakeHub. Tests that leave it out have a hub with no handheld source.
        GameObject* panelGo = Make("TouchPanel");
        panel = panelGo->AddComponent<AdvancedTouchControlController>();
        throttle = Make("Throttle", panelGo)->AddComponent<Slider>();
        throttle->SetMinValue(-1.0f);  // wider than a real slider, to see the clamps
        throttle->SetMaxValue(2.0f);
        rudder = Make("Rudder", panelGo)->AddComponent<Slider>();
        // Rudder goes both ways around 0, so its lower end is moved to -1.
        rudder->SetMinValue(-1.0f);
        panel->sldThrottle = throttle;
        panel->sldRudder = rudder;
        manager = Make("TouchManager")->AddComponent<BasicTouchControlManager>();
        manager->advTouchControl = panel;
    }
    // Steps once so that the hub has started when this returns. Starting wipes the raw commands
    // and trims, so a test has to write its own values to them after this call, not before.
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
    // Values other than 0 are planted before the hub exists. Otherwise the zeros expected below
    // would prove nothing about its start.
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
    // Destroying the hub has to give the stick symbol back, as the mode is static and would
    // otherwise outlive the hub that set it.
    world.DestroyImmediate(hub->gameObject());
    EXPECT_EQ(StickInputMonitor::mode, 0);
}

TEST_F(PilotInputHub, MapsSlidersAndTiltIntoClampedRawAndPublishedCommands) {
    // One sense value goes to rudder, aileron and elevator together. The throttle has no such
    // gain, which the halving case shows by keeping 0.3.
    struct Case {
        const char* what;
        float throttle, rudder;
        Vector3 accel;
        float sense, yawSens;
        float wantThrottle, wantRudder, wantAileron, wantElevator;
    };
    // Sideways tilt counts three times: 0.1 gives 0.3 aileron, and 0.5 would give 1.5 and is held
    // at 1. Fore and aft tilt counts eight times with its sign turned: -0.1 gives 0.8 elevator.
    // With a sense of 0.5, a rudder of 0.8 becomes 0.4, a sideways tilt of 0.2 becomes 0.3 and a
    // fore and aft tilt of -0.1 becomes 0.4.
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
        // The setting is static and one case halves it, so it is written for every case.
        InputSettingsController::Yaw_Sens = c.yawSens;
        Step();
        EXPECT_NEAR(VantoSkyra_Input::_throttleControl, c.wantThrottle, 1e-5f);
        EXPECT_NEAR(VantoSkyra_Input::_rudderControl, c.wantRudder, 1e-5f);
        EXPECT_NEAR(VantoSkyra_Input::_aileronControl, c.wantAileron, 1e-5f);
        EXPECT_NEAR(VantoSkyra_Input::_elevatorControl, c.wantElevator, 1e-5f);
        // Compared exactly, unlike the raw values above: publishing is a plain copy made in the
        // same step, with no arithmetic that could round.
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
    // A throttle other than 0 is established first, so that holding the old value can be told
    // apart from resetting it to 0.
    ASSERT_NEAR(VantoSkyra_Input::throttleControl, 0.6f, 1e-6f);
    VantoSkyra_Input::enableControlInputs = false;
    throttle->SetValue(0.1f);
    rudder->SetValue(-0.7f);
    Tilt({0.4f, -0.2f, -1.0f});
    // Several steps with all sources moved: if the hub drifted slowly towards the new inputs, a
    // single step might hide it.
    Step(3);
    EXPECT_NEAR(VantoSkyra_Input::throttleControl, 0.6f, 1e-6f);
    EXPECT_NEAR(VantoSkyra_Input::_throttleControl, 0.6f, 1e-6f);
    EXPECT_EQ(VantoSkyra_Input::_rudderControl, 0.0f);
    EXPECT_EQ(VantoSkyra_Input::aileronControl, 0.0f);
    // The hub's own slider reading is also still the old one, so the sliders are not even read
    // while inputs are disabled.
    EXPECT_NEAR(hub->mob_throttle, 0.6f, 1e-6f);
    // Released by the spawn placement: the next frame flies again.
    VantoSkyra_Input::enableControlInputs = true;
    // One step is enough to reach the current slider positions. Nothing is eased in after the
    // hold.
    Step();
    EXPECT_NEAR(VantoSkyra_Input::throttleControl, 0.1f, 1e-6f);
    EXPECT_NEAR(VantoSkyra_Input::rudderControl, -0.7f, 1e-6f);
}

TEST_F(PilotInputHub, AnAircraftsOwnControlLawPublishesInstead) {
    MakeCockpit();
    MakeHub();
    // Switches off publishing only. The hub goes on filling the raw commands, from which a control
    // law can work out its own published values.
    hub->connectFlightControl = false;
    VantoSkyra_Input::_aileronCalibrate = 0.25f;
    throttle->SetValue(0.9f);
    Tilt({0.2f, 0.0f, -1.0f});
    // Written after the hub has started and before the steps, so it would be overwritten if the
    // hub still published.
    VantoSkyra_Input::aileronControl = -0.4f;  // the law's own output
    Step(2);
    EXPECT_NEAR(VantoSkyra_Input::_throttleControl, 0.9f, 1e-6f);  // raw commands still follow the pilot
    EXPECT_NEAR(VantoSkyra_Input::_aileronControl, 0.6f, 1e-6f);
    EXPECT_EQ(VantoSkyra_Input::aileronControl, -0.4f);
    EXPECT_EQ(VantoSkyra_Input::throttleControl, 0.0f);
    // The calibration follows the same rule as the commands: the 0.25 stored above stays on the
    // raw side.
    EXPECT_EQ(VantoSkyra_Input::aileronCalibrate, 0.0f);
    hub->connectFlightControl = true;
    Step();
    // On reconnection the hub's value replaces the law's -0.4 within one step. It is 0.6, three
    // times the tilt of 0.2, so the stored 0.25 is passed on as a value of its own and not
    // subtracted from a tilt reading.
    EXPECT_NEAR(VantoSkyra_Input::aileronControl, 0.6f, 1e-6f);
    EXPECT_EQ(VantoSkyra_Input::aileronCalibrate, 0.25f);
}

TEST_F(PilotInputHub, InVrTheStickWritesTheRawCommandsAndTheHubOnlyPublishes) {
    MainUICanvasController::_isVR = true;
    MakeHub();  // no touch panel at all in VR
    // Set after the hub has started, since its start would zero them. They stand for what the
    // stick writes in VR.
    VantoSkyra_Input::_throttleControl = 0.8f;
    VantoSkyra_Input::_elevatorControl = -0.3f;
    VantoSkyra_Input::_rudderControl = 0.1f;
    // A sideways tilt of 0.9 would mean full aileron outside VR, so the zero aileron below shows
    // that the tilt is ignored.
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
    // With no panel, no VR and no fed axis the hub has no source, so it leaves the raw value where
    // it was and does not pass it on.
    EXPECT_EQ(VantoSkyra_Input::throttleControl, 0.0f);
    EXPECT_EQ(VantoSkyra_Input::_throttleControl, 0.8f);
}

TEST_F(PilotInputHub, GamepadCentresAreStoredFromTheNamedAxes) {
    auto& input = InputSystem::Of(world);
    input.SetAxis("Aileron", 0.1f);
    input.SetAxis("Elevator", -0.2f);
    input.SetAxis("Rudder", 0.05f);
    MakeCockpit();
    MakeHub();
    // Stores the present axis readings as centres on the raw side. The published copies follow
    // with the next step, which is why one is made before they are checked.
    VantoSkyra_Input::ControlCalibrate();
    EXPECT_FLOAT_EQ(VantoSkyra_Input::_aileronCalibrate, 0.1f);
    EXPECT_FLOAT_EQ(VantoSkyra_Input::_elevatorCalibrate, -0.2f);
    EXPECT_FLOAT_EQ(VantoSkyra_Input::_rudderCalibrate, 0.05f);
    Step();
    EXPECT_FLOAT_EQ(VantoSkyra_Input::elevatorCalibrate, -0.2f);
    // Looking the axes up by name must not log an error either.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

// Each fed axis flies its own command in place of the handheld reading; the others stay with the touch panel.
TEST_F(PilotInputHub, AFedGamepadAxisTakesPrecedenceOverItsHandheldReading) {
    struct Case {
        const char* what;
        const char* axis;
        float value;
        float pitchSens, padGain, finalGain;  // Pitch_Sens, pc_control_sense_elev, elevatorSense
        // Points at the static that the fed axis drives. Its address also tells the checks below
        // which command to leave out.
        float* raw;
        float want;
    };
    using H = VantoSkyra_Input;
    // The centres are 0.1 for aileron, -0.2 for elevator and 0.05 for rudder, and are subtracted
    // first: aileron 0.6 gives 0.5. The elevator is then scaled, clamped and negated: -0.7 less
    // -0.2 is -0.5, times 2 and 0.5 is still -0.5, negated 0.5, and the final gain of 0.5 makes it
    // 0.25. The throttle maps -1 to 1 onto 0 to 1, so 0 gives 0.5.
    const std::vector<Case> cases = {
        {"aileron from its centre", "Aileron", 0.6f, 1, 1, 1, &H::_aileronControl, 0.5f},
        {"aileron clamped", "Aileron", 1.5f, 1, 1, 1, &H::_aileronControl, 1.0f},
        {"rudder from its centre", "Rudder", -0.45f, 1, 1, 1, &H::_rudderControl, -0.5f},
        {"stick forward: nose down", "Elevator", 0.4f, 1, 1, 1, &H::_elevatorControl, -0.6f},
        {"stick back: nose up", "Elevator", -0.7f, 1, 1, 1, &H::_elevatorControl, 0.5f},
        {"stick back, clamped then negated", "Elevator", -2.0f, 1, 1, 1, &H::_elevatorControl, 1.0f},
        {"pitch gains", "Elevator", -0.7f, 2, 0.5f, 0.5f, &H::_elevatorControl, 0.25f},
        {"sensitivity never set counts as 1", "Elevator", -0.7f, 0, 0.5f, 1, &H::_elevatorControl, 0.25f},
        {"throttle idle", "Throttle Joystick", -1.0f, 1, 1, 1, &H::_throttleControl, 0.0f},
        {"throttle half", "Throttle Joystick", 0.0f, 1, 1, 1, &H::_throttleControl, 0.5f},
        {"throttle full", "Throttle Joystick", 1.0f, 1, 1, 1, &H::_throttleControl, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World w;  // a fresh input per case: an axis once fed stays fed
        InputSystem& input = InputSystem::Of(w);
        input.pending().acceleration = {0.0f, 0.0f, -1.0f};  // flat, where the hub calibrates
        GameObject* panelGo = w.CreateGameObject("TouchPanel");
        auto* touch = panelGo->AddComponent<AdvancedTouchControlController>();
        touch->sldThrottle = w.CreateGameObject("Throttle", panelGo->transform())->AddComponent<Slider>();
        touch->sldRudder = w.CreateGameObject("Rudder", panelGo->transform())->AddComponent<Slider>();
        touch->sldRudder->SetMinValue(-1.0f);
        touch->sldThrottle->SetValue(0.3f);
        touch->sldRudder->SetValue(0.2f);
        w.CreateGameObject("TouchManager")->AddComponent<BasicTouchControlManager>()->advTouchControl = touch;
        auto* pad = w.CreateGameObject("F16C")->AddComponent<VantoSkyra_Input>();
        pad->pc_control_sense_elev = c.padGain;
        pad->elevatorSense = c.finalGain;
        InputSettingsController::Pitch_Sens = c.pitchSens;
        // The hub starts in this step, on a flat device and with no axis fed. The centres are
        // written afterwards so that its start cannot replace them.
        w.Step(kFrame);
        VantoSkyra_Input::_aileronCalibrate = 0.1f;
        VantoSkyra_Input::_elevatorCalibrate = -0.2f;
        VantoSkyra_Input::_rudderCalibrate = 0.05f;
        input.pending().acceleration = {0.1f, 0.1f, -1.0f};  // roll 0.3, pitch -0.8 from the tilt
        input.SetAxis(c.axis, c.value);
        w.Step(kFrame);
        EXPECT_NEAR(*c.raw, c.want, 1e-5f);
        // The commands whose axis is not fed keep their handheld readings.
        auto handheld = [&](float* raw, float want) {
            // The fed command was checked above and no longer equals its slider or tilt reading.
            if (raw != c.raw) {
                EXPECT_NEAR(*raw, want, 1e-5f);
            }
        };
        handheld(&H::_throttleControl, 0.3f);
        handheld(&H::_rudderControl, 0.2f);
        handheld(&H::_aileronControl, 0.3f);
        // This runs only in cases that feed another axis, where both gains are 1, so the value
        // expected is -0.8.
        handheld(&H::_elevatorControl, -0.8f * c.pitchSens * c.finalGain);
        EXPECT_EQ(H::throttleControl, H::_throttleControl);
        EXPECT_EQ(H::rudderControl, H::_rudderControl);
        EXPECT_EQ(H::aileronControl, H::_aileronControl);
        EXPECT_EQ(H::elevatorControl, H::_elevatorControl);
        ResetHub();
        // The reset has just zeroed these two, which the next case needs at 1. The pitch
        // sensitivity is written by each case itself.
        InputSettingsController::Roll_Sens = InputSettingsController::Yaw_Sens = 1.0f;
    }
}

TEST_F(PilotInputHub, ARecordedTimelineFliesWithoutATouchPanel) {
    std::string error;
    auto timeline = engine::InputTimeline::Parse(nlohmann::json::parse(R"({
        "frames": [{"time": 0.0, "axes": {"Throttle Joystick": 1, "Elevator": 0}},
                   {"time": 1.0, "axes": {"Elevator": -0.5, "Aileron": 0.25}},
                   {"time": 2.0, "axes": {"Throttle Joystick": -1}}]})"),
                                                 &error);
    ASSERT_NE(timeline, nullptr) << error;
    // Added before the hub is made, so the axes in the frame at time 0 are there for its first
    // steps and it flies although there is no panel.
    InputSystem::Of(world).AddSource(std::move(timeline));
    MakeHub();
    struct Sample {
        double time;
        float throttle, elevator, aileron;
    };
    // An axis holds its last written value, with no blending between frames: at 1.5 s the throttle
    // is still 1, although the next frame takes it to -1. The elevator's -0.5 is negated to 0.5.
    // The sample times lie midway between timeline frames, so one step more or less does not
    // matter.
    const std::vector<Sample> samples = {{0.5, 1.0f, 0.0f, 0.0f}, {1.5, 1.0f, 0.5f, 0.25f}, {2.5, 0.0f, 0.5f, 0.25f}};
    for (const Sample& s : samples) {
        while (world.time() < s.time)
            Step();
        SCOPED_TRACE(s.time);
        EXPECT_FLOAT_EQ(VantoSkyra_Input::throttleControl, s.throttle);
        EXPECT_FLOAT_EQ(VantoSkyra_Input::elevatorControl, s.elevator);
        EXPECT_FLOAT_EQ(VantoSkyra_Input::aileronControl, s.aileron);
        EXPECT_FLOAT_EQ(VantoSkyra_Input::rudderControl, 0.0f);  // never fed
    }
    // The spawn hold still switches it all off.
    VantoSkyra_Input::enableControlInputs = false;
    // The timeline holds the throttle at idle by now, so a hub that still published would turn
    // this 0.6 into 0.
    VantoSkyra_Input::throttleControl = 0.6f;
    Step();
    EXPECT_FLOAT_EQ(VantoSkyra_Input::throttleControl, 0.6f);
}

// What the hub read and published this frame, floats by their bits.
std::string HubState(const VantoSkyra_Input& hub) {
    using H = VantoSkyra_Input;
    // The text covers the axis readings, the values derived from them and both sets of commands,
    // so a difference shows up even where a later stage would hide it.
    const H::GamepadAxes& pad = hub.gamepadAxes();
    std::string s = std::to_string(pad.throttle) + std::to_string(pad.rudder) + std::to_string(pad.aileron) +
                    std::to_string(pad.elevator);
    for (float v : {pad.yaw, pad.roll, pad.pitch, hub.pc_throttle, hub.pc_rudder, hub.pc_aileron, hub.pc_elevator,
                    H::_throttleControl, H::_rudderControl, H::_aileronControl, H::_elevatorControl, H::throttleControl,
                    H::rudderControl, H::aileronControl, H::elevatorControl}) {
        char b[32];
        // The hexadecimal form is exact and keeps the sign of zero, while a decimal form could
        // print two neighbouring floats alike. Widening to double loses nothing, and the longest
        // finite float takes about 17 characters of the buffer.
        std::snprintf(b, sizeof b, " %a", static_cast<double>(v));
        s += b;
    }
    return s;
}

// Three seconds of a hub, off centre on every axis, fed by a timeline (or by nothing), in a world of its own.
std::vector<std::string> FlyHub(const char* timeline, bool cockpit, bool skipUnfed) {
    // Both flights of a comparison have to begin from the same statics, whatever the one before
    // left behind.
    ResetHub();
    InputSettingsController::Roll_Sens = InputSettingsController::Pitch_Sens = InputSettingsController::Yaw_Sens = 1.0f;
    VantoSkyra_Input::skipUnfedAxes = skipUnfed;
    std::vector<std::string> states;
    {
        // The world lives in its own block so that it and the hub are gone before the statics are
        // reset below.
        engine::World w;
        InputSystem& input = InputSystem::Of(w);
        input.pending().acceleration = {0.1f, 0.1f, -1.0f};
        if (timeline != nullptr) {
            std::string error;
            auto source = engine::InputTimeline::Parse(nlohmann::json::parse(timeline), &error);
            // A fatal assertion cannot be used in a function that returns a value, so a bad
            // timeline is reported here and the test below keeps it from being used.
            EXPECT_NE(source, nullptr) << error;
            if (source) input.AddSource(std::move(source));
        }
        if (cockpit) {
            GameObject* panelGo = w.CreateGameObject("TouchPanel");
            auto* touch = panelGo->AddComponent<AdvancedTouchControlController>();
            touch->sldThrottle = w.CreateGameObject("Throttle", panelGo->transform())->AddComponent<Slider>();
            touch->sldRudder = w.CreateGameObject("Rudder", panelGo->transform())->AddComponent<Slider>();
            touch->sldThrottle->SetValue(0.3f);
            w.CreateGameObject("TouchManager")->AddComponent<BasicTouchControlManager>()->advTouchControl = touch;
        }
        auto* hub = w.CreateGameObject("F16C")->AddComponent<VantoSkyra_Input>();
        hub->pc_control_sense_elev = 0.75f;
        w.Step(1.0f / 60.0f);
        // With these centres an axis at 0 is not a neutral stick: an aileron reading of 0 lies 0.1
        // to one side. A hub that took a skipped axis for a zero command would therefore differ
        // from one that read it.
        VantoSkyra_Input::_aileronCalibrate = 0.1f;
        VantoSkyra_Input::_elevatorCalibrate = -0.2f;
        VantoSkyra_Input::_rudderCalibrate = 0.05f;
        // 180 steps of a sixtieth make the three seconds. The step in which the hub started is not
        // recorded.
        for (int frame = 0; frame < 180; ++frame) {
            w.Step(1.0f / 60.0f);
            states.push_back(HubState(*hub));
        }
    }
    // Skipping is put back on for whatever runs next, as the reset does not touch this switch.
    VantoSkyra_Input::skipUnfedAxes = true;
    ResetHub();
    return states;
}

// An axis nothing has written reads 0: left unread, the hub reads, flies and publishes the same, frame by frame,
// before, while and after the axes are fed one by one.
TEST(PilotInputAxes, AnUnfedAxisLeftUnreadChangesNothingFrameByFrame) {
    // A null timeline means that no source is added. The cockpit flag decides whether unfed axes
    // have a handheld reading to fall back on.
    struct Case {
        const char* what;
        const char* timeline;
        bool cockpit;
    };
    const Case cases[] = {
        {"nothing fed, with the touch panel", nullptr, true},
        {"nothing fed, without a touch panel", nullptr, false},
        {"the throttle fed late, the others never",
         R"({"frames": [{"time": 1.0, "axes": {"Throttle Joystick": 0.5}}]})", true},
        {"each axis fed in turn", R"({"frames": [{"time": 0.5, "axes": {"Rudder": 0.4}},
                                                 {"time": 1.0, "axes": {"Aileron": -0.3}},
                                                 {"time": 1.5, "axes": {"Elevator": 0.7}},
                                                 {"time": 2.0, "axes": {"Throttle Joystick": -0.2}}]})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first flight reads every axis and is the reference. The second differs from it only
        // in the switch. Where each axis is fed in turn, the frames half a second apart take the
        // hub through none, one, two, three and four fed axes.
        const std::vector<std::string> read = FlyHub(c.timeline, c.cockpit, false);
        const std::vector<std::string> skipped = FlyHub(c.timeline, c.cockpit, true);
        // Checked first because the loop indexes both by the length of one. It then stops at the
        // earliest frame that differs, which is the one that points to the cause.
        ASSERT_EQ(read.size(), skipped.size());
        for (std::size_t i = 0; i < read.size(); ++i)
            ASSERT_EQ(read[i], skipped[i]) << "frame " << i;
    }
}

}  // namespace
}  // namespace sortie
