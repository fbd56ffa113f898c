/*
 * Carries a hit on this client's actor to the part of the same name on the other clients' actors.
 * Update gives each new actor a reference to this relay, PartialDamage checks and sends a hit, and
 * the remote call checks it again for its sender before playing it down the local actor. The
 * replay runs with replaying_ set, so a part that reports the hit back here does not send it round
 * again.
 */
#include "game/ai/units/SyncDamage.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/network/NetworkCatalogue.h"
#include "game/network/PlayerMessageManagerNET.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/damage/SimDamagablePart.h"

namespace sortie {

namespace N = NetworkCatalogue;

void SyncDamage::Awake() {
    if (!aiManager) aiManager = GetComponent<AIManagerNET>();
}

void SyncDamage::Update() {
    const AIManagerNET* manager = aiManager.get();
    engine::GameObject* newest = manager ? manager->actor.get() : nullptr;
    if (newest == nullptr || newest == actor.get()) return;
    actor = newest;
    actor_damagable = newest->GetComponent<SimDamagablePart>();
    newest->BroadcastMessage("SetSyncDamageRef", engine::Value(this));
}

void SyncDamage::PartialDamage(const std::string& partName, engine::Vector2 damage) {
    if (replaying_) return;
    const float now = world().time();
    // The interval is shared by all parts, and a hit inside it is dropped, not queued: after one
    // sent at 12.0 s, a hit at 12.05 s is not relayed. relayed_ lets the first hit through even
    // when game time is still near 0.
    if (relayed_ && now - prev_time < kMinInterval) return;
    const AIManagerNET* manager = aiManager.get();
    engine::NetworkView* view = manager ? manager->CallView() : nullptr;
    if (view == nullptr) return;
    // What the others would refuse is not sent; a hit without a side changes nothing anywhere.
    const engine::NetPlayer* me = view->client()->localPlayer();
    std::string why = PlayerMessageManagerNET::RefuseDamage(damage, me, view->client()->isMasterClient());
    if (why.empty()) why = PlayerMessageManagerNET::RefusePartName(partName);
    if (!why.empty()) {
        if (damage.y != -1.0f) engine::Debug::LogWarning(std::string(N::RPC_PartialDamage) + " not sent: " + why);
        return;
    }
    view->RPC(N::RPC_PartialDamage, engine::NetTarget::Others, partName, damage);
    // The time is set only after a send, so a refused hit does not hold back the next good one.
    prev_time = now;
    relayed_ = true;
}

void SyncDamage::RPC_PartialDamage(std::string partName, engine::Vector2 vDamage, const engine::NetMessageInfo& info) {
    if (info.sender == nullptr) return;  // gone before its call arrived
    std::string why = PlayerMessageManagerNET::RefusePartName(partName);
    if (why.empty()) why = PlayerMessageManagerNET::RefuseDamage(vDamage, info.sender, info.sender->isMasterClient());
    if (!why.empty()) {
        engine::Debug::LogWarning(std::string(N::RPC_PartialDamage) + " from " + info.sender->nickName() +
                                  " dropped: " + why);
        return;
    }
    engine::GameObject* a = actor.get();
    // The actor field is filled in Update, so a call can arrive before it is set; the identity's
    // own reference covers that gap.
    if (a == nullptr) {
        const AIManagerNET* manager = aiManager.get();
        a = manager ? manager->actor.get() : nullptr;
    }
    if (a == nullptr) return;
    // The master's actor reports the kill: a hit of the sender's own team is the sender's.
    const AIManagerNET* manager = aiManager.get();
    // The cast drops fractions, and side 0 never gives credit. With y = 2, only a sender on team 2
    // is recorded, and that happens before the damage so the sender is known when it lands.
    if (manager && manager->Simulates() && static_cast<int>(vDamage.y) != 0 &&
        static_cast<int>(vDamage.y) == MainGamePlay::GetPlayerTeamID(info.sender))
        a->BroadcastMessage("SetLastDamageByPlayer", engine::Value::Record(info.sender));
    // The name goes first because the damage message carries only the vector and cannot say which
    // part it is for.
    a->BroadcastMessage("PartialDamage_SetName", partName, engine::SendMessageOptions::RequireReceiver);
    Replaying(
        [&] { a->BroadcastMessage("REMOTE_PartialDamage", vDamage, engine::SendMessageOptions::RequireReceiver); });
}

}  // namespace sortie

using sortie::SyncDamage;
SORTIE_REGISTER(SyncDamage) {
    using S = sortie::SyncDamage;
    c.Field("aiManager", &S::aiManager);
    c.Field("actor", &S::actor);
    c.Field("actor_damagable", &S::actor_damagable);
}
SORTIE_NET_CALLS(SyncDamage) {
    namespace N = sortie::NetworkCatalogue;
    c.Call(N::RPC_PartialDamage, &sortie::SyncDamage::RPC_PartialDamage);
}
