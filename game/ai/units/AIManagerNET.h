#pragma once

// The network identity of an AI unit (the room-owned object the group spawner creates). It simulates nothing
// itself: on every client it builds the local copy of the unit (the actor) from the unit template, places it where
// the creation data says, hands it its set-up (side, route, spawn place, team, skill, loadout, then fuel and skin),
// keeps it alive, and removes the unit from the room when its actors are gone. The master's actor is the unit; on
// the other clients the actor is a copy that the movement stream corrects, whose weapons deal no damage and which
// reports no kills. A few damage events of the actor go to the other clients' copies as remote calls.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetCalls.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetValue.h"

namespace sortie::engine {
class NetworkView;
}

namespace sortie {

class AIWayPoint;

class AIManagerNET : public engine::Component, public engine::NetCallbacks {
public:
    // The creation data, once checked (the layout the group spawner writes).
    struct CreationData {
        std::string teamID;
        float skillLevel = 0.0f;
        std::string loadoutJSON;
        engine::Vector3 fromSeaLevel;
        engine::Quaternion rotation;
        float fuelLoadPercent = 100.0f;
        int skinSelect = 0;
        int side = 0;
    };

    static constexpr float kFirstActorCheck = 5.0f;  // s
    static constexpr float kArmRelays = 10.0f;       // s
    static constexpr float kLateSetUp = 5.0f;        // s from the actor to its fuel and skin
    static constexpr float kWatchPeriod = 2.0f;      // s
    static constexpr float kFlyingHeight = 20.0f;    // m above the ground: higher, the actor starts flying
    static constexpr float kLaunchSpeed = 200.0f;    // m/s
    static constexpr float kGroundRay = 50000.0f;    // m
    static constexpr int kGroundMask = 272;          // layers 4 and 8
    static constexpr std::size_t kMaxPartName = 64;  // characters of a part's name on the wire

    engine::Ref<engine::GameObject> actorPrefab;  // the unit template
    engine::Ref<engine::GameObject> actor;
    bool isRemote = false;
    bool isAct = false;
    int mySide = 0;
    std::vector<engine::Ref<AIWayPoint>> waypoints;
    engine::Ref<engine::Transform> objective;
    float skillLevel = 0.0f;
    std::string loadoutJSON;
    float fuelLoadPercent = 0.0f;
    std::string teamID;
    int skinSelect = 0;
    int actorCount = 1;
    float actor_spawn_delay = 5.0f;  // s
    std::vector<engine::Ref<engine::GameObject>> actorList;
    int actorListCount = 0;
    std::string propName;  // the last propeller reported damaged

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The role moved here: this client's copy of the unit becomes the unit, where the copy flew.
    void OnMasterClientSwitched(const engine::NetPlayer& master) override;

    // Named calls.
    void spawnUnit();
    void SlowStart() { isAct = true; }
    void SlowUpdate();
    // Messages.
    engine::Routine Instantiate();
    void SetWaypoints(std::vector<engine::Ref<AIWayPoint>> list) { waypoints = std::move(list); }
    void SetSkillLevel(float skill) { skillLevel = skill; }
    void SetAIWeapon(std::string json) { loadoutJSON = std::move(json); }
    void SetTeamID(std::string id) { teamID = std::move(id); }
    void SetHome(engine::Transform* home);
    // Also a local message: a sub-mission that ends removes the AI units below it.
    void RPC_Destroyed();

    // The actor's damage events, which reach this object from the actor through its AIActorLink, sent on to the
    // other clients' copies.
    void Explode_REMOTE();
    void _BreakAway(std::string partName);
    void _EngineDamage(std::string engineName);
    void _EngineFailed(std::string engineName);
    void ExecutePropDamage_NAME(std::string partName) { propName = std::move(partName); }
    void ExecutePropDamage_REMOTE();
    void Sync_AI_Waypoint(int index);

    // Remote calls, each replayed down this client's actor. What only the master may say is dropped with one line
    // when another client says it.
    void RPC_Destroyed(const engine::NetMessageInfo& info);
    void RPC_Explode(const engine::NetMessageInfo& info);
    void RPC_BreakAway(std::string partName, const engine::NetMessageInfo& info);
    void RPC_EngineDamage(std::string engineName, const engine::NetMessageInfo& info);
    void RPC_EngineFailed(std::string engineName, const engine::NetMessageInfo& info);
    void RPC_ExecutePropDamage_REMOTE(std::string partName, const engine::NetMessageInfo& info);
    void RPC_Sync_AI_Waypoint(int index, const engine::NetMessageInfo& info);

    // The view the relays call through, or nullptr when they stay silent: offline or out of a room.
    engine::NetworkView* CallView() const;
    // This client runs the unit: the master, offline play, or no room service at all.
    bool Simulates() const;

    float initialSpeed() const { return initialSpeed_; }

    // The creation data, or nullopt with the reason in `why`.
    static std::optional<CreationData> ReadCreationData(const engine::NetValue::Array& data, std::string& why);

private:
    // Marks a non-master's actor as a copy: its weapons deal no damage and spend nothing, it reports no kills.
    void MakeCopy(engine::GameObject* made);
    // The actor for a replayed call, or nullptr: dropped with one line when the sender may not send it.
    engine::GameObject* ReplayTarget(const char* call, const engine::NetMessageInfo& info, bool masterOnly) const;
    void ReplayDown(engine::GameObject* a, const char* message, const engine::Value& arg,
                    engine::SendMessageOptions options);
    bool GoodName(const char* call, const engine::NetMessageInfo& info, const std::string& name) const;
    float initialSpeed_ = 0.0f;
    std::optional<CreationData> data_;
    struct Pose {
        engine::Vector3 position, velocity;
        engine::Quaternion rotation;
    };
    std::optional<Pose> takeOver_;  // where the next actor starts instead of the creation data's place
    bool listening_ = false;
};

}  // namespace sortie
