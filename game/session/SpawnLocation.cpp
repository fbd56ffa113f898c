/*
 * Binds the spawn group's settings to the names by which they are looked up; ownerHealthText is
 * not among them and is set through SetOwnerHealth.
 */
#include "game/session/SpawnLocation.h"

#include "engine/core/Register.h"

using sortie::SpawnLocation;
SORTIE_REGISTER(SpawnLocation) {
    c.Field("team_id", &SpawnLocation::team_id);
    c.Field("spawnItemType", &SpawnLocation::spawnItemType);
    c.Field("spawnItemClass", &SpawnLocation::spawnItemClass);
    c.Field("spawnSpots", &SpawnLocation::spawnSpots);
    c.Field("spawnSpotNamePrefix", &SpawnLocation::spawnSpotNamePrefix);
    c.Field("locationName", &SpawnLocation::locationName);
    c.Field("locationSymbol", &SpawnLocation::locationSymbol);
    // A bound string can stay as it is when its member is renamed.
    c.Field("hideFromMap", &SpawnLocation::hideFromMap);
    c.Field("owner_condition_bases_id", &SpawnLocation::owner_condition_bases_id);
    c.Field("isAct", &SpawnLocation::isAct);
}
