#include "game/ai/flight/PlaneLoadout.h"

#include "engine/core/Register.h"
#include "game/weapons/stores/WeaponPylonManager.h"

namespace sortie {

void PlaneLoadout::SetAIWeapon(std::string json) {
    // The pylons fit no hard point until a loadout is applied; an empty one (the spawner's usual) re-applies the
    // template's own choice, so each pylon fits its selected hard point and loads it.
    if (weaponPylonManager) weaponPylonManager->DeserializeWeaponPylons(json);
    loadoutJSON = std::move(json);
}

}  // namespace sortie

using sortie::PlaneLoadout;
SORTIE_REGISTER(PlaneLoadout) {
    using L = sortie::PlaneLoadout;
    c.Field("loadout_json", &L::loadout_json);
    c.Field("weaponPylonManager", &L::weaponPylonManager);
    c.Field("loadoutIndex", &L::loadoutIndex);
    c.Method("SetAIWeapon", &L::SetAIWeapon);
}
