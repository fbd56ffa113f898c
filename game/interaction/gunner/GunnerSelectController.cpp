/*
 * Ties one aircraft's picker to the seat panel. When enabled, it hands itself to the panel, which
 * builds the buttons from tSelectSpots; the chosen seat name comes back through SelectGunner and
 * goes to weaponMan as a station number. Closing deactivates the object, so the next activation
 * runs OnEnable and has the panel rebuilt.
 */
#include "game/interaction/gunner/GunnerSelectController.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/interaction/gunner/GunnerSelectPanelManager.h"

namespace sortie {

void GunnerSelectController::OnEnable() {
    if (!panelManager) panelManager = world().FindObjectOfType<GunnerSelectPanelManager>(true);
    if (GunnerSelectPanelManager* panel = panelManager.get()) {
        // Must precede Activate, which reads the seats through selectController.
        panel->selectController = this;
        panel->Activate();
    }
}

void GunnerSelectController::SetWeaponManager(engine::GameObject* manager) {
    weaponMan = manager;
}

void GunnerSelectController::SelectGunner(const std::string& seat) {
    for (std::size_t i = 0; i < tSelectSpots.size(); ++i) {
        const engine::Transform* spot = tSelectSpots[i].get();
        // Empty entries are skipped but still counted, so the index stays the station number: with
        // spots A, empty, C, choosing C sends 2. The first of two equal names wins.
        if (spot == nullptr || spot->gameObject()->name != seat) continue;
        if (weaponMan)
            weaponMan->SendMessage("SetWeapon", static_cast<int>(i), engine::SendMessageOptions::RequireReceiver);
        else
            engine::Debug::LogWarning("GunnerSelectController on " + gameObject()->name +
                                      ": no weapons manager to seat the player at " + seat);
        TurnOff();
        return;
    }
}

void GunnerSelectController::TurnOff() {
    gameObject()->SetActive(false);
}

void GunnerSelectController::Explode() {
    if (panelManager) panelManager->TurnOff();
    // The panel's TurnOff already closes the picker it holds; this call covers a missing panel.
    TurnOff();
}

void GunnerSelectController::PlayerDestroyed() {
    Explode();
}

}  // namespace sortie

using sortie::GunnerSelectController;
SORTIE_REGISTER(GunnerSelectController) {
    c.Field("tSelectSpots", &GunnerSelectController::tSelectSpots);
    c.Field("panelManager", &GunnerSelectController::panelManager);
    c.Field("weaponMan", &GunnerSelectController::weaponMan);
    c.Method("SetWeaponManager", &GunnerSelectController::SetWeaponManager);
    c.Method("SelectGunner", &GunnerSelectController::SelectGunner);
    c.Method("TurnOff", &GunnerSelectController::TurnOff);
    c.Method("Explode", &GunnerSelectController::Explode);
    c.Method("PlayerDestroyed", &GunnerSelectController::PlayerDestroyed);
}
