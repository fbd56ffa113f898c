/*
 * Steps an index through a list of range scales and applies the chosen one to the radar, the blip
 * screen and the texts. Awake and each RangeUpdate tick in RANGE mode go through UpdateRadarRange,
 * the one place where a scale takes effect; code that changes the index or the unit from outside
 * has to call it too. The radar and the blip screen receive metres, while the texts stay in the
 * list's own unit. RadarRangeBarDisplay shares the label formula through RangeTextCalc.
 */
#include "game/avionics/radar/RadarRangeController.h"

#include <bit>
#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/avionics/radar/RadarBlipDisplay.h"
#include "game/avionics/radar/RadarUIController.h"

namespace sortie {

// Two texts with a divide of 2 on a scale of 40 read 40 and 20. The top label equals the scale
// only when the divide matches the number of texts.
std::string RadarRangeController::RangeLabel(int i, int n, float scale, float divide) {
    return engine::Format::Number(static_cast<float>(n - i) * scale / divide, "0");
}

void RadarRangeController::RangeTextCalc(const std::vector<engine::Ref<engine::Text>>& texts, float scale,
                                         float divide) {
    // Unset entries still count, so a gap in the list does not shift the values of the other
    // labels.
    const int n = static_cast<int>(texts.size());
    for (int i = 0; i < n; ++i)
        if (texts[i]) texts[i]->text = RangeLabel(i, n, scale, divide);
}

void RadarRangeController::Awake() {
    // Applied once up front, because the timer applies nothing until the cursor control is in
    // RANGE.
    UpdateRadarRange();
}

void RadarRangeController::OnEnable() {
    if (!(updateRate > 0.0f)) {
        engine::Debug::LogError("RadarRangeController on '" + gameObject()->name + "': updateRate " +
                                engine::Format::Number(updateRate) + " is not positive; the stick does not step");
        return;
    }
    InvokeRepeating("RangeUpdate", updateRate, updateRate);
}

void RadarRangeController::OnDisable() {
    CancelInvoke("RangeUpdate");
}

void RadarRangeController::RangeUpdate() {
    if (!radarController || radarController->current_cursor_mode != GenericRadarController::CURSOR_MODE::RANGE) return;
    // Without a UI controller the stick reads as centred, which also releases the lock.
    const float y = radarUIController ? radarUIController->joystickController_output.y : 0.0f;
    // One push gives one step: 0.8 steps and locks, falling back to 0.3 keeps the lock, and only a
    // tick that reads exactly 0 releases it. A swing from up to down with no such tick between
    // does not step.
    if (y > 0.5f && !cursor_lock) {
        // The index may leave the list here; UpdateRadarRange below brings it back in the same
        // tick.
        ++current_range_index;
        cursor_lock = true;
    } else if (y < -0.5f && !cursor_lock) {
        --current_range_index;
        cursor_lock = true;
    } else if (y == 0.0f) {
        cursor_lock = false;
    }
    UpdateRadarRange();
}

void RadarRangeController::UpdateRadarRange() {
    if (range_scale.empty()) return;
    // The clamped index is stored, so pushing on at the end does not pile up steps: with three
    // entries an index of 3 goes back to 2, and one step down then gives 1.
    current_range_index = engine::Mathf::Clamp(current_range_index, 0, static_cast<int>(range_scale.size()) - 1);
    const float scale = range_scale[static_cast<std::size_t>(current_range_index)];
    // An entry of 40 in nautical miles sends 74080 m to the radar and the blip screen.
    const float metres = scale * UnitFactor(range_unit);
    if (radarBlipDisplay) radarBlipDisplay->current_range_scale_m = metres;
    if (radarController) radarController->radar_range = metres;
    const int n = static_cast<int>(rangeTexts.size());
    // Bits, not values: the texts of -0 or of a NaN are not those of 0.
    if (!written_.valid || std::bit_cast<std::uint32_t>(written_.scale) != std::bit_cast<std::uint32_t>(scale) ||
        written_.unit != range_unit ||
        std::bit_cast<std::uint32_t>(written_.divide) != std::bit_cast<std::uint32_t>(rangeText_divide) ||
        static_cast<int>(written_.labels.size()) != n) {
        written_.valid = true;
        written_.scale = scale;
        written_.unit = range_unit;
        written_.divide = rangeText_divide;
        written_.readout = engine::Format::Number(scale) + " " + UnitName(range_unit);
        // Each label depends on the number of texts, so a changed count rebuilds them all.
        written_.labels.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            written_.labels[static_cast<std::size_t>(i)] = RangeLabel(i, n, scale, rangeText_divide);
    }
    if (radarUIController && radarUIController->display_text1 &&
        radarUIController->display_text1->text != written_.readout)
        radarUIController->display_text1->text = written_.readout;
    for (int i = 0; i < n; ++i) {
        const std::string& label = written_.labels[static_cast<std::size_t>(i)];
        // The comparison is with the text on the object, so an object swapped into the list gets
        // its label even when the scale has not changed.
        if (engine::Text* text = rangeTexts[static_cast<std::size_t>(i)].get(); text != nullptr && text->text != label)
            text->text = label;
    }
}

}  // namespace sortie

using sortie::RadarRangeController;
SORTIE_REGISTER(RadarRangeController) {
    using R = RadarRangeController;
    c.Field("radarBlipDisplay", &R::radarBlipDisplay);
    c.Field("radarController", &R::radarController);
    c.Field("radarUIController", &R::radarUIController);
    c.Field("range_scale", &R::range_scale);
    c.Field("current_range_index", &R::current_range_index);
    c.Field("range_unit", &R::range_unit);
    c.Field("rangeTexts", &R::rangeTexts);
    c.Field("rangeText_divide", &R::rangeText_divide);
    c.Field("updateRate", &R::updateRate);
    c.Method("UpdateRadarRange", &R::UpdateRadarRange);
    c.Method("RangeUpdate", &R::RangeUpdate);
}
