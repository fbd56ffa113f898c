/*
 * Charges a part with the share of the unit's health percentage that a hit on it costs. Damage
 * works out the unit's percentage after the hit and takes its distance from the unit's
 * prev_health_percent off the part; all parts of a unit share that value, so it must be moved on
 * with each hit. The hit has to arrive here before the unit's damage model subtracts it. A remote
 * copy forwards the hit and changes nothing itself.
 */
#include "game/weapons/damage/PartialDamageController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Register.h"
#include "game/ai/units/SyncDamage.h"
#include "game/network/StateSyncRemoteNET.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie {

void PartialDamageController::Awake() {
    StateSyncRemoteNET* relay = StateSyncRemoteNET::Above(gameObject());
    isRemote = relay != nullptr;
    // A relay set in content is kept here, while SetStateSyncRemoteRef replaces it later.
    if (!stateSyncRemote) stateSyncRemote = relay;
    if (!simDamage) simDamage = GetComponentInParent<SimDamagablePart>(true);
}

void PartialDamageController::Start() {
    myHealthPercentage = 100.0f;
}

void PartialDamageController::SetStateSyncRemoteRef(StateSyncRemoteNET* relay) {
    stateSyncRemote = relay;
    isRemote = relay != nullptr;
}

void PartialDamageController::SetSyncDamageRef(SyncDamage* relay) {
    syncDamageAI = relay;
}

void PartialDamageController::TellHealth(float health) {
    for (const auto& target : damagableObjects)
        if (engine::GameObject* go = target.get()) go->BroadcastMessage("UpdateHealth", health);
}

void PartialDamageController::Damage(engine::Vector2 damage) {
    // Nothing a pair the damage model would drop can change the part either.
    if (!SimDamagablePart::ValidPair(damage)) return;
    if (isRemote) {
        // The owner's part replays the hit; the copy shows what the owner's parts become.
        if (StateSyncRemoteNET* relay = stateSyncRemote.get()) relay->PartialDamage(gameObject()->name, damage);
        return;
    }
    // The master runs the AI unit: what this client's copy of it takes, the master's takes too.
    if (SyncDamage* relay = syncDamageAI.get(); relay != nullptr && !WeaponNetwork::IsMasterClient())
        relay->PartialDamage(gameObject()->name, damage);
    // Such a pair has been relayed by now but costs the part nothing, just as RealDamage ignores
    // it.
    if (damage.y == -1.0f) return;
    SimDamagablePart* unit = simDamage.get();
    if (willExplode && myHealthPercentage <= maxExplodeDamage && unit != nullptr)
        unit->BroadcastMessage("ExecuteExplode");
    TellHealth(myHealthPercentage);
    if (unit == nullptr || !(unit->health_total > 0.0f)) return;
    // The unit's percentage after this hit, before its damage model decides whether the hit counts.
    const float after = (unit->health - damage.x) * 100.0f / unit->health_total;
    if (after <= 0.0f) {
        myHealthPercentage = 0.0f;
        return;
    }
    // With a unit of 200 health at 100 %, a hit of 30 gives after = 85 and the part loses 15. A
    // following hit of 20 on another part gives 75, and that part loses 10.
    const float drop = unit->prev_health_percent - after;
    unit->prev_health_percent = after;
    myHealthPercentage = std::max(myHealthPercentage - drop, 0.0f);
}

void PartialDamageController::RePair() {
    myHealthPercentage = 100.0f;
    TellHealth(100.0f);
}

void PartialDamageController::REMOTE_PartialDamage(engine::Vector2 damage) {
    // The message carries one value, so the name comes ahead of it in PartialDamage_SetName, and
    // parts of another name ignore the value.
    if (partName != gameObject()->name) return;
    SendMessageUpwards("Damage", damage);
}

void PartialDamageController::REMOTE_PartialHealth(float health) {
    // Clamping would let a NaN through, hence the finite test first.
    if (partName != gameObject()->name || !std::isfinite(health)) return;
    myHealthPercentage = std::clamp(health, 0.0f, 100.0f);
}

}  // namespace sortie

using sortie::PartialDamageController;
SORTIE_REGISTER(PartialDamageController) {
    using P = PartialDamageController;
    c.Field("willExplode", &P::willExplode);
    c.Field("damagableObjects", &P::damagableObjects);
    c.Field("stateSyncRemote", &P::stateSyncRemote);
    c.Field("simDamage", &P::simDamage);
    c.Method("Damage", &P::Damage);
    c.Method("RePair", &P::RePair);
    c.Method("SetStateSyncRemoteRef", &P::SetStateSyncRemoteRef);
    c.Method("SetSyncDamageRef", &P::SetSyncDamageRef);
    c.Method("PartialDamage_SetName", &P::PartialDamage_SetName);
    c.Method("REMOTE_PartialDamage", &P::REMOTE_PartialDamage);
    c.Method("REMOTE_PartialHealth", &P::REMOTE_PartialHealth);
}
