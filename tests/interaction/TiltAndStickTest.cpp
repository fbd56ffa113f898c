/*
 * Checks flight input and its displays: pitch and roll read from device tilt, a debug overlay of
 * those readings, an on-screen stick, and a symbol that follows the stick commands. Tilt comes
 * from the accelerometer or the gyroscope, and Calibration stores the current reading as the
 * centre from which GetInput measures pitch. Simulated device values are written as pending input
 * and become current with the next step. Most of this state is static, so fixtures and cases put
 * it back to keep one case from affecting the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/frontend/GraphicsSettingsController.h"
#include "game/frontend/InputSettingsController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/DebugInfo.h"
#include "game/interaction/FrameRateCounter.h"
#include "game/interaction/GyroInput.h"
#include "game/interaction/JoystickController.h"
#include "game/interaction/StickInputMonitor.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::InputSystem;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

class TiltReader : public engine::test::EngineTest {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Runs before and after each case because these are all statics. A centre left over from one
    // case would shift every pitch measured in the next.
    static void Reset() {
        GyroInput::deviceHasGyroscope = true;
        GyroInput::gyroEnabled = false;
        GyroInput::elevatorCenter = 0.0f;
        InputSettingsController::use_gyro = false;
    }
    // Device values show from the next frame.
    void Device(const Vector3& acceleration, const Quaternion& attitude = Quaternion::identity()) {
        // Writing to the pending state and then stepping follows the path of real input, so a
        // caller can read the new values as soon as this returns.
        auto& pending = InputSystem::Of(world).pending();
        pending.acceleration = acceleration;
        pending.gyro.attitude = attitude;
        Step();
    }
};

TEST_F(TiltReader, AccelerometerPitchIsCentredAndContinuousWhereTheReadingSwitches) {
    Device({0.0f, 0.0f, -1.0f});
    // False means that the accelerometer is in use. The flat device reads -(0 + 1.4) = -1.4, and
    // this becomes the centre for all cases below.
    EXPECT_FALSE(GyroInput::Calibration());
    EXPECT_NEAR(GyroInput::GetInput().y, 0.0f, 1e-6f);
    struct Case {
        Vector3 accel;
        float tilt, pitch;
    };
    // Pitch is twice the centre minus the tilt. For y = -0.2 the tilt is -(-0.2 + 1.4) = -1.2, and
    // 2 * (-1.4 + 1.2) = -0.4. From z = -0.8 upwards the tilt is z itself, so z = -0.4 gives 2 *
    // (-1.4 + 0.4) = -2.0; pitch is not limited to 1.
    const std::vector<Case> cases = {
        // Below z = -0.8 the reading is -(y + 1.4), centred at the flat device's -1.4.
        {{0.0f, -0.2f, -0.98f}, -1.2f, -0.4f},
        {{0.3f, 0.2f, -0.98f}, -1.6f, 0.4f},
        // Both sides of the switch agree near y = -0.6.
        {{0.0f, -0.6f, -0.801f}, -0.8f, -1.2f},
        {{0.0f, -0.6f, -0.8f}, -0.8f, -1.2f},
        {{0.0f, -0.9f, -0.4f}, -0.4f, -2.0f},
    };
    for (const Case& c : cases) {
        Device(c.accel);
        EXPECT_NEAR(GyroInput::GetTiltOutput(), c.tilt, 1e-3f) << c.accel.y << " " << c.accel.z;
        const Vector3 in = GyroInput::GetInput();
        EXPECT_NEAR(in.y, c.pitch, 2e-3f);
        EXPECT_FLOAT_EQ(in.x, c.accel.x);  // roll is the accelerometer's x
        EXPECT_EQ(in.z, 0.0f);
    }
}

TEST_F(TiltReader, GyroscopePitchIsThirtyFiveDegreesForAFullTilt) {
    InputSettingsController::use_gyro = true;
    Device({0.2f, 0.0f, -1.0f});
    EXPECT_TRUE(GyroInput::Calibration());
    Device({0.2f, 0.0f, -1.0f});  // the gyroscope reports from the frame after it is enabled
    // The first call switched the gyroscope on before it had reported anything, so the centre is
    // taken again from a real reading.
    GyroInput::Calibration();
    EXPECT_NEAR(GyroInput::elevatorCenter, 0.0f, 1e-3f);
    struct Case {
        float degrees, pitch;
    };
    // With the centre at 0 the pitch is minus the angle divided by 35: 17.5 degrees give -0.5, and
    // -70 degrees give 2.0, beyond a full deflection.
    for (const Case& c : std::vector<Case>{{-35.0f, 1.0f}, {35.0f, -1.0f}, {17.5f, -0.5f}, {-70.0f, 2.0f}}) {
        Device({0.2f, 0.0f, -1.0f}, Quaternion::Euler(c.degrees, 0.0f, 0.0f));
        const Vector3 in = GyroInput::GetInput();
        EXPECT_NEAR(in.y, c.pitch, 1e-3f) << c.degrees;
        EXPECT_FLOAT_EQ(in.x, 0.2f);  // roll still from the accelerometer
    }
}

TEST_F(TiltReader, WithoutAGyroscopeTheAccelerometerServesWhateverTheSetting) {
    InputSettingsController::use_gyro = true;
    GyroInput::deviceHasGyroscope = false;
    Device({0.0f, -0.1f, -1.0f});
    EXPECT_FALSE(GyroInput::Calibration());
    // The centre comes from the accelerometer formula, -(-0.1 + 1.4) = -1.3, although the setting
    // asks for the gyroscope.
    EXPECT_NEAR(GyroInput::elevatorCenter, -1.3f, 1e-5f);
}

TEST_F(TiltReader, DebugOverlayShowsTheReadingsOnlyWhenTheSettingAsks) {
    GraphicsSettingsController::ShowDebugInfo = false;
    auto* hidden = Make("Debug")->AddComponent<DebugInfo>();
    // The overlay reads the setting when it starts and switches its own object off, so the setting
    // has to be chosen before this step.
    Step();
    EXPECT_FALSE(hidden->gameObject()->activeSelf());

    GraphicsSettingsController::ShowDebugInfo = true;
    engine::UISystem::Of(world);  // runs the GUI pass
    Make("Fps")->AddComponent<FrameRateCounter>();
    auto* overlay = Make("Debug2")->AddComponent<DebugInfo>();
    DebugInfo::internal_fuel_left = 1234.56f;
    // The overlay starts in the same frame in which this reading becomes current. It calibrates on
    // it, which is why the tilt and the centre below are both -1.30.
    Device({0.0f, -0.1f, -1.0f});
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    const std::vector<std::string> lines = overlay->Lines();
    ASSERT_EQ(lines.size(), 8u);  // no gyroscope line while tilt comes from the accelerometer
    EXPECT_EQ(lines[0], "\n\nFPS: 60");
    EXPECT_EQ(lines[1], "TILT: -1.30 | (0.00, -0.10, -1.00)");
    EXPECT_EQ(lines[2], "Ele Center: -1.30");  // calibrated when the overlay started
    EXPECT_EQ(lines[6], "Int fuel left: 1234.6 kg");
    // Integer division: 1920 / 50 gives 38, so the font size scales with the screen width in whole
    // units.
    EXPECT_EQ(overlay->labelFontSize, 1920 / 50);
    const auto& drawn = engine::UISystem::Of(world).lastFrame();
    ASSERT_EQ(drawn.size(), 8u);
    EXPECT_EQ(drawn[2].text, "Ele Center: -1.30");
    EXPECT_EQ(drawn[2].color, engine::Color(1.0f, 0.0f, 1.0f, 1.0f));
    // Both values are static and not covered by the fixture's Reset, so they are put back here.
    GraphicsSettingsController::ShowDebugInfo = false;
    DebugInfo::internal_fuel_left = 0.0f;
}

// A stick base of 100 units in the middle of a 1920 x 1080 screen, with its knob at the centre.
class TouchStick : public engine::test::EngineTest {
protected:
    void SetUp() override {
        GameObject* canvas = Make("Canvas");
        canvas->AddComponent<engine::Canvas>();
        GameObject* base = Make("Base", canvas);
        base->AddComponent<engine::RectTransform>()->sizeDelta = {100.0f, 100.0f};
        GameObject* knob = Make("Knob", base);
        knobRect = knob->AddComponent<engine::RectTransform>();
        knobRect->sizeDelta = {20.0f, 20.0f};
        stick = knob->AddComponent<JoystickController>();
        // The stick takes its rest position and range from the laid-out rectangles when it starts,
        // so the hierarchy must be complete before this step.
        Step();
    }
    engine::RectTransform* knobRect = nullptr;
    JoystickController* stick = nullptr;
};

// Each axis is cut to whole pixels toward zero, limited to the range of 100 on its own and divided
// by it: 2.7 becomes 2 and then 0.02, and -2.7 becomes -0.02. As the axes are limited separately,
// a corner drag reaches (1, -1) and is not held to a circle.
TEST_F(TouchStick, DragsAreWholePixelsInASquareTravel) {
    EXPECT_FLOAT_EQ(stick->MovementRange, 100.0f);
    const Vector2 centre(960.0f, 540.0f);
    EXPECT_FLOAT_EQ(stick->m_StartPos.x, centre.x);
    struct Case {
        Vector2 offset, output;
    };
    const std::vector<Case> cases = {
        {{2.7f, 0.0f}, {0.02f, 0.0f}},      {{-2.7f, 40.9f}, {-0.02f, 0.4f}}, {{250.0f, -300.0f}, {1.0f, -1.0f}},
        {{-101.0f, 99.0f}, {-1.0f, 0.99f}}, {{0.4f, -0.4f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Drags are measured from the start position and not from the last one, so the cases do
        // not add up.
        stick->DragTo(centre + c.offset);
        EXPECT_NEAR(stick->output.x, c.output.x, 1e-6f) << c.offset.x;
        EXPECT_NEAR(stick->output.y, c.output.y, 1e-6f) << c.offset.y;
        EXPECT_NEAR(knobRect->anchoredPosition.x, c.output.x * 100.0f, 1e-4f);
        EXPECT_NEAR(knobRect->anchoredPosition.y, c.output.y * 100.0f, 1e-4f);
    }
    engine::PointerEventData up;
    // Releasing the stick must centre both the output and the knob; otherwise the last command
    // would stay applied.
    stick->OnPointerUp(up);
    EXPECT_EQ(stick->output.x, 0.0f);
    EXPECT_EQ(knobRect->anchoredPosition.x, 0.0f);
}

TEST_F(TouchStick, StickSymbolGlidesTowardTheHubsRawCommandsOrThePanelStatics) {
    auto* symbolRect = Make("Symbol")->AddComponent<engine::RectTransform>();
    symbolRect->anchoredPosition = Vector2::zero();
    auto* monitor = symbolRect->gameObject()->AddComponent<StickInputMonitor>();
    monitor->stickSymbol = symbolRect;
    StickInputMonitor::mode = 1;
    VantoSkyra_Input::_aileronControl = 0.5f;
    VantoSkyra_Input::_elevatorControl = -1.0f;
    Step(1, 0.05f);  // fraction 0.4
    // Full deflection is 15 units and the elevator's sign is turned: 0.5 * 15 = 7.5 and 1.0 * 15 =
    // 15. The symbol covers 0.4 of the way in this step, which puts it at 3 and 6.
    EXPECT_NEAR(monitor->output.x, 7.5f, 1e-5f);
    EXPECT_NEAR(monitor->output.y, 15.0f, 1e-5f);
    EXPECT_NEAR(symbolRect->anchoredPosition.x, 3.0f, 1e-4f);
    EXPECT_NEAR(symbolRect->anchoredPosition.y, 6.0f, 1e-4f);
    // Without a hub the panel's own command statics, which nothing writes, pull it back to the middle.
    StickInputMonitor::mode = 0;
    // At the same rate a step of 0.2 s would give a fraction of 1.6. It has to be limited to 1, or
    // the symbol would overshoot from 3 to -1.8 instead of stopping at 0.
    Step(1, 0.2f);
    EXPECT_EQ(monitor->output.x, 0.0f);
    EXPECT_NEAR(symbolRect->anchoredPosition.x, 0.0f, 1e-6f);
    VantoSkyra_Input::_aileronControl = VantoSkyra_Input::_elevatorControl = 0.0f;
}

}  // namespace
}  // namespace sortie
