/*
 * Holds a unit's health and turns hits, crashes and water contact into damage, destruction and
 * reports. Damage checks an (amount, side) pair and broadcasts it as RealDamage, which applies the
 * room's rules and the armour check before it lowers the health and announces it. UnitExplosion
 * carries out the destruction: Explode spawns the effects and files the crash report, then the
 * object is removed if autoDestroy allows. Hits and collisions are ignored while damageActive is
 * off, and flags keep the explosion and the reports from repeating.
 */
#include "game/weapons/damage/SimDamagablePart.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/text/Format.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/network/StateSyncRemoteNET.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGameSession.h"

namespace sortie {

using engine::GameObject;
using engine::Vector2;

namespace {

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // through unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsAircraftType(int type) {
    return type == PlayerUnitLib::AIR || type == PlayerUnitLib::BOMBER1 || type == PlayerUnitLib::BOMBER2 ||
           type == PlayerUnitLib::BOMBER3 || type == PlayerUnitLib::BOMBER4;
}

// Layers whose contact is a crash: terrain and the further crash layers, and with the room's collision rule the
// default layer and the two sides' layers.
bool IsGroundLayer(int layer) {
    if (layer == SimDamagablePart::kTerrainLayer || (layer >= 27 && layer <= 31)) return true;
    return MainGamePlay::allow_collision == 1 && (layer == 0 || layer == 13 || layer == 15);
}

// Null when the world has no session; both report methods then return without setting their flags.
MainGameSession* Session(engine::World& world) {
    return world.FindObjectOfType<MainGameSession>();
}

}  // namespace

// A total of zero, below zero or NaN gives 0 instead of a bad division. The result is rounded: 50
// of 150 gives 33, and 1 of 300 gives 0 although the unit still has health, so destruction is
// decided on health and not on the percentage.
float SimDamagablePart::HealthPercent(float health, float total) {
    if (!(total > 0.0f)) return 0.0f;
    return static_cast<float>(engine::Mathf::RoundToInt(100.0f * engine::Mathf::Clamp01(health / total)));
}

// The side must be a whole number from -1 to 2, so 1.5 fails. The finite test is needed for the
// amount because NaN < 0 is false and would pass.
bool SimDamagablePart::ValidPair(const Vector2& damage) {
    if (!std::isfinite(damage.x) || damage.x < 0.0f) return false;
    if (!std::isfinite(damage.y) || damage.y < -1.0f || damage.y > 2.0f) return false;
    return damage.y == std::round(damage.y);
}

// One sign is enough: the own flag, the unit's marker or a relay above it.
bool SimDamagablePart::IsRemoteCopy() const {
    if (remoteCopy_) return true;
    if (const UnitMasterSettings* marker = unitMasterSettings.get(); marker && marker->isREMOTE) return true;
    return StateSyncRemoteNET::Above(gameObject()) != nullptr;
}

void SimDamagablePart::Start() {
    unitMasterSettings = UnitMasterSettings::Find(gameObject());
    flightEnv = world().FindWithTag("FlightEnvironment");
    // A health value set in content is overwritten here; health_total decides what the unit starts
    // with.
    health = health_total;
    health_percent = prev_health_percent = HealthPercent(health, health_total);
    Invoke("DamageActive", spawnGraceDamageTime);
    // The broadcast reaches this component's SetSide as well, which schedules the second
    // announcement.
    BroadcastMessage("SetSide", engine::Mathf::RoundToInt(mySide));
    gameObject()->name += "_" + Lower(PlayerUnitLib::ItemTypeName(_unitType));
}

void SimDamagablePart::SetSide(int side) {
    // Without this test the broadcast in SlowStart would schedule SlowStart again, every two
    // seconds without end.
    if (resending_) return;
    mySide = static_cast<float>(side);
    Invoke("SlowStart", 2.0f);
}

void SimDamagablePart::SlowStart() {
    // Parts that woke after the first announcement hear the side again; this model ignores its own echo.
    resending_ = true;
    BroadcastMessage("SetSide", engine::Mathf::RoundToInt(mySide));
    resending_ = false;
}

void SimDamagablePart::Damage(Vector2 damage) {
    if (!damageActive) return;
    if (!ValidPair(damage)) {
        engine::Debug::LogWarning("SimDamagablePart on '" + gameObject()->name + "': damage pair (" +
                                  engine::Format::Number(damage.x) + ", " + engine::Format::Number(damage.y) +
                                  ") dropped");
        return;
    }
    // Every damage model of the unit, this one included, applies it.
    BroadcastMessage("RealDamage", damage);
}

