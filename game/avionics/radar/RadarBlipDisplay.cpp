/*
 * Places a blip on the radar screen for each accepted contact, azimuth across and range upward.
 * The range scale is a copy of the controller's, taken on enable and by UpdateRadarRange; after
 * the controller's range changes, contacts are filtered and placed by the old scale until one of
 * these runs again.
 */
#include "game/avionics/radar/RadarBlipDisplay.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/avionics/radar/RadarBlipController.h"
#include "game/avionics/radar/RadarUIController.h"

namespace sortie {

using engine::Vector3;

void RadarBlipDisplay::OnEnable() {
    UpdateRadarRange();
}

void RadarBlipDisplay::UpdateRadarRange() {
    if (radarController) current_range_scale_m = radarController->radar_range;
}

void RadarBlipDisplay::RadarHitUpdate(const RadarContact& contact) {
    if (!transformSCR || !enemy_blip || !radarController) return;
    if (transformSCR->childCount() > kMaxObjects) return;
    // Written as negated comparisons so that a NaN range is rejected too. What passes lies above 1
    // m and below the scale, so the scale cannot be zero in the division further down.
    if (!(contact.range > 1.0f) || !(contact.range < current_range_scale_m)) return;
    const float maxAzimuth = radarController->max_Azimuth;
    // With max_Azimuth 60, an azimuth of 30 lands at minus half of screen_X_max: positive azimuth
    // goes to negative x.
    const float x = maxAzimuth != 0.0f ? -screen_X_max * contact.azimuth / maxAzimuth : 0.0f;
    engine::GameObject* blip = world().Instantiate(enemy_blip.get(), transformSCR.get());
    engine::Transform* bt = blip->transform();
    bt->SetLocalPosition(Vector3(x, screen_Y_max * contact.range / current_range_scale_m, 0.0f));
    bt->SetLocalRotation(engine::Quaternion::identity());
    bt->SetLocalScale(Vector3::one());
    // The blip's Start reads its target from this contact, so it is stored before the blip is
    // activated.
    if (auto* controller = blip->GetComponent<RadarBlipController>()) controller->radarContactInfo = contact;
    blip->SetActive(true);
}

}  // namespace sortie

using sortie::RadarBlipDisplay;
SORTIE_REGISTER(RadarBlipDisplay) {
    c.Field("radarController", &RadarBlipDisplay::radarController);
    c.Field("radarUIController", &RadarBlipDisplay::radarUIController);
    c.Field("transformSCR", &RadarBlipDisplay::transformSCR);
    c.Field("screen_Y_max", &RadarBlipDisplay::screen_Y_max);
    c.Field("screen_X_max", &RadarBlipDisplay::screen_X_max);
    c.Field("friendly_blip", &RadarBlipDisplay::friendly_blip);
    c.Field("enemy_blip", &RadarBlipDisplay::enemy_blip);
    c.Field("current_range_scale_m", &RadarBlipDisplay::current_range_scale_m);
    c.Method("RadarHitUpdate", &RadarBlipDisplay::RadarHitUpdate);
    c.Method("UpdateRadarRange", &RadarBlipDisplay::UpdateRadarRange);
}
