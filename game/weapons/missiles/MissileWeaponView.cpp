/*
 * Switches the missile camera and cockpit screen and writes the Mach read-out, skipping whichever
 * pointer is null. Open starts a repeating call on the missile, which leads back to KeepOpen until
 * Close cancels it. The object holds nothing but the pointers, so a controller can build one for a
 * single call.
 */
#include "game/weapons/missiles/MissileWeaponView.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/weapons/missiles/MissileGuidance.h"

namespace sortie {

void MissileWeaponView::Show(bool on) const {
    if (camera != nullptr) camera->SetEnabled(on);
    if (screen != nullptr) screen->SetActive(on);
}

void MissileWeaponView::Open(engine::Component& missile) const {
    Show(true);
    missile.InvokeRepeating("KeepWeaponViewOpen", kKeepOpenSeconds, kKeepOpenSeconds);
}

void MissileWeaponView::KeepOpen() const {
    if (screen != nullptr) screen->SetActive(true);
}

void MissileWeaponView::Close(engine::Component& missile, bool localHuman) const {
    // Only the local pilot's own missile opened the cockpit's weapon view.
    if (localHuman) Show(false);
    missile.CancelInvoke("KeepWeaponViewOpen");
    if (speedText != nullptr) speedText->gameObject()->SetActive(false);
}

float MissileWeaponView::ReadMach(float speed, float altitude, float& topMach) const {
    const float mach = speed / UtilityFunctions::CalculateSpeedOfSound(altitude);
    // The peak lives in the caller's field because the view itself is temporary. At Mach 2.0 after
    // a peak of 2.3 the text reads "Mach 2.0 (2.3)".
    topMach = std::max(topMach, mach);
    if (speedText != nullptr) speedText->text = MissileGuidance::MachText(mach, topMach);
    return mach;
}

}  // namespace sortie