void SimDamagablePart::RealDamage(Vector2 damage) {
    if (!damageActive || !ValidPair(damage)) return;
    const float x = damage.x;
    const int side = engine::Mathf::RoundToInt(damage.y);
    if (MainGamePlay::allow_player_damage == 0 && IsPlayer()) return;
    // Side -1 names no attacker and does no damage.
    if (side == -1) return;
    if (MainGamePlay::allow_friendly_fire == 0 && side == engine::Mathf::RoundToInt(mySide)) {
        // Whoever hit a friendly unit gets no credit for it.
        lastDamageByPlayer = 0;
        lastDamageBySide = -1;
        return;
    }
    // A hit that the armour check turns away changes neither the health nor the side credited with
    // the last damage.
    if (!PlayerUnitLib::AmorDamageCheck(x, _unitType)) return;
    lastDamageBySide = side;
    if (IsPlayer()) {
        // The shake follows the size of the hit and not the health left: 30 of 200 shakes with 15.
        const float percent = x / health_total * 100.0f;
        engine::Debug::Log("Player took damage: " + engine::Format::Number(percent) +
                           " .From side: " + engine::Format::Number(side));
        if (!isPilotEjected)
            if (engine::Camera* eye = engine::Camera::main())
                eye->gameObject()->BroadcastMessage("ShakeCamera", percent);
    }
    health = std::max(health - x, 0.0f);
    health_percent = HealthPercent(health, health_total);
    BroadcastMessage("HealthUpdate", health_percent);
    if (GameObject* relay = damagableSync.get()) relay->BroadcastMessage("SyncHealth", gameObject());
    // Only units that are not aircraft blow up here. An aircraft at zero health stays in the
    // world, and a hard enough contact in OnCollisionEnter can still explode it.
    if (health <= 0.0f && !isDestroyed && willDamageWhenCrash && !DamageModelV2) {
        health = 0.0f;
        if (!IsAircraftType(_unitType)) UnitExplosion();
    }
}

void SimDamagablePart::SetLastDamageByPlayer(engine::NetPlayer* player) {
    if (player == nullptr) return;
    lastDamageByPlayer = player->actorNumber();
    lastDamageBySide = MainGameSession::GetPlayerProperty(player, "assigned_team_id");
    engine::Debug::Log("Player took damage from side: " + engine::Format::Number(lastDamageBySide));
    // Each attacker is listed once however often he hits, and players of the unit's own side are
    // left out. The fields for the last attacker are updated in either case.
    if (lastDamageBySide != engine::Mathf::RoundToInt(mySide) &&
        std::find(lastDamageByPlayers.begin(), lastDamageByPlayers.end(), lastDamageByPlayer) ==
            lastDamageByPlayers.end())
        lastDamageByPlayers.push_back(lastDamageByPlayer);
    lastDamageTime = engine::Time::time();
    lastDamageByPlayerName = player->nickName();
}

void SimDamagablePart::SetLastDamageByName(const std::string& name) {
    lastDamageByPlayerName = name;
    lastDamageTime = engine::Time::time();
}

// Goes the same way as an ordinary hit, so the checks in Damage and RealDamage can still stop it.
void SimDamagablePart::TotalDamage() {
    BroadcastMessage("Damage", Vector2(health_total, 0.0f));
}

void SimDamagablePart::RePair() {
    // A unit that has exploded and was left standing cannot be repaired.
    if (isExplode) return;
    lastDamageByPlayers.clear();
    health = health_total;
    // The part controllers measure the next hit from prev_health_percent, so it must go back up
    // too. Left at 40, a hit down to 90 % would give 40 - 90 = -50 and raise the part's health
    // instead of lowering it.
    health_percent = prev_health_percent = HealthPercent(health, health_total);
}

void SimDamagablePart::RequestSyncConnnect(GameObject* relay) {
    if (relay == nullptr) return;
    damagableSync = relay;
    // Links both ways: RealDamage reports through the stored relay, and the relay is given this
    // object.
    relay->SendMessage("SetSyncHealth", gameObject());
}

void SimDamagablePart::UnitExplosion() {
    // Set first, so that a hit arriving through the messages below does not start another
    // explosion from RealDamage.
    isDestroyed = true;
    if (auto* own = GetComponent<engine::Collider>()) engine::Object::Destroy(own);
    Explode();
    BroadcastMessage("Destroyed");
    if (sendDestroyMessageUpward) {
        SendMessageUpwards("SimDamageDestroyed", gameObject());
        BroadcastMessage("SimDamageDestroyed", gameObject());
    }
    if (IsPlayer()) ReportDeath();
    // Without autoDestroy the unit stays where it is, with its fire still attached and isExplode
    // still set.
    if (!autoDestroy) return;
    // The fire is a child of the unit and would vanish with it, so it is detached, set upright and
    // given its own lifetime.
    if (engine::Transform* fire = flame_transform.get()) {
        fire->SetParent(nullptr);
        fire->SetRotation(engine::Quaternion::identity());
        engine::Object::Destroy(fire->gameObject(), kFlameLifetime);
    }
    // A second explosion and ruin where the unit stood; the fire and the report stay single.
    isExplode = false;
    // No second fire is made because flame_transform still refers to the detached one.
    Explode();
    Remove();
}

