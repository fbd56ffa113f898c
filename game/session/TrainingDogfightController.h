#pragma once

// The combat training's scenario: with the force lists picked in the menu's panels it puts the battle at a random
// place, height and heading over the map, and 10 s after the scenario starts it spawns the AI aircraft of the lists,
// friendlies at one spot and enemies at the other, one every 3 s per list entry. Each unit is a room-owned network
// object (trainings run offline, where this client is the room's master) whose creation data the AI unit's network
// identity reads.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/net/NetValue.h"
#include "game/frontend/ForceSelectPanelController.h"

namespace sortie {

class TrainingDogfightController : public engine::Component {
public:
    static constexpr float kSpawnDelay = 10.0f;   // s from the scenario's start to the spawn step
    static constexpr float kUnitInterval = 3.0f;  // s between the units of one list entry
    static constexpr const char* kFriendlyTeam = "Team A";
    static constexpr const char* kEnemyTeam = "Team B";
    static constexpr int kFriendlySide = 1;
    static constexpr int kEnemySide = 2;
    // Full fuel as the AI's fuel system reads it: a percentage of its internal load.
    static constexpr float kFullFuel = 100.0f;

    // Written by the training menu (1 to 4); the scenario itself does not read it.
    static inline int difficulty = 1;

    engine::Ref<engine::Transform> tBattleCenter;
    float max_x = 100000.0f;               // m, half-width of the random area in x
    float max_y = 7000.0f;                 // m, highest battle height
    float min_y = 3000.0f;                 // m, lowest battle height
    float max_z = 100000.0f;               // m, half-width of the random area in z
    engine::Ref<engine::Transform> side1;  // friendly spawn spot
    engine::Ref<engine::Transform> side2;  // enemy spawn spot
    engine::Ref<engine::Transform> tSeaLevel;

    void Awake() override;
    void Start() override;

    // Places side1 and side2 dist apart on the battle centre's x axis.
    void SetDistance(float dist);
    // Named call: takes both force lists (clearing the panels' dictionary) and starts one routine per unit.
    void SpawnForces();
    // One AI aircraft at the spot; nullptr when the room service refuses it (it logs why). The formation index is
    // carried for the callers and not used.
    engine::GameObject* SpawnAIUnit(int itemCode, const engine::Transform& spot, float skill,
                                    const std::string& loadout, float fuel, int skin, const std::string& teamID,
                                    int side, int formationIndex);

    // Both panels' lists are in the dictionary.
    static bool ForcesPicked();
    // The skill factor of a panel's slider value (0 to 5).
    static float SkillFactor(float skillLevel) { return skillLevel / ForceSelectPanelController::kMaxSkillLevel; }

private:
    void PlaceBattleCenter();
    void SpawnList(const ForceSelectList& list, const engine::Ref<engine::Transform>& spot, const char* teamID,
                   int side);
    engine::Routine SpawnLater(float delay, ForceSelectItem item, engine::Ref<engine::Transform> spot,
                               std::string teamID, int side, int formationIndex);
};

}  // namespace sortie
