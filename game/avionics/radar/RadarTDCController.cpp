/*
 * Moves a cursor transform over the radar screen with the right-hand stick. The transform's local
 * position is the only record of where the cursor is: each tick reads it, adds a step and writes
 * it back within the screen limits. The stick comes from a static of the touch controls, so no
 * reference to them has to be set up.
 */
#include "game/avionics/radar/RadarTDCController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/interaction/AdvancedTouchControlController.h"

namespace sortie {

using engine::Mathf;

void RadarTDCController::OnEnable() {
    // Written as a negation so that a NaN rate is refused as well.
    if (!(updateRate > 0.0f)) {
        engine::Debug::LogError("RadarTDCController on '" + gameObject()->name +
                                "': updateRate is not positive; the cursor stays still");
        return;
    }
    InvokeRepeating("CursorUpdate", updateRate, updateRate);
}

void RadarTDCController::OnDisable() {
    CancelInvoke("CursorUpdate");
}

void RadarTDCController::CursorUpdate() {
    if (!tTDC) return;
    const engine::Vector2 stick = AdvancedTouchControlController::airplane_joystick_R;
    // Halves round to even: a stick at exactly 0.5 does not move the cursor.
    const auto sx = static_cast<float>(Mathf::RoundToInt(stick.x));
    // A stick at 0.6 and one at 1.0 both give 1, and 0.3 gives 0, so the cursor has one speed per
    // axis however far the stick is pushed.
    const auto sy = static_cast<float>(Mathf::RoundToInt(stick.y));
    // At the default values a step is 0.0005, so the cursor needs 20 ticks, or 2 s, from the
    // centre to the side edge. The limits are symmetric, which puts the local origin at the middle
    // of the cursor's area.
    const engine::Vector3 p = tTDC->localPosition();
    // The screen's x axis points left, so the cursor follows the stick.
    tTDC->SetLocalPosition(engine::Vector3(Mathf::Clamp(p.x - tTDC_slew_speed * sx, -screen_X_max, screen_X_max),
                                           Mathf::Clamp(p.y + tTDC_slew_speed * sy, -screen_Y_max, screen_Y_max),
                                           0.0f));
}

}  // namespace sortie

using sortie::RadarTDCController;
SORTIE_REGISTER(RadarTDCController) {
    c.Field("radarController", &RadarTDCController::radarController);
    c.Field("screen_Y_max", &RadarTDCController::screen_Y_max);
    c.Field("screen_X_max", &RadarTDCController::screen_X_max);
    c.Field("updateRate", &RadarTDCController::updateRate);
    c.Field("tTDC", &RadarTDCController::tTDC);
    c.Field("tTDC_slew_speed", &RadarTDCController::tTDC_slew_speed);
    // The timer calls above use this same name as text, which the compiler does not check, so a
    // rename has to change them together.
    c.Method("CursorUpdate", &RadarTDCController::CursorUpdate);
}
