#pragma once

// The health of one unit (an aircraft, a tank, a ship, a building): it sits on the unit's root next to the rigid
// body. Every weapon damages a unit by "Damage" (damage, attacker side), sent up from the collider it hit or down
// into the unit; the model decides whether the hit counts (spawn grace, the room's player-damage and friendly-fire
// rules, armour), lowers the health and destroys the unit at zero. It turns hard ground and water contacts into
// crashes, keeps who hit the unit last, and hands the destruction to the battle's referee.
//
// Aircraft do not die at zero health: a part at 25 % or less, the blow-up fuse or a crash destroys them. Aircraft on
// the flight-dynamics kit only test for water here; their ground impacts reach them through the fuse.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/net/NetClient.h"  // handlers that take a player need the complete type
#include "engine/physics/PhysicsTypes.h"
#include "game/foundation/PlayerUnitLib.h"

namespace sortie {

class UnitMasterSettings;

class SimDamagablePart : public engine::Component {
public:
    static inline float spawnGraceDamageTime = 5.0f;    // s after start without damage
    static constexpr float kBreakAwaySpeed = 75.0f;     // m/s: a faster contact breaks the colliding part off
    static constexpr float kCrashDamageFactor = 0.02f;  // crash damage per m/s, in units of the total health
    static constexpr float kMaxCrashDamage = 5000.0f;
    static constexpr float kFlameLifetime = 300.0f;  // s a detached fire burns on after the unit is removed
    static constexpr int kWaterLayer = 4;
    static constexpr int kTerrainLayer = 8;

    int _unitType = PlayerUnitLib::GND;  // PlayerUnitLib::ItemType: kind and armour class
    engine::Ref<engine::GameObject> flightEnv;
    float mySide = 1.0f;
    float health_total = 100.0f;
    float health = 100.0f;
    float health_percent = 100.0f;       // whole number 0..100
    float prev_health_percent = 100.0f;  // the unit percentage the parts last saw
    bool autoDestroy = false;
    bool isDestroyed = false;
    engine::Ref<engine::GameObject> Explosion_prefab;
    engine::Ref<engine::GameObject> Flame_prefab;
    engine::Ref<engine::GameObject> Ruined_prefab;
    bool sendDestroyMessageUpward = false;
    bool endMissionWhenDestroyed = false;
    bool willDamageWhenCrash = true;  // false: the unit survives at zero health
    bool damageActive = false;
    float terrainImpactSpeed = 20.0f;  // m/s
    float runwayImpactSpeed = 100.0f;  // m/s, also on the unit's own wheels
    float grassImpactSpeed = 50.0f;    // m/s
    bool isPilotEjected = false;
    // The last human attacker and every enemy human attacker since the last repair, as actor numbers: a player who
    // has left the room is simply not found when the kill is credited.
    int lastDamageByPlayer = 0;
    std::vector<int> lastDamageByPlayers;
    std::string lastDamageByPlayerName;
    int lastDamageBySide = -1;
    float lastDamageTime = 0.0f;  // s, game time of the last attribution
    engine::Ref<engine::GameObject> damagableSync;
    engine::Ref<UnitMasterSettings> unitMasterSettings;
    bool DamageModelV2 = false;         // dies by its parts only
    bool DamageModel_Skyralis = false;  // on the flight-dynamics kit: collisions only test for water
    bool isCrashReported = false;
    bool isExplode = false;
    engine::Ref<engine::Transform> flame_transform;
    bool isReportedDeath = false;

    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Messages.
    void Damage(engine::Vector2 damage);
    void RealDamage(engine::Vector2 damage);
    void SetSide(int side);
    void SetLastDamageByPlayer(engine::NetPlayer* player);
    void SetLastDamageByName(const std::string& name);
    void TotalDamage();
    void PilotEjected() { isPilotEjected = true; }
    void RePair();
    void CrashReport();
    void ReportDeath();
    void Explode();
    void RequestSyncConnnect(engine::GameObject* relay);
    void SetObserverMode() { remoteCopy_ = true; }
    void SetRemoteMode() { remoteCopy_ = true; }
    // Named calls.
    void DamageActive() { damageActive = true; }
    void SlowStart();

    // The unit is shown here for an owner elsewhere: it neither crashes nor reports on its own.
    bool IsRemoteCopy() const;
    // round(100 * clamp01(health / total)), halves to the even number.
    static float HealthPercent(float health, float total);
    // A damage pair that every receiver may apply: finite damage of at least 0 and a whole side from -1 to 2.
    static bool ValidPair(const engine::Vector2& damage);

private:
    void UnitExplosion();
    void WaterTest(int layer);
    bool IsPlayer() const { return gameObject()->CompareTag("Player"); }
    void Remove();
    bool resending_ = false;  // our own "SetSide" re-send is on its way down
    bool remoteCopy_ = false;
};

}  // namespace sortie
