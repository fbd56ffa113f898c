/*
 * Takes in missile warnings and radar signals and turns them into the stored threat,
 * countermeasures and a heading. Both missile messages go through one distance check, which stores
 * the missile and restarts the timer that forgets it. A radar signal first becomes a world
 * position; that point may then become the patrol's target and may trigger the dispenser, two
 * decisions made independently. The stored missile is shared state: AIDogfight reads it each frame
 * it looks for a threat and also calls the dispenser through here.
 */
#include "game/ai/combat/AIDefense.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/combat/AICombatAirPatrol.h"
#include "game/foundation/TimedDestroy.h"
#include "game/weapons/countermeasures/CounterMeasureAutoDispenser.h"

namespace sortie {

void AIDefense::Start() {
    if (!t) t = transform();
    if (engine::GameObject* sea = world().FindWithTag("SeaLevel")) tSeaLevel = sea->transform();
}

// Falls back to this component's own transform, so distances also work before Start has filled t.
engine::Vector3 AIDefense::Position() const {
    const engine::Transform* own = t ? t.get() : transform();
    return own->position();
}

void AIDefense::IncomingMissileHeatSeek(engine::Rigidbody* missile) {
    Warn(missile, heatMissileDefense_distance);
}

void AIDefense::IncomingMissileRadar(engine::Rigidbody* missile) {
    Warn(missile, radarMissileDefense_distance);
}

void AIDefense::Warn(engine::Rigidbody* missile, float limit) {
    if (missile == nullptr) return;
    // The limit itself is excluded, and the negated comparison also rejects a distance that is not
    // a number. An accepted warning replaces whichever missile was stored before.
    if (!(engine::Vector3::Distance(Position(), missile->position()) < limit)) return;
    incomingMissileRig = missile;
    // Without the cancel, an older timer would clear a newer warning: with warnings at 0 s and 8 s
    // the missile must last until 18 s, not 10 s.
    CancelInvoke("DismissThreat");
    Invoke("DismissThreat", kThreatMemory);
}

void AIDefense::DismissThreat() {
    incomingMissileRig = nullptr;
}

void AIDefense::RadarScan(const RadarNetworkController::RWRSignature& signal) {
    const engine::Vector3 sea = tSeaLevel ? tSeaLevel->position() : engine::Vector3::zero();
    // The signal's position is relative to the sea level object, so that object's position is
    // added; without one the world origin serves.
    const engine::Vector3 emitter = signal.relPos + sea;
    if (const AICombatAirPatrol* patrol = AI_CombatAirPatrol.get())
        if (patrol->currentState == AICombatAirPatrol::States::NAV) HeadingToThreat(emitter);
    const bool threat =
        signal.signal_type == RadarNetworkController::kLock || signal.signal_type == RadarNetworkController::kLaunch;
    if (threat && engine::Vector3::Distance(Position(), emitter) < kDispenseRange) DeployCounterMeasures();
}

bool AIDefense::DeployCounterMeasures() {
    CounterMeasureAutoDispenser* dispenser = counterMeasureAutoDispenser.get();
    return dispenser != nullptr && dispenser->TryTrigger();
}

void AIDefense::HeadingToThreat(const engine::Vector3& emitter) {
    // While tDummy still refers to an aim point, further signals neither move it nor create
    // another.
    if (tDummy) return;  // one aim point at a time
    engine::GameObject* aim = world().CreateGameObject("ThreatAimPoint");
    aim->transform()->SetPosition(emitter);
    aim->AddComponent<TimedDestroy>()->timeOut = kAimPointLife;
    tDummy = aim->transform();
    if (AICombatAirPatrol* patrol = AI_CombatAirPatrol.get()) patrol->AICombatAirPatrol_AttackTarget(aim->transform());
}

}  // namespace sortie

using sortie::AIDefense;
SORTIE_REGISTER(AIDefense) {
    using D = sortie::AIDefense;
    c.Field("AI_CombatAirPatrol", &D::AI_CombatAirPatrol);
    c.Field("counterMeasureAutoDispenser", &D::counterMeasureAutoDispenser);
    c.Field("radarMissileDefense_distance", &D::radarMissileDefense_distance);
    c.Field("heatMissileDefense_distance", &D::heatMissileDefense_distance);
    c.Field("t", &D::t);
    c.Method("IncomingMissileHeatSeek", &D::IncomingMissileHeatSeek);
    c.Method("IncomingMissileRadar", &D::IncomingMissileRadar);
    c.Method("__RadarScan", &D::RadarScan);
    // Warn invokes this method by its string name, so the two spellings must stay equal.
    c.Method("DismissThreat", &D::DismissThreat);
}
