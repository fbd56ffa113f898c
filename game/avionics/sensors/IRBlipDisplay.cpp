/*
 * Turns each detection passed on by IRSTSensor::PlotContact into a blip under transformSCR and
 * stores the source in it, where IRST_Screen_Controller reads it to lock.
 */
#include "game/avionics/sensors/IRBlipDisplay.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/avionics/radar/RadarBlipController.h"

namespace sortie {

using engine::Mathf;

void IRBlipDisplay::IR_Blip_Hit_Update(const IRDetect& detect) {
    if (!transformSCR || !IR_blip_prefab || !sensor) return;
    // Counts every child of the screen, whether or not it is a blip.
    if (transformSCR->childCount() > kMaxObjects) return;
    const float half = sensor->half_FOV;
    // Keeps the divisions below from a zero half-angle; written this way it refuses NaN as well.
    if (!(half > 0.0f)) return;
    // With half 30, azimuth 15 and screen_X_max 0.01, x is -0.005; an angle outside the cone stays
    // at the edge.
    const float x = -Mathf::Clamp(detect.azimuth / half, -1.0f, 1.0f) * screen_X_max;
    const float y = -Mathf::Clamp(detect.elevation / half, -1.0f, 1.0f) * screen_Y_max;
    engine::GameObject* blip = world().Instantiate(IR_blip_prefab.get(), transformSCR.get());
    engine::Transform* bt = blip->transform();
    bt->SetLocalPosition(engine::Vector3(x, y, 0.0f));
    bt->SetLocalRotation(engine::Quaternion::identity());
    bt->SetLocalScale(engine::Vector3::one());
    if (auto* controller = blip->GetComponent<RadarBlipController>())
        controller->radarContactInfo.radarTarget = detect.target;
    blip->SetActive(true);
}

}  // namespace sortie

using sortie::IRBlipDisplay;
SORTIE_REGISTER(IRBlipDisplay) {
    c.Field("sensor", &IRBlipDisplay::sensor);
    c.Field("transformSCR", &IRBlipDisplay::transformSCR);
    c.Field("screen_Y_max", &IRBlipDisplay::screen_Y_max);
    c.Field("screen_X_max", &IRBlipDisplay::screen_X_max);
    c.Field("IR_blip_prefab", &IRBlipDisplay::IR_blip_prefab);
}
