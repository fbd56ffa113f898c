/*
 * Draws the target and weapon ranges as heights on a bar, labels the bar and narrows its scale as
 * the target comes closer. RadarSTTMode writes the three ranges into public fields at its own
 * rate, and the timer here draws whatever was written last. Enabling the component selects the
 * last entry of range_scale and each step down moves to the entry before it, so the list has to
 * run from the shortest scale to the longest.
 */
#include "game/avionics/radar/RadarRangeBarDisplay.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "game/avionics/radar/RadarRangeController.h"

namespace sortie {

using engine::Mathf;
using engine::Vector3;

float RadarRangeBarDisplay::ScaleAt(int index) const {
    const float factor = displayDistanceUnit == DistanceUnit::nm ? 1852.0f : 1000.0f;
    // The index is not checked here; callers make sure the list is not empty and the index is
    // inside it. An entry of 5 in nautical miles gives 9260 m.
    const float metres = range_scale[static_cast<std::size_t>(index)] * factor;
    // A zero scale would divide every mark by zero.
    return metres == 0.0f ? 1.0f : metres;
}

void RadarRangeBarDisplay::OnEnable() {
    // The negated test also refuses NaN, which a plain "<= 0" would let through.
    if (!(updateRate > 0.0f)) {
        engine::Debug::LogError("RadarRangeBarDisplay on '" + gameObject()->name +
                                "': updateRate is not positive; the bar stays still");
        return;
    }
    InvokeRepeating("RangeBarUpdate", updateRate, updateRate);
    if (autoAdjustScale && !range_scale.empty()) {
        current_range_index = static_cast<int>(range_scale.size()) - 1;
        current_range_scale_m = ScaleAt(current_range_index);
    }
}

void RadarRangeBarDisplay::OnDisable() {
    CancelInvoke("RangeBarUpdate");
}

void RadarRangeBarDisplay::RangeBarUpdate() {
    const float scale = current_range_scale_m;
    // 10 km on a 40 km scale sits at a quarter of rangeMaxY. Longer ranges stop at the top, and
    // without a positive scale everything rests at the bottom.
    auto at = [&](float metres) { return scale > 0.0f ? rangeMaxY * Mathf::Clamp01(metres / scale) : 0.0f; };
    if (tRange) {
        // A target beyond the scale is hidden, since at the top edge it would read as being
        // exactly at full scale.
        if (scale < current_range_m) {
            tRange->gameObject()->SetActive(false);
        } else {
            tRange->gameObject()->SetActive(true);
            const Vector3 p = tRange->localPosition();
            tRange->SetLocalPosition(Vector3(p.x, at(current_range_m), p.z));
        }
        // The weapon marks borrow x and z from the target's marker, so they line up with it and
        // move only when that marker is set.
        const Vector3 marker = tRange->localPosition();
        if (tMaxRange) tMaxRange->SetLocalPosition(Vector3(marker.x, at(current_range_max_m), marker.z));
        if (tMinRange) tMinRange->SetLocalPosition(Vector3(marker.x, at(current_range_min_m), marker.z));
    }
    if (range_scale.empty()) return;
    // The index is a public field, so it is brought into range before it is used on the list.
    current_range_index = Mathf::Clamp(current_range_index, 0, static_cast<int>(range_scale.size()) - 1);
    // Labels use the list's own unit, not metres. They are written before the step below, so
    // labels and marks of one tick belong to the same scale.
    RadarRangeController::RangeTextCalc(rangeTexts, range_scale[static_cast<std::size_t>(current_range_index)],
                                        rangeText_divide);
    // One step down per tick while the target sits in the lower part; the bar steps up again only when it is
    // enabled anew.
    if (autoAdjustScale && current_range_m > 0.0f && current_range_m < scale / rangeText_divide &&
        current_range_index >= 1) {
        // With scales 10, 20 and 40 km and a divide of 2, a target at 15 km is below 20 and moves
        // the bar to 20 km; there 15 is not below 10 and the bar stays.
        --current_range_index;
        current_range_scale_m = ScaleAt(current_range_index);
    }
}

}  // namespace sortie

using sortie::RadarRangeBarDisplay;
SORTIE_REGISTER(RadarRangeBarDisplay) {
    using R = RadarRangeBarDisplay;
    c.Field("displayDistanceUnit", &R::displayDistanceUnit);
    c.Field("rangeTexts", &R::rangeTexts);
    c.Field("tRange", &R::tRange);
    c.Field("tMaxRange", &R::tMaxRange);
    c.Field("tMinRange", &R::tMinRange);
    c.Field("rangeText_divide", &R::rangeText_divide);
    c.Field("rangeMaxY", &R::rangeMaxY);
    c.Field("autoAdjustScale", &R::autoAdjustScale);
    c.Field("range_scale", &R::range_scale);
    c.Field("current_range_index", &R::current_range_index);
    c.Field("current_range_scale_m", &R::current_range_scale_m);
    c.Field("updateRate", &R::updateRate);
    c.Method("RangeBarUpdate", &R::RangeBarUpdate);
}
