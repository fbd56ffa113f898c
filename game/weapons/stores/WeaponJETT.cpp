/*
 * Offers this object to the touch panel at start-up, then turns a press into JettisonNow on the
 * listed stations if the aircraft is off the ground and high enough. Both steps share m_vehicle,
 * which Start looks up among the parents when content has not set it.
 */
#include "game/weapons/stores/WeaponJETT.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie {

void WeaponJETT::Start() {
    if (!m_vehicle) m_vehicle = GetComponentInParent<Controller>();
    const engine::GameObject* root = transform()->root()->gameObject();
    // m_vehicle is already resolved here, so the switch still answers presses on aircraft that
    // leave the panel alone.
    if (WeaponNetwork::IsRemoteCopy(gameObject()) || !root->CompareTag("Player")) return;
    AdvancedTouchControlController* panel = nullptr;
    if (auto* manager = world().FindObjectOfType<BasicTouchControlManager>()) panel = manager->advTouchControl.get();
    if (panel == nullptr) panel = world().FindObjectOfType<AdvancedTouchControlController>();
    if (panel != nullptr) panel->weaponJETTController = gameObject();
}

void WeaponJETT::InteractableObjectUpdate() {
    const Controller* vehicle = m_vehicle.get();
    if (vehicle == nullptr || vehicle->m_grounded) return;
    // With the default of 20, a press at 19.9 is refused and one at exactly 20 passes. A missing
    // core refuses too, since the height is then unknown.
    if (vehicle->m_core == nullptr || vehicle->m_core->AGL < min_JETT_AGL) return;
    for (const auto& drop : weaponDrops)
        if (drop) drop->JettisonNow();
}

}  // namespace sortie

using sortie::WeaponJETT;
SORTIE_REGISTER(WeaponJETT) {
    c.Field("m_vehicle", &WeaponJETT::m_vehicle);
    c.Field("min_JETT_AGL", &WeaponJETT::min_JETT_AGL);
    c.Field("weaponDrops", &WeaponJETT::weaponDrops);
    // Registered in both forms, so the message is handled with or without a sender; the casts pick
    // the overload.
    c.Method("InteractableObjectUpdate",
             static_cast<void (WeaponJETT::*)(sortie::engine::GameObject*)>(&WeaponJETT::InteractableObjectUpdate));
    c.Method("InteractableObjectUpdate", static_cast<void (WeaponJETT::*)()>(&WeaponJETT::InteractableObjectUpdate));
}
