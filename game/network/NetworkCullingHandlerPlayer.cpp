/*
 * Gives the shared culling handler the position of the player's aircraft, read through the manager
 * on the same object, and registers the periodic check by name.
 */
#include "game/network/NetworkCullingHandlerPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "game/network/PlayerManagerNET.h"

namespace sortie {

void NetworkCullingHandlerPlayer::TakeManager() {
    playerManNET = GetComponent<PlayerManagerNET>();
}

bool NetworkCullingHandlerPlayer::UnitPosition(engine::Vector3& position) const {
    const PlayerManagerNET* manager = playerManNET.get();
    const engine::GameObject* aircraft = manager ? manager->aircraft.get() : nullptr;
    // With no aircraft the position stays unwritten, so SlowUpdate sees no movement and keeps the
    // current cells.
    if (!aircraft) return false;
    position = aircraft->transform()->position();
    return true;
}

}  // namespace sortie

using sortie::NetworkCullingHandlerPlayer;
SORTIE_REGISTER(NetworkCullingHandlerPlayer) {
    using H = sortie::NetworkCullingHandler;
    c.Field("orderIndex", &H::orderIndex);
    c.Field("cullArea", &H::cullArea);
    c.Field("pView", &H::pView);
    c.Field("playerManNET", &NetworkCullingHandlerPlayer::playerManNET);
    // Must match the string Start passes to InvokeRepeating.
    c.Method("SlowUpdate", &H::SlowUpdate);
}
