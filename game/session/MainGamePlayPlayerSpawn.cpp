/*
 * Spawns a player's unit over the network at a world position and attaches creation data holding
 * the sea-relative position and the local player's team.
 */
#include "game/session/MainGamePlayPlayerSpawn.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

using engine::NetClient;

engine::NetValue::Array MainGamePlayPlayerSpawn::CreationData(const engine::Vector3& spawnWorldPosition) {
    engine::Vector3 seaLevel = engine::Vector3::zero();
    // Without a SeaLevel object the offset stays zero and the world position is sent unchanged.
    // With the sea at (0, 20, 0), a spawn at (100, 500, 0) is sent as (100, 480, 0).
    if (engine::GameObject* sea = engine::World::Current()->FindWithTag("SeaLevel"))
        seaLevel = sea->transform()->position();
    return {engine::NetValue(spawnWorldPosition - seaLevel), engine::NetValue(MainGamePlay::playerTeamId)};
}

engine::GameObject* MainGamePlayPlayerSpawn::SpawnPlayer(int itemPlayer, const engine::Vector3& spawnWorldPosition,
                                                         const engine::Quaternion& spawnRotation) {
    return NetClient::Current().Instantiate(PlayerUnitLib::GetPlayerNetworkName(itemPlayer), spawnWorldPosition,
                                            spawnRotation, 0, CreationData(spawnWorldPosition));
}

}  // namespace sortie

using sortie::MainGamePlayPlayerSpawn;
SORTIE_REGISTER(MainGamePlayPlayerSpawn) {}
