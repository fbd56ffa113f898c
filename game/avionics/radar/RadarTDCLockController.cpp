/*
 * Handles the lock button and shows the page that belongs to the radar's mode. In STT a tap drops
 * the track; in RWS it casts a ray from the cursor, goes from the blip it hits to the contact and
 * on to that contact's rigid body, and asks the radar to lock it. Locking and unlocking do not
 * switch pages here: UpdateRadarMode does that and reads the mode at the moment it is called, so
 * it must run after the mode has changed.
 */
#include "game/avionics/radar/RadarTDCLockController.h"

#include "engine/core/Register.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/avionics/radar/RadarBlipController.h"
#include "game/avionics/radar/RadarUIController.h"

namespace sortie {

using Mode = GenericRadarController::RADAR_MODE;

namespace {
// An unset page is skipped, so a cockpit need not have all of them.
void Show(const engine::Ref<engine::GameObject>& page, bool show) {
    if (page) page->SetActive(show);
}
}  // namespace

void RadarTDCLockController::Awake() {
    HideAll();
}

void RadarTDCLockController::HideAll() {
    Show(MAIN_Screen, false);
    Show(RWS_screen, false);
    Show(STT_screen, false);
    Show(BORE_screen, false);
    Show(IRST_screen, false);
}

void RadarTDCLockController::LockButtonTap() {
    if (lockLockButton || !radarController) return;
    if (radarController->current_mode == Mode::STT) {
        // The button is closed before the track is dropped, so a quick second tap cannot lock
        // again until kLockout has passed.
        lockLockButton = true;
        Invoke("UnlockLockButton", kLockout);
        radarController->UnLockTarget();
        return;
    }
    // In the remaining modes a tap does nothing and leaves the button open.
    if (radarController->current_mode != Mode::RWS || !tTDC_raycast) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(tTDC_raycast->position(), tTDC_raycast->forward(), hit, raycast_Len,
                                  raycast_LayerMask))
        return;
    engine::GameObject* hitObject = hit.collider->gameObject();
    // Recorded for whatever the ray hit, even when the checks below find nothing to lock.
    TDC_target = hitObject;
    // The collider may sit on a child of the blip, so the search goes up through the parents.
    const auto* blip = hitObject->GetComponentInParent<RadarBlipController>();
    engine::Transform* target = blip != nullptr ? blip->radarContactInfo.radarTarget.get() : nullptr;
    auto* body = target != nullptr ? target->GetComponentInParent<engine::Rigidbody>() : nullptr;
    // One test covers a hit that is no blip, a contact without a target and a target without a
    // body. It returns before the button is closed, so the next tap can try again at once.
    if (body == nullptr) return;
    lockLockButton = true;
    Invoke("UnlockLockButton", kLockout);
    // The track follows the contact's whole body, not the collider that happened to return the echo.
    radarController->LockTarget(body->transform(), Mode::RWS);
}

void RadarTDCLockController::UnlockLockButton() {
    lockLockButton = false;
}

void RadarTDCLockController::UpdateRadarMode() {
    // Everything goes dark first, so two mode pages are not left on together, and a missing radar
    // leaves the screen blank.
    HideAll();
    if (!radarController) return;
    const Mode mode = radarController->current_mode;
    const engine::Ref<engine::GameObject>* page = nullptr;
    switch (mode) {
        case Mode::RWS:
            page = &RWS_screen;
            break;
        case Mode::STT:
            page = &STT_screen;
            break;
        case Mode::IRST:
            page = &IRST_screen;
            break;
        case Mode::BORE:
            page = &BORE_screen;
            break;
        // A mode without a page keeps the main screen off too.
        default:
            return;
    }
    Show(MAIN_Screen, true);
    // The pointer is set here, because the default case has already returned.
    Show(*page, true);
}

}  // namespace sortie

using sortie::RadarTDCLockController;
SORTIE_REGISTER(RadarTDCLockController) {
    using R = RadarTDCLockController;
    c.Field("radarController", &R::radarController);
    c.Field("radarUIController", &R::radarUIController);
    c.Field("tTDC_raycast", &R::tTDC_raycast);
    c.Field("raycast_Len", &R::raycast_Len);
    c.Field("raycast_LayerMask", &R::raycast_LayerMask);
    c.Field("MAIN_Screen", &R::MAIN_Screen);
    c.Field("RWS_screen", &R::RWS_screen);
    c.Field("STT_screen", &R::STT_screen);
    c.Field("BORE_screen", &R::BORE_screen);
    c.Field("IRST_screen", &R::IRST_screen);
    c.Method("LockButtonTap", &R::LockButtonTap);
    c.Method("UpdateRadarMode", &R::UpdateRadarMode);
    // Both lockouts in LockButtonTap schedule this name as text; if the two drift apart, nothing
    // here would reopen the button.
    c.Method("UnlockLockButton", &R::UnlockLockButton);
}
