/*
 * Hides a pylon's alternative hard points, then shows and loads the one at weaponSelect_index. A
 * reload runs in two steps: WeaponPylonReload empties and hides them, and LoadSelectedWeapon
 * follows after kLoadDelaySeconds.
 */
#include "game/weapons/stores/WeaponPylon.h"

#include "engine/core/Register.h"

namespace sortie {

engine::GameObject* WeaponPylon::Alternative(int index) const {
    if (index < 0 || index >= static_cast<int>(weaponHangers.size())) return nullptr;
    return weaponHangers[static_cast<std::size_t>(index)].get();
}

void WeaponPylon::Awake() {
    for (const auto& hp : weaponHangers)
        if (hp) hp->SetActive(false);
}

void WeaponPylon::WeaponPylonReload() {
    // Emptying also clears each hard point's loaded flag; while that is set, ReLoad returns at
    // once and the old store would stay.
    BroadcastMessage("EmptyWeaponHanger");
    for (const auto& hp : weaponHangers)
        if (hp) hp->SetActive(false);
    Invoke("LoadSelectedWeapon", kLoadDelaySeconds);
}

void WeaponPylon::LoadSelectedWeapon() {
    // The index is read after the delay, so a later change still counts; one out of range leaves
    // everything hidden.
    if (engine::GameObject* hp = Alternative(weaponSelect_index)) {
        hp->SetActive(true);
        hp->BroadcastMessage("ReLoad");
    }
}

}  // namespace sortie

using sortie::WeaponPylon;
SORTIE_REGISTER(WeaponPylon) {
    c.Field("pylonName", &WeaponPylon::pylonName);
    c.Field("weaponHangers", &WeaponPylon::weaponHangers);
    c.Field("weaponSelect_index", &WeaponPylon::weaponSelect_index);
    c.Method("WeaponPylonReload", &WeaponPylon::WeaponPylonReload);
    c.Method("LoadSelectedWeapon", &WeaponPylon::LoadSelectedWeapon);
}
