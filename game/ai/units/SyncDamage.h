#pragma once

// On an AI unit's network object beside its identity: a hit that a part of this client's copy of the unit takes
// goes to the other clients, where the same part of their actor takes it, the master's included, whose actor is
// the one that counts. The master learns who made the hit from the sender: a player hits with its own team's side.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/net/NetCalls.h"

namespace sortie {

class AIManagerNET;
class SimDamagablePart;

class SyncDamage : public engine::Component {
public:
    static constexpr float kMinInterval = 0.1f;  // s of game time between two relayed hits

    engine::Ref<AIManagerNET> aiManager;    // the identity on the same object; found when unset
    engine::Ref<engine::GameObject> actor;  // the unit whose parts are damaged: the identity's newest actor
    engine::Ref<SimDamagablePart> actor_damagable;
    float prev_time = 0.0f;  // s, game time of the last relayed hit

    void Awake() override;
    // Ties each new actor's parts to this relay.
    void Update() override;

    // Called by a part of the actor on a client that is not the master.
    void PartialDamage(const std::string& partName, engine::Vector2 damage);
    void RPC_PartialDamage(std::string partName, engine::Vector2 vDamage, const engine::NetMessageInfo& info);
    // Runs send with the relay silent: what another client's word does to this client's actor is no new hit.
    template <class F>
    void Replaying(F&& send) {
        const bool was = replaying_;
        replaying_ = true;
        send();
        replaying_ = was;
    }

private:
    bool relayed_ = false;    // prev_time holds a hit
    bool replaying_ = false;  // a hit from another client is going down the actor: it goes no further
};

}  // namespace sortie
