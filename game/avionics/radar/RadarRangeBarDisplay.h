#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace sortie {

// A vertical range bar: the tracked target's range and the weapon's minimum and maximum ranges (written by the
// single-target-track display) against a scale the bar picks for itself, stepping down while the target is in the
// lower part of the bar.
class RadarRangeBarDisplay : public engine::Component {
public:
    enum class DistanceUnit { km = 0, nm = 1 };

    DistanceUnit displayDistanceUnit = DistanceUnit::km;
    std::vector<engine::Ref<engine::Text>> rangeTexts;
    engine::Ref<engine::Transform> tRange;     // the target's marker
    engine::Ref<engine::Transform> tMaxRange;  // the weapon's range marks
    engine::Ref<engine::Transform> tMinRange;
    float rangeText_divide = 2.0f;
    float rangeMaxY = 0.015f;  // bar height, local units
    bool autoAdjustScale = true;
    std::vector<float> range_scale;  // in displayDistanceUnit
    int current_range_index = 0;
    float current_range_scale_m = 0.0f;  // m at the top of the bar
    float current_range_m = 0.0f;
    float current_range_max_m = 0.0f;
    float current_range_min_m = 0.0f;
    float updateRate = 0.1f;  // s

    void OnEnable() override;
    void OnDisable() override;

    void RangeBarUpdate();

private:
    float ScaleAt(int index) const;
};

}  // namespace sortie
