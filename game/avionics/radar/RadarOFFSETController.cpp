/*
 * Turns a fully deflected stick into small steps of the radar's azimuth and elevation offsets. The
 * timer runs for as long as the component is enabled, and a tick outside OFFSET mode returns
 * without touching the radar. The offsets live in the radar controller, so they keep their value
 * when the mode changes here.
 */
#include "game/avionics/radar/RadarOFFSETController.h"

#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/avionics/radar/RadarBlipDisplay.h"
#include "game/avionics/radar/RadarUIController.h"

namespace sortie {

using engine::Mathf;

void RadarOFFSETController::OnEnable() {
    InvokeRepeating("OffsetUpdate", kPeriod, kPeriod);
}

void RadarOFFSETController::OnDisable() {
    CancelInvoke("OffsetUpdate");
}

void RadarOFFSETController::OffsetUpdate() {
    GenericRadarController* radar = radarController.get();
    if (radar == nullptr || radar->current_cursor_mode != GenericRadarController::CURSOR_MODE::OFFSET) return;
    engine::Vector2 stick = radarUIController ? radarUIController->joystickController_output : engine::Vector2();
    // A deflection of 0.99 becomes 0 while 1.0 passes, and each axis is tested by itself.
    if (Mathf::Abs(stick.x) < 1.0f) stick.x = 0.0f;
    if (Mathf::Abs(stick.y) < 1.0f) stick.y = 0.0f;
    // With a max_Azimuth of 60 the centre can move to 90 degrees either side. At the default slew
    // speed a held stick moves it 10 degrees per second.
    radar->azimuth_offset_angle = Mathf::Clamp(radar->azimuth_offset_angle + stick.x * tRadarAngle_slew_speed,
                                               -1.5f * radar->max_Azimuth, 1.5f * radar->max_Azimuth);
    // Elevation runs at a tenth of the azimuth speed and against the sign of the stick: y = 1 at
    // slew speed 1 changes it by -0.1 per tick.
    radar->elevation_offset_angle =
        Mathf::Clamp(radar->elevation_offset_angle + tRadarAngle_slew_speed * stick.y / -10.0f, -radar->max_Elevation,
                     radar->max_Elevation);
}

}  // namespace sortie

using sortie::RadarOFFSETController;
SORTIE_REGISTER(RadarOFFSETController) {
    c.Field("radarBlipDisplay", &RadarOFFSETController::radarBlipDisplay);
    c.Field("radarController", &RadarOFFSETController::radarController);
    c.Field("radarUIController", &RadarOFFSETController::radarUIController);
    c.Field("tRadarAngle_slew_speed", &RadarOFFSETController::tRadarAngle_slew_speed);
    c.Method("OffsetUpdate", &RadarOFFSETController::OffsetUpdate);
}
