/*
 * Both switches lead to the same SetData call, which reads the object's active state itself, so
 * none is passed along.
 */
#include "game/network/GameObjectONOFFSyncTarget.h"

#include "engine/core/Register.h"
#include "game/network/GameObjectONOFFSync.h"

namespace sortie {

void GameObjectONOFFSyncTarget::OnEnable() {
    Report();
}

void GameObjectONOFFSyncTarget::OnDisable() {
    Report();
}

void GameObjectONOFFSyncTarget::Report() {
    // Empty until the sync's Awake fills it in, after AddComponent; a report before then does
    // nothing.
    if (GameObjectONOFFSync* sync = gameObjectONOFFSync.get()) sync->SetData();
}

}  // namespace sortie

using sortie::GameObjectONOFFSyncTarget;
SORTIE_REGISTER(GameObjectONOFFSyncTarget) {
    c.Field("gameObjectONOFFSync", &GameObjectONOFFSyncTarget::gameObjectONOFFSync);
}