void SimDamagablePart::Remove() {
    engine::NetClient& net = engine::NetClient::Current();
    // The master client removes a networked unit through the network layer. Other clients, and
    // units without a NetworkView, destroy just the local object.
    if (GetComponent<engine::NetworkView>() != nullptr && net.isMasterClient()) {
        net.Destroy(gameObject());
        return;
    }
    engine::Object::Destroy(gameObject());
}

// The explosion and the ruin go under the unit's parent so that they outlast the unit, while the
// fire becomes its child and burns where the unit goes. The ruin also takes over the unit's
// rotation.
void SimDamagablePart::Explode() {
    if (isExplode) return;
    isExplode = true;
    engine::Transform* t = transform();
    engine::Transform* parent = t->parent();
    const engine::Vector3 at = t->position();
    if (const GameObject* boom = Explosion_prefab.get())
        engine::Instantiate(boom, at, engine::Quaternion::identity(), parent);
    if (const GameObject* fire = Flame_prefab.get(); fire && !flame_transform)
        if (GameObject* made = engine::Instantiate(fire, at, engine::Quaternion::identity(), t))
            flame_transform = made->transform();
    if (const GameObject* ruin = Ruined_prefab.get()) engine::Instantiate(ruin, at, t->rotation(), parent);
    CrashReport();
}

void SimDamagablePart::CrashReport() {
    engine::Debug::Log("Crash Report 1: " + lastDamageByPlayerName);
    if (isCrashReported) return;
    // A copy shows a unit that its owner reports.
    if (IsRemoteCopy()) return;
    MainGameSession* session = Session(world());
    if (session == nullptr) return;
    // Set only once a session has been found, so a call that came too early leaves the report to a
    // later one, at the latest OnDestroy.
    isCrashReported = true;
    session->CrashReport(engine::Mathf::RoundToInt(mySide), lastDamageByPlayerName, lastDamageByPlayer,
                         &lastDamageByPlayers, lastDamageBySide, lastDamageTime, _unitType, unitMasterSettings.get());
}

// A player's death counts once, even if the unit both explodes and strikes water. It does not
// count after the pilot has ejected.
void SimDamagablePart::ReportDeath() {
    if (isPilotEjected || isReportedDeath || !IsPlayer() || IsRemoteCopy()) return;
    MainGameSession* session = Session(world());
    if (session == nullptr) return;
    isReportedDeath = true;
    session->SavePlayerStats(-1, engine::NetClient::Current().localPlayer(), MainGameSession::CreditType::DEATH);
}

// Takes no health itself. It reports a player's death and sends messages down and up the
// hierarchy; the end of the mission goes only upward.
void SimDamagablePart::WaterTest(int layer) {
    if (layer != kWaterLayer) return;
    if (IsPlayer()) ReportDeath();
    BroadcastMessage("StruckWater");
    SendMessageUpwards("StruckWater");
    if (sendDestroyMessageUpward) {
        SendMessageUpwards("SimDamageDestroyed", gameObject());
        BroadcastMessage("SimDamageDestroyed", gameObject());
    }
    if (endMissionWhenDestroyed) SendMessageUpwards("MissionEnded", gameObject());
}

