/*
 * Copies the radar's track to the single-target page on a timer: the disc's direction to the
 * steering dot, the ranges to the range bar and the launch condition to the cue. Data flows one
 * way, from the radar to the page, and the bar draws the ranges on its own timer.
 */
#include "game/avionics/radar/RadarSTTMode.h"

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/avionics/radar/RadarRangeBarDisplay.h"
#include "game/foundation/UtilityFunctions.h"

namespace sortie {

void RadarSTTMode::OnEnable() {
    // The first tick comes one period later, so a cue left on would show an old answer until then.
    if (launchAuthorizeSymbol) launchAuthorizeSymbol->SetActive(false);
    InvokeRepeating("STTUpdate", kPeriod, kPeriod);
}

void RadarSTTMode::OnDisable() {
    if (launchAuthorizeSymbol) launchAuthorizeSymbol->SetActive(false);
    CancelInvoke("STTUpdate");
}

void RadarSTTMode::STTUpdate() {
    const GenericRadarController* radar = radarController.get();
    if (radar == nullptr) return;
    // The dot needs signed angles: at 0.015 per degree, 350 would land at 5.25, while -10 gives
    // -0.15.
    const engine::Vector3 e = UtilityFunctions::Convert360To180_Euler(radar->radarDiscTrueRotation.eulerAngles());
    // maxX and maxY act as local units per degree. The x angle is negated, so a positive one moves
    // the dot down.
    if (STT_steering_dot)
        STT_steering_dot->transform()->SetLocalPosition(engine::Vector3(e.y * maxX, -e.x * maxY, 0.0f));
    if (RadarRangeBarDisplay* bar = radarRangeBarDisplay.get()) {
        bar->current_range_m = radar->STT_target_range;
        bar->current_range_max_m = radar->weapon_max_range;
        bar->current_range_min_m = radar->weapon_min_range;
    }
    // A target exactly at the effective range counts as inside.
    if (launchAuthorizeSymbol) launchAuthorizeSymbol->SetActive(radar->STT_target_range <= radar->weapon_eff_range);
}

}  // namespace sortie

using sortie::RadarSTTMode;
SORTIE_REGISTER(RadarSTTMode) {
    c.Field("radarController", &RadarSTTMode::radarController);
    c.Field("radarRangeBarDisplay", &RadarSTTMode::radarRangeBarDisplay);
    c.Field("maxX", &RadarSTTMode::maxX);
    c.Field("maxY", &RadarSTTMode::maxY);
    c.Field("STT_steering_dot", &RadarSTTMode::STT_steering_dot);
    c.Field("launchAuthorizeSymbol", &RadarSTTMode::launchAuthorizeSymbol);
    c.Method("STTUpdate", &RadarSTTMode::STTUpdate);
}
