#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetValue.h"

namespace sortie {

// Creates the player's aircraft as a network object owned by the local player.
class MainGamePlayPlayerSpawn : public engine::Component {
public:
    // Creation data: [0] spawn position minus the "SeaLevel" object's position, [1] the player's team.
    static engine::NetValue::Array CreationData(const engine::Vector3& spawnWorldPosition);
    engine::GameObject* SpawnPlayer(int itemPlayer, const engine::Vector3& spawnWorldPosition,
                                    const engine::Quaternion& spawnRotation);
};

}  // namespace sortie