void SimDamagablePart::OnCollisionEnter(const engine::Collision& collision) {
    // A copy follows its owner's stream: its contacts are no crash, the owner's are.
    if (!damageActive || IsRemoteCopy()) return;
    for (const engine::ContactPoint& contact : collision.contacts) {
        const engine::Collider* mine = contact.thisCollider;
        const engine::Collider* theirs = contact.otherCollider;
        if (mine == nullptr || theirs == nullptr) continue;
        GameObject* own = mine->gameObject();
        GameObject* other = theirs->gameObject();
        const int layer = other->layer();
        // This model checks just the first usable contact for water and skips all crash damage
        // below.
        if (DamageModel_Skyralis) {
            WaterTest(layer);
            return;
        }
        engine::Debug::Log(own->name + " Collided with " + other->name);
        if (IsGroundLayer(layer)) {
            // Touching another object's wheel ends the whole event, not just this contact.
            if (dynamic_cast<const engine::WheelCollider*>(theirs) != nullptr) return;
            if (gameObject()->CompareTag("PavedSurface")) return;
            float threshold = terrainImpactSpeed;
            // The first match wins, so a wheel of this unit on grass is judged by the runway
            // limit, and the grass limit is for the other colliders.
            if (own->GetComponent<engine::WheelCollider>() != nullptr || other->CompareTag("PavedSurface"))
                threshold = runwayImpactSpeed;
            else if (other->CompareTag("GrassSurface"))
                threshold = grassImpactSpeed;
            const float speed = collision.relativeVelocity.magnitude();
            // Goes to the touching part alone and does not depend on the crash threshold, so a
            // part can be told to break away while the unit survives.
            if (speed > kBreakAwaySpeed) own->BroadcastMessage("BreakAway", false);
            if (speed > threshold) {
                engine::Debug::Log("Collide speed max : " + engine::Format::Number(threshold));
                engine::Debug::Log("My collide speed  : " + engine::Format::Number(speed));
                engine::Debug::Log(gameObject()->name + "," + own->name + ": Exploded, collided with: " + other->name);
                engine::Debug::Log("mine Collider type: " + mine->typeName());
                if (!DamageModelV2) UnitExplosion();
                // Scales with health_total, so a given speed costs units of any size the same
                // share of their health until the cap is reached.
                const float d = std::min(speed * health_total * kCrashDamageFactor, kMaxCrashDamage);
                if (!other->CompareTag("PavedSurface")) {
                    // The unit's own side names the attacker of what it crashed into.
                    const Vector2 pair(d, static_cast<float>(engine::Mathf::RoundToInt(mySide)));
                    // Sent both down and up, to reach a damage model below the struck object as
                    // well as one above it.
                    other->BroadcastMessage("Damage", pair);
                    other->SendMessageUpwards("Damage", pair);
                }
                BroadcastMessage("Damage", Vector2(d, 0.0f));
            }
        }
        WaterTest(layer);
    }
}

void SimDamagablePart::OnDestroy() {
    if (IsPlayer())
        if (GameObject* env = flightEnv.get()) env->BroadcastMessage("PlayerDestroyed");
    // Covers a unit removed without Explode, or one whose earlier report found no session;
    // otherwise the flag makes this call do nothing.
    CrashReport();
}

}  // namespace sortie

using sortie::SimDamagablePart;
// Methods called by name in the code above are listed here, such as RealDamage for the broadcast
// and DamageActive and SlowStart for Invoke. A renamed method needs its string changed in both
// places.
SORTIE_REGISTER(SimDamagablePart) {
    using S = SimDamagablePart;
    c.Field("_unitType", &S::_unitType);
    c.Field("flightEnv", &S::flightEnv);
    c.Field("mySide", &S::mySide);
    c.Field("health_total", &S::health_total);
    c.Field("health", &S::health);
    c.Field("autoDestroy", &S::autoDestroy);
    c.Field("Explosion_prefab", &S::Explosion_prefab);
    c.Field("Flame_prefab", &S::Flame_prefab);
    c.Field("Ruined_prefab", &S::Ruined_prefab);
    c.Field("sendDestroyMessageUpward", &S::sendDestroyMessageUpward);
    c.Field("endMissionWhenDestroyed", &S::endMissionWhenDestroyed);
    c.Field("willDamageWhenCrash", &S::willDamageWhenCrash);
    c.Field("terrainImpactSpeed", &S::terrainImpactSpeed);
    c.Field("runwayImpactSpeed", &S::runwayImpactSpeed);
    c.Field("grassImpactSpeed", &S::grassImpactSpeed);
    c.Field("damagableSync", &S::damagableSync);
    c.Field("DamageModelV2", &S::DamageModelV2);
    c.Field("DamageModel_Skyralis", &S::DamageModel_Skyralis);
    c.Method("Damage", &S::Damage);
    c.Method("RealDamage", &S::RealDamage);
    c.Method("SetSide", &S::SetSide);
    c.Method("SetLastDamageByPlayer", &S::SetLastDamageByPlayer);
    c.Method("SetLastDamageByName", &S::SetLastDamageByName);
    c.Method("TotalDamage", &S::TotalDamage);
    c.Method("PilotEjected", &S::PilotEjected);
    c.Method("RePair", &S::RePair);
    c.Method("CrashReport", &S::CrashReport);
    c.Method("ReportDeath", &S::ReportDeath);
    c.Method("Explode", &S::Explode);
    c.Method("RequestSyncConnnect", &S::RequestSyncConnnect);
    c.Method("SetObserverMode", &S::SetObserverMode);
    c.Method("SetRemoteMode", &S::SetRemoteMode);
    c.Method("DamageActive", &S::DamageActive);
    c.Method("SlowStart", &S::SlowStart);
}
