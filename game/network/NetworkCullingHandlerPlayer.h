#pragma once

// Culling of a player's network object: the cells around the player's aircraft.

#include "engine/core/Ref.h"
#include "game/network/NetworkCullingHandler.h"

namespace sortie {

class PlayerManagerNET;

class NetworkCullingHandlerPlayer : public NetworkCullingHandler {
public:
    engine::Ref<PlayerManagerNET> playerManNET;

protected:
    bool UnitPosition(engine::Vector3& position) const override;
    void TakeManager() override;
};

}  // namespace sortie
