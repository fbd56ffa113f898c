#include "game/network/GameObjectONOFFSync.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/aircraft/animation/RemoteCopy.h"
#include "game/network/GameObjectONOFFSyncTarget.h"

namespace sortie {

engine::NetClient* GameObjectONOFFSync::Client() const {
    return world().GetSystem<engine::NetClient>();
}

void GameObjectONOFFSync::Awake() {
    // A copy's chosen objects answer to its owner, and its own systems (a light's power check) would switch them
    // otherwise: the companions tell it, and it switches them back.
    isRemote = remote::IsRemoteCopy(gameObject());
    for (const engine::Ref<engine::GameObject>& target : syncTargets) {
        engine::GameObject* go = target.get();
        if (!go) continue;
        auto* companion = go->AddComponent<GameObjectONOFFSyncTarget>();
        companion->gameObjectONOFFSync = this;
        gameObjectONOFFSyncTarget = companion;
    }
}

void GameObjectONOFFSync::OnEnable() {
    if (engine::NetClient* client = Client(); client != nullptr && !listening_) {
        client->AddCallbackTarget(this);
        listening_ = true;
    }
}

void GameObjectONOFFSync::OnDisable() {
    if (engine::NetClient* client = Client(); client != nullptr && listening_) client->RemoveCallbackTarget(this);
    listening_ = false;
}

void GameObjectONOFFSync::OnDestroy() {
    OnDisable();
}

void GameObjectONOFFSync::SetData() {
    if (isRemote) {
        for (const engine::Ref<engine::GameObject>& target : syncTargets) {
            const engine::GameObject* go = target.get();
            if (!go) continue;
            auto it = ownerState_.find(go->name);
            // Not while the object is being switched: next frame.
            if (it != ownerState_.end() && it->second != go->activeSelf()) {
                if (!IsInvoking("ReapplyOwnerState")) Invoke("ReapplyOwnerState", 0.0f);
                return;
            }
        }
        return;
    }
    engine::NetClient* client = Client();
    if (ownerPlayer == 0 || client == nullptr || client->offlineMode() || !client->inRoom()) return;
    const engine::NetPlayer* owner = client->FindPlayer(ownerPlayer);
    if (owner == nullptr) return;
    // Only the chosen keys: the server merges them into the player's table, and a value it has already is no
    // write, so a publish that changes nothing costs nothing.
    engine::NetProperties properties;
    for (const engine::Ref<engine::GameObject>& target : syncTargets)
        if (const engine::GameObject* go = target.get()) properties.Set(go->name, go->activeSelf() ? 1 : 0);
    if (!properties.empty()) owner->SetCustomProperties(properties);
}

void GameObjectONOFFSync::SetOwnerPlayer(engine::NetPlayer* player) {
    ownerPlayer = player ? player->actorNumber() : 0;
    if (player == nullptr) return;
    if (isRemote) {
        Apply(player->customProperties());
        return;
    }
    // The state before the first switch is published too, so a copy made before then starts right.
    SetData();
}

void GameObjectONOFFSync::OnPlayerPropertiesUpdate(const engine::NetPlayer& player,
                                                   const engine::NetProperties& changed) {
    // The owner's own aircraft is the source: re-applying the echo of a publish would undo a switch made since,
    // and its companions would publish the undone state again.
    if (!isRemote || ownerPlayer == 0 || player.actorNumber() != ownerPlayer) return;
    Apply(changed);
}

void GameObjectONOFFSync::Apply(const engine::NetProperties& properties) {
    for (const engine::Ref<engine::GameObject>& target : syncTargets) {
        engine::GameObject* go = target.get();
        if (!go) continue;
        const engine::NetValue* value = properties.Find(go->name);
        if (value == nullptr) continue;
        const std::optional<int> on = value->As<int>();
        const bool active = on && *on == 1;
        ownerState_[go->name] = active;
        Switch(go, active);
    }
}

void GameObjectONOFFSync::Switch(engine::GameObject* go, bool active) {
    if (go->activeSelf() == active) return;
    go->SetActive(active);
    // A part that switches itself off as it first wakes (a light that starts dark) is switched on once more.
    if (active && !go->activeSelf()) go->SetActive(true);
}

void GameObjectONOFFSync::ReapplyOwnerState() {
    for (const engine::Ref<engine::GameObject>& target : syncTargets) {
        engine::GameObject* go = target.get();
        if (!go) continue;
        auto it = ownerState_.find(go->name);
        if (it != ownerState_.end()) Switch(go, it->second);
    }
}

}  // namespace sortie

using sortie::GameObjectONOFFSync;
SORTIE_REGISTER(GameObjectONOFFSync) {
    c.Field("syncTargets", &GameObjectONOFFSync::syncTargets);
    c.Field("isRemote", &GameObjectONOFFSync::isRemote);
    c.Method("SetOwnerPlayer", &GameObjectONOFFSync::SetOwnerPlayer);
    c.Method("SetData", &GameObjectONOFFSync::SetData);
    c.Method("ReapplyOwnerState", &GameObjectONOFFSync::ReapplyOwnerState);
}
