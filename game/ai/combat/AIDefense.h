#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/network/RadarNetworkController.h"

namespace sortie::engine {
class Rigidbody;
class Transform;
}  // namespace sortie::engine

namespace sortie {

class AICombatAirPatrol;
class CounterMeasureAutoDispenser;

// An AI fighter's threat intake. Guided missiles warn their target every half second; the nearest recent one
// within its kind's distance becomes the missile the dogfight controller dodges, forgotten 10 s after its last
// warning. A radar close by that locks on or launches makes the aircraft dispense countermeasures, and while it
// navigates any radar that paints it turns it toward the emitter.
class AIDefense : public engine::Component {
public:
    static constexpr float kThreatMemory = 10.0f;     // s after the last accepted warning
    static constexpr float kDispenseRange = 5000.0f;  // m: a lock or launch nearer than this dispenses
    static constexpr float kAimPointLife = 10.0f;     // s the aim point at an emitter lives

    engine::Ref<AICombatAirPatrol> AI_CombatAirPatrol;  // optional
    engine::Ref<CounterMeasureAutoDispenser> counterMeasureAutoDispenser;
    float radarMissileDefense_distance = 20000.0f;  // m
    float heatMissileDefense_distance = 10000.0f;   // m
    engine::Ref<engine::Rigidbody> incomingMissileRig;
    engine::Ref<engine::Transform> t, tSeaLevel, tDummy;

    void Start() override;

    // Messages.
    void IncomingMissileHeatSeek(engine::Rigidbody* missile);
    void IncomingMissileRadar(engine::Rigidbody* missile);
    void RadarScan(const RadarNetworkController::RWRSignature& signal);

    // Asks the dispenser for its program; false when it refuses (running, or too soon) or there is none.
    bool DeployCounterMeasures();
    void HeadingToThreat(const engine::Vector3& emitter);
    void DismissThreat();

private:
    void Warn(engine::Rigidbody* missile, float limit);
    engine::Vector3 Position() const;
};

}  // namespace sortie
