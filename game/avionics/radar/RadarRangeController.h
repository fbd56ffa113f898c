#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace sortie {

class GenericRadarController;
class RadarBlipDisplay;
class RadarUIController;

// The radar's range scale: the stick steps through range_scale while the cursor control moves the range, and the
// radar, the blip screen, the readout and the range labels follow.
class RadarRangeController : public engine::Component {
public:
    enum class RangeUnit { km = 0, nm = 1 };

    engine::Ref<RadarBlipDisplay> radarBlipDisplay;
    engine::Ref<GenericRadarController> radarController;
    engine::Ref<RadarUIController> radarUIController;
    std::vector<float> range_scale;  // in range_unit
    int current_range_index = 0;
    RangeUnit range_unit = RangeUnit::km;
    std::vector<engine::Ref<engine::Text>> rangeTexts;  // labels along the range axis, top first
    float rangeText_divide = 2.0f;
    float updateRate = 0.1f;   // s
    bool cursor_lock = false;  // the stick has stepped and not come back to the centre yet

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Applies the current scale; also the message "UpdateRadarRange".
    void UpdateRadarRange();
    void RangeUpdate();

    // Label i of n reads (n - i) x scale / divide, whole numbers.
    static void RangeTextCalc(const std::vector<engine::Ref<engine::Text>>& texts, float scale, float divide);
    static float UnitFactor(RangeUnit unit) { return unit == RangeUnit::nm ? 1852.0f : 1000.0f; }
    static const char* UnitName(RangeUnit unit) { return unit == RangeUnit::nm ? "nm" : "km"; }

private:
    static std::string RangeLabel(int i, int n, float scale, float divide);

    // The texts made for the last scale: a tick on an unchanged scale only puts back a text someone else changed.
    struct Written {
        bool valid = false;
        float scale = 0.0f;
        RangeUnit unit = RangeUnit::km;
        float divide = 0.0f;
        std::string readout;
        std::vector<std::string> labels;
    };
    Written written_;
};

}  // namespace sortie
