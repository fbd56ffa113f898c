/*
 * Switches between the search and lock pages and turns the lock button into changes of the
 * sensor's lock. A press sets the pages at once, while PageUpdate keeps setting them from the
 * sensor's isLocked, the state both share.
 */
#include "game/avionics/sensors/IRST_Screen_Controller.h"

#include "engine/core/Register.h"
#include "engine/physics/Physics.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/avionics/radar/RadarBlipController.h"
#include "game/avionics/sensors/IRSTSensor.h"

namespace sortie {

void IRST_Screen_Controller::ShowPages(bool search, bool lock) {
    if (IRST_Search_Screen) IRST_Search_Screen->SetActive(search);
    if (IRST_Lock_Screen) IRST_Lock_Screen->SetActive(lock);
}

void IRST_Screen_Controller::Awake() {
    ShowPages(false, false);
}

void IRST_Screen_Controller::OnEnable() {
    ShowPages(true, false);
    InvokeRepeating("PageUpdate", kPagePeriod, kPagePeriod);
}

void IRST_Screen_Controller::OnDisable() {
    ShowPages(false, false);
    // Only the page timer is cancelled; a pending UnlockLockButton must still run, or
    // lockLockButton would stay set.
    CancelInvoke("PageUpdate");
}

// The sensor can drop a lock by itself in GimbalTick; this brings the search page back within
// about 0.1 s.
void IRST_Screen_Controller::PageUpdate() {
    const bool locked = sensor && sensor->isLocked;
    ShowPages(!locked, locked);
}

void IRST_Screen_Controller::LockButtonTap() {
    if (lockLockButton || !sensor || !radarController ||
        radarController->current_mode != GenericRadarController::RADAR_MODE::IRST)
        return;
    if (sensor->isLocked) {
        sensor->UnlockTarget();
        // The lockout begins only when a press changes the lock; a press that hits no blip can be
        // repeated at once.
        lockLockButton = true;
        Invoke("UnlockLockButton", kLockout);
        ShowPages(true, false);
        return;
    }
    if (!IRST_TDC_raycast) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(IRST_TDC_raycast->position(), IRST_TDC_raycast->forward(), hit, raycast_Len,
                                  IRST_TDC_raycast_layer))
        return;
    // The collider may sit on a child of the blip, so the parents are searched too.
    const auto* blip = hit.collider->GetComponentInParent<RadarBlipController>();
    if (blip == nullptr) return;
    ShowPages(false, true);
    // If the blip's source no longer exists, the target is empty and the sensor's next GimbalTick
    // drops the lock.
    sensor->tTarget = blip->radarContactInfo.radarTarget;
    sensor->isLocked = true;
    lockLockButton = true;
    Invoke("UnlockLockButton", kLockout);
}

void IRST_Screen_Controller::UnlockLockButton() {
    lockLockButton = false;
}

}  // namespace sortie

using sortie::IRST_Screen_Controller;
SORTIE_REGISTER(IRST_Screen_Controller) {
    using I = IRST_Screen_Controller;
    c.Field("radarController", &I::radarController);
    c.Field("sensor", &I::sensor);
    c.Field("IRST_Search_Screen", &I::IRST_Search_Screen);
    c.Field("IRST_Lock_Screen", &I::IRST_Lock_Screen);
    c.Field("IRST_TDC_raycast", &I::IRST_TDC_raycast);
    c.Field("IRST_TDC_raycast_layer", &I::IRST_TDC_raycast_layer);
    c.Field("raycast_Len", &I::raycast_Len);
    c.Method("LockButtonTap", &I::LockButtonTap);
    // Invoke finds the end of the lockout by this name.
    c.Method("UnlockLockButton", &I::UnlockLockButton);
    c.Method("PageUpdate", &I::PageUpdate);
}
