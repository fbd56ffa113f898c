/*
 * Polls the game clock and the landing gear on a fixed period and switches the cockpit light, the
 * panel colour and the taxi light to match. Nothing is pushed to it, so a gear or time change
 * shows at the next SlowUpdate, up to kSlowPeriod later.
 */
#include "game/aircraft/electrical/CockpitLightController.h"

#include "engine/core/Register.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"
#include "game/aircraft/animation/StateObserverController.h"
#include "game/aircraft/gear/SimLandingGear.h"
#include "game/environment/SunMoonController.h"

namespace sortie {

void CockpitLightController::Start() {
    InvokeRepeating("SlowUpdate", 0.0f, kSlowPeriod);
}

// Night wraps around midnight, hence the "or" of two limits, both inclusive. If night started at
// 19 and ended at 6, then 23 and 5 would be night and 12 would not.
bool CockpitLightController::IsNight() {
    return SunMoonController::timeOfDay >= SunMoonController::timeNight_start ||
           SunMoonController::timeOfDay <= SunMoonController::timeNoon_start;
}

bool CockpitLightController::GearDown() const {
    if (const SimLandingGear* gear = simLandingGear.get()) return gear->isGearDown;
    // A remote copy has no gear of its own: its mirror knows the owner's.
    if (const StateObserverController* mirror = stateObseverController.get()) return !mirror->gearUp;
    // With neither source the gear counts as down, so the taxi light follows the night alone.
    return true;
}

void CockpitLightController::SlowUpdate() {
    const bool night = IsNight();
    engine::Light* cockpit = cockpitLight.get();
    if (cockpit != nullptr) {
        cockpit->gameObject()->SetActive(night);
        // The panel is tinted only when a cockpit light is assigned too.
        if (panelMaterial)
            panelMaterial->SetColor(
                "_Color", night ? engine::Color(1.0f, 1.0f, 1.0f, 1.0f) : engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    }
    if (engine::Light* taxi = taxLight.get()) taxi->gameObject()->SetActive(night && GearDown());
}

}  // namespace sortie

using sortie::CockpitLightController;
SORTIE_REGISTER(CockpitLightController) {
    c.Field("cockpitLight", &CockpitLightController::cockpitLight);
    c.Field("taxLight", &CockpitLightController::taxLight);
    c.Field("simLandingGear", &CockpitLightController::simLandingGear);
    c.Field("stateObseverController", &CockpitLightController::stateObseverController);
    c.Field("panelMaterial", &CockpitLightController::panelMaterial);
    c.Method("SlowUpdate", &CockpitLightController::SlowUpdate);
}
