#pragma once

// The health in percent of one damageable part of a unit (a wing, the tail, an engine, a fuselage section), on the
// part's object beside its colliders. A hit on the part's colliders reaches it before the unit's damage model (the
// damage goes upward), and the part loses exactly the share of the unit's health percentage that the hit costs the
// unit. The part's other components react to its health; a part that may explode the unit does so when it is hit
// again at 25 % or less. On a remote copy the part only tells the owner, whose own part replays the hit.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace sortie {

class SimDamagablePart;
class StateSyncRemoteNET;
class SyncDamage;

class PartialDamageController : public engine::Component {
public:
    static inline float maxExplodeDamage = 25.0f;  // % of the part at or below which a hit explodes the unit

    bool isRemote = false;  // the part belongs to a remote copy
    bool willExplode = false;
    float myHealthPercentage = 100.0f;                              // 0..100
    std::vector<engine::Ref<engine::GameObject>> damagableObjects;  // told the part's health
    engine::Ref<StateSyncRemoteNET> stateSyncRemote;
    engine::Ref<SyncDamage> syncDamageAI;  // an AI unit's relay: a non-master's hits go to the other clients
    engine::Ref<SimDamagablePart> simDamage;
    std::string partName;  // the part named by the last "PartialDamage_SetName"

    void Awake() override;
    void Start() override;

    // Messages.
    void Damage(engine::Vector2 damage);
    void RePair();
    void SetStateSyncRemoteRef(StateSyncRemoteNET* relay);
    void SetSyncDamageRef(SyncDamage* relay);
    void PartialDamage_SetName(const std::string& name) { partName = name; }
    void REMOTE_PartialDamage(engine::Vector2 damage);
    void REMOTE_PartialHealth(float health);

private:
    void TellHealth(float health);
};

}  // namespace sortie
