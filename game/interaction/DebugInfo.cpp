/*
 * Draws frame rate, tilt input and fuel masses as a column of text. Start calibrates the tilt
 * input and hides the object unless the debug setting is on; Update refreshes the gyroscope
 * angles, Lines turns the current values into text, and OnGUI lays that text out on each pass.
 */
#include "game/interaction/DebugInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Format.h"
#include "engine/ui/ImmediateGUI.h"
#include "game/frontend/GraphicsSettingsController.h"
#include "game/interaction/FrameRateCounter.h"
#include "game/interaction/GyroInput.h"

namespace sortie {

using engine::Format::Number;

namespace {
std::string Show(const engine::Vector3& v) {
    return "(" + Number(v.x, "F2") + ", " + Number(v.y, "F2") + ", " + Number(v.z, "F2") + ")";
}
std::string Kg(float v) {
    return Number(v, "0.0") + " kg";
}
}  // namespace

void DebugInfo::Start() {
    // Comes before the visibility check, so the tilt centre is set even when the overlay stays
    // hidden.
    GyroInput::Calibration();
    if (!GraphicsSettingsController::ShowDebugInfo) gameObject()->SetActive(false);
}

void DebugInfo::Update() {
    if (GyroInput::gyroEnabled) gyroAngles = GyroInput::GetGyroAngles();
}

std::vector<std::string> DebugInfo::Lines() const {
    std::vector<std::string> lines;
    lines.push_back("\n\nFPS: " + std::to_string(FrameRateCounter::currentFps));
    // Without the gyroscope this entry is left out, and the labels after it move up.
    if (GyroInput::gyroEnabled)
        lines.push_back("GYRO: " + Number(GyroInput::GetGyroOutput(), "F2") + " | " + Show(gyroAngles));
    lines.push_back("TILT: " + Number(GyroInput::GetTiltOutput(), "F2") + " | " + Show(engine::Input::acceleration()));
    lines.push_back("Ele Center: " + Number(GyroInput::elevatorCenter, "F2"));
    lines.push_back("\nExt fuel total: " + Kg(external_fuel));
    lines.push_back("Ext fuel center: " + Kg(external_fuel_center));
    lines.push_back("Int fuel center: " + Kg(internal_fuel_center));
    lines.push_back("Int fuel left: " + Kg(internal_fuel_left));
    lines.push_back("Int fuel right: " + Kg(internal_fuel_right));
    return lines;
}

void DebugInfo::OnGUI() {
    // Integer division: a width of 1920 gives a font size of 38 and a line height of 57.
    labelFontSize = engine::Screen::width() / 50;
    const engine::Color previous = engine::GUI::color;
    engine::GUI::color = engine::Color(1.0f, 0.0f, 1.0f, 1.0f);
    // Stacked top down, one line of the font's height per label (more for labels that start with blank lines).
    const float lineHeight = static_cast<float>(labelFontSize) * 1.5f;
    float top = static_cast<float>(engine::Screen::height());
    for (const std::string& line : Lines()) {
        int rows = 1;
        // Each line break adds a row. The FPS label starts with two, so it takes three rows, or
        // 171 at a line height of 57.
        for (char ch : line)
            rows += ch == '\n' ? 1 : 0;
        const float h = lineHeight * static_cast<float>(rows);
        // Lowered before drawing, so top is the label's lower edge, counted up from the bottom of
        // the screen.
        top -= h;
        engine::GUI::Label(engine::Rect(0.0f, top, static_cast<float>(engine::Screen::width()), h), line);
    }
    // The GUI colour is shared, so it is put back for whatever draws next.
    engine::GUI::color = previous;
}

SORTIE_REGISTER(DebugInfo) {
    c.Method("OnGUI", &DebugInfo::OnGUI);
}

}  // namespace sortie
