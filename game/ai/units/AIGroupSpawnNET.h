#pragma once

// Keeps a group of AI units alive in the battle. On the room's master (or offline) it creates, after a first delay
// and then one every few seconds, a wave of units of one type drawn from its list, each as a room-owned network
// object whose creation data carries team, skill, loadout, spot, fuel, skin and side. A slow watch counts the
// group's living units and starts a new wave once none is left. The object's name is the group's team id.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/net/NetValue.h"

namespace sortie {

class AIManagerNET;
class AIWayPoint;

class AIGroupSpawnNET : public engine::Component {
public:
    enum class OperatingTime { ALL = 0, DAY = 1, NIGHT = 2 };

    static constexpr float kIdleWatchPeriod = 30.0f;  // s: the watch after a wave, or on a client that is not master

    OperatingTime operatingTime = OperatingTime::ALL;
    int mySide = 1;
    int AI_Type = 0;  // kind of unit (0 air); carried with the content
    bool couldDisableByRoomOption = false;
    std::string teamID = "B24AI_";
    float skillLevel = 0.0f;  // 0: drawn at creation
    float skillLevel_max = 1.0f;
    float skillLevel_min = 0.25f;
    std::vector<int> aiUnits;  // PlayerUnitLib items
    std::vector<int> weaponIndexMulti;
    int quantity = 1;
    float fuelLoadPercent = 100.0f;
    int skinSelect = 0;
    std::vector<engine::Ref<AIWayPoint>> wayPoints;
    engine::Ref<engine::Transform> objective;
    std::vector<engine::Ref<engine::Transform>> tSpawnSpots;
    float delayBetweenSpawn = 2.0f;  // s
    float firstSpawnDelay = 20.0f;   // s
    float ReSpawnDelay = 60.0f;      // s
    bool apply_AI_counter_factor = false;
    int activate_when_AI_counter_equal_or_more_than = 0;
    int AI_unit_count = 0;
    std::vector<engine::Ref<AIManagerNET>> aiManagers;

    void Awake() override;
    void Start() override;

    // Message: the wave routine.
    engine::Routine SlowSpawnAI();
    // Named call: the group watch.
    void SlowUpdate();
    engine::GameObject* SpawnAIUnit(int item, const engine::Transform& spot, float skill, const std::string& loadout,
                                    float fuelPercent, int skin);

    // Whether a wave may start at this hour of the game clock.
    static bool InWindow(OperatingTime window, float hour);
    // The creation data every AI network object carries.
    static engine::NetValue::Array CreationData(const std::string& team, float skill, const std::string& loadout,
                                                const engine::Vector3& fromSeaLevel, const engine::Quaternion& rotation,
                                                float fuelPercent, int skin, int side);
    static bool MasterOrOffline();
    // Creates an AI unit's network object in the room, as every spawner does: the item's AI network object with the
    // creation data for the spot (its place from the sea level, its turn), switched off, named with its instance
    // number, detached, placed and turned as the spot (the identity's ground ray from where it stands decides
    // whether the unit starts flying), switched on. Null when the room service refused it; the service logs why.
    static engine::GameObject* CreateRoomUnit(int item, const engine::Transform& spot, const engine::Vector3& seaLevel,
                                              const std::string& team, float skill, const std::string& loadout,
                                              float fuelPercent, int skin, int side);

private:
    void StartWatch(float period);
    engine::Ref<engine::Transform> tSeaLevel_;
};

}  // namespace sortie
