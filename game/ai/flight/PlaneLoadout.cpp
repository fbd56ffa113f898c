#include "game/ai/flight/PlaneLoadout.h"

#include "engine/core/Register.h"
#include "game/weapons/stores/WeaponPylonManager.h"

namespace sortie {

void PlaneLoadout::SetAIWeapon(std::string json) {
    // The spawner sends no loadout: the aircraft flies what its template hangs.
    if (!json.empty() && weaponPylonManager) weaponPylonManager->DeserializeWeaponPylons(json);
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
