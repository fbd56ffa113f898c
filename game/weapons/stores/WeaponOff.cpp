/*
 * Answers description requests with displayInfo, and lets content events switch the manager's
 * cannon flag together with lists of objects. RunEnable and RunDisable each work from their own
 * pair of lists, so one undoes the other's object changes only where the lists mirror each other.
 */
#include "game/weapons/stores/WeaponOff.h"

#include "engine/core/Register.h"
#include "game/weapons/stores/WeaponsManager.h"

namespace sortie {

namespace {
void SetAll(const WeaponOff::Group& group, bool active) {
    for (const auto& go : group)
        if (go) go->SetActive(active);
}
}  // namespace

void WeaponOff::ReplyWithDesc() {
    SendMessageUpwards("UpdateDesc", displayInfo);
}

void WeaponOff::RunEnable() {
    if (weaponsManager) weaponsManager->enableCannon = false;
    // Disabling goes first, so an object named in both lists ends up active.
    SetAll(disableGOWhenActive, false);
    SetAll(enableGOWhenActive, true);
}

void WeaponOff::RunDisable() {
    // Set to true whatever it was before RunEnable; no earlier value is kept.
    if (weaponsManager) weaponsManager->enableCannon = true;
    SetAll(disableGOWhenDeActive, false);
    SetAll(enableGOWhenDeActive, true);
}

}  // namespace sortie

using sortie::WeaponOff;
SORTIE_REGISTER(WeaponOff) {
    c.Field("weaponsManager", &WeaponOff::weaponsManager);
    c.Field("displayInfo", &WeaponOff::displayInfo);
    c.Field("disableGOWhenActive", &WeaponOff::disableGOWhenActive);
    c.Field("enableGOWhenActive", &WeaponOff::enableGOWhenActive);
    c.Field("disableGOWhenDeActive", &WeaponOff::disableGOWhenDeActive);
    c.Field("enableGOWhenDeActive", &WeaponOff::enableGOWhenDeActive);
    c.Method("ReplyWithDesc", &WeaponOff::ReplyWithDesc);
    c.Method("RunEnable", &WeaponOff::RunEnable);
    c.Method("RunDisable", &WeaponOff::RunDisable);
}
