/*
 * Awake places the battle, Start schedules SpawnForces by name, and that call starts one coroutine
 * per unit, each ending in SpawnAIUnit. The force lists are static state shared with the menu
 * panel, so ForcesPicked is asked once in Awake and again at the spawn step, 10 s after Start.
 * Clearing them at the spawn step ends their use.
 */
#include "game/session/TrainingDogfightController.h"

#include <cmath>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/ai/units/AIGroupSpawnNET.h"

namespace sortie {

// Only the keys are tested. Two lists that are present but empty still pass: the battle is moved
// and no unit appears.
bool TrainingDogfightController::ForcesPicked() {
    const auto& data = ForceSelectPanelController::forceSelectData;
    return data.count(ForceSelectPanelController::kFriendlyPanel) > 0 &&
           data.count(ForceSelectPanelController::kEnemyPanel) > 0;
}

void TrainingDogfightController::Awake() {
    // Looked up before the force check, so the reference is set even when Awake returns early.
    // Without a tagged object, SpawnAIUnit falls back to the origin.
    if (engine::GameObject* sea = world().FindWithTag("SeaLevel")) tSeaLevel = sea->transform();
    // The menu starts this scenario only with both lists. Without them nobody comes, and the battle stays where the
    // mission put it, so that a flight recorded against the mission's own target replays the same.
    if (!ForcesPicked()) {
        engine::Debug::Log("TrainingDogfightController: no force lists; the battle stays where the mission put it");
        return;
    }
    PlaceBattleCenter();
}

void TrainingDogfightController::PlaceBattleCenter() {
    engine::Transform* centre = tBattleCenter.get();
    if (!centre) {
        engine::Debug::LogError("TrainingDogfightController on '" + gameObject()->name +
                                "': no battle centre (tBattleCenter); the battle stays where the mission put it");
        return;
    }
    // Tested before the comparisons below, because a comparison with NaN is false and a NaN limit
    // would pass them.
    const bool finite = std::isfinite(max_x) && std::isfinite(max_y) && std::isfinite(min_y) && std::isfinite(max_z);
    // Zero half-widths and min_y equal to max_y are allowed and simply pin that axis. With the
    // defaults x and z fall within 100000 m either side of zero and y between 3000 and 7000 m.
    if (!finite || max_x < 0.0f || max_z < 0.0f || min_y > max_y) {
        engine::Debug::LogError("TrainingDogfightController on '" + gameObject()->name +
                                "': the battle area (max_x, min_y..max_y, max_z) is not a box; the battle stays where "
                                "the mission put it");
        return;
    }
    const float x = engine::Random::Range(-max_x, max_x);
    const float y = engine::Random::Range(min_y, max_y);
    const float z = engine::Random::Range(-max_z, max_z);
    // The position is local, so the box is centred on the parent of the battle centre rather than
    // on the world origin.
    centre->SetLocalPosition({x, y, z});
    // Only the heading is random; pitch and roll are zero, which keeps the centre level relative
    // to its parent.
    centre->SetLocalEulerAngles({0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f});
}

void TrainingDogfightController::Start() {
    // The string must match the method name registered at the bottom.
    Invoke("SpawnForces", kSpawnDelay);
}

// A distance of 4000 puts side1 at x = -2000 and side2 at x = 2000. Local y and z are overwritten
// with zero, and an unset side is skipped without affecting the other.
void TrainingDogfightController::SetDistance(float dist) {
    if (engine::Transform* s = side1.get()) s->SetLocalPosition({-dist / 2.0f, 0.0f, 0.0f});
    if (engine::Transform* s = side2.get()) s->SetLocalPosition({dist / 2.0f, 0.0f, 0.0f});
}

void TrainingDogfightController::SpawnForces() {
    auto& data = ForceSelectPanelController::forceSelectData;
    const bool both = ForcesPicked();
    ForceSelectList friendlies, enemies;
    if (both) {
        // Copied rather than referenced, because the dictionary is cleared before the units are
        // spawned.
        friendlies = data.at(ForceSelectPanelController::kFriendlyPanel);
        enemies = data.at(ForceSelectPanelController::kEnemyPanel);
    }
    // The lists are consumed: a later scenario without a new visit to the menu has no units.
    data.clear();
    if (!both) {
        engine::Debug::Log("TrainingDogfightController: the force lists are not both there; no AI unit is spawned");
        return;
    }
    SpawnList(friendlies, side1, kFriendlyTeam, kFriendlySide);
    SpawnList(enemies, side2, kEnemyTeam, kEnemySide);
}

void TrainingDogfightController::SpawnList(const ForceSelectList& list, const engine::Ref<engine::Transform>& spot,
                                           const char* teamID, int side) {
    // Checked per side, so a missing spot costs only that side its units.
    if (!spot) {
        engine::Debug::LogError("TrainingDogfightController on '" + gameObject()->name + "': no spawn spot for " +
                                teamID + "; its units are not spawned");
        return;
    }
    // Entries run side by side: the first unit of each comes at once, the next ones 3 s apart.
    for (const ForceSelectItem& item : list.items)
        for (int n = 0; n < item.quantity; ++n)
            StartCoroutine(SpawnLater(static_cast<float>(n) * kUnitInterval, item, spot, teamID, side, n));
}

// The parameters are taken by value because the coroutine outlives SpawnList and the local lists
// in SpawnForces; references to them would dangle after the first wait.
engine::Routine TrainingDogfightController::SpawnLater(float delay, ForceSelectItem item,
                                                       engine::Ref<engine::Transform> spot, std::string teamID,
                                                       int side, int formationIndex) {
    // The first unit of an entry has no wait; with a quantity of 3 the others wait 3 s and 6 s.
    if (delay > 0.0f) co_await engine::Seconds(delay);
    // The spot is resolved after the wait, and if it is null by then the unit is dropped without a
    // log line.
    if (const engine::Transform* at = spot.get())
        SpawnAIUnit(item.itemCode, *at, SkillFactor(item.skillLevel), item.loadoutConfig, kFullFuel, 0, teamID, side,
                    formationIndex);
}

engine::GameObject* TrainingDogfightController::SpawnAIUnit(int itemCode, const engine::Transform& spot, float skill,
                                                            const std::string& loadout, float fuel, int skin,
                                                            const std::string& teamID, int side,
                                                            int /*formationIndex*/) {
    const engine::Vector3 sea = tSeaLevel ? tSeaLevel->position() : engine::Vector3::zero();
    engine::GameObject* unit =
        AIGroupSpawnNET::CreateRoomUnit(itemCode, spot, sea, teamID, skill, loadout, fuel, skin, side);
    if (!unit) return nullptr;
    engine::Debug::Log("training unit " + unit->name + " for " + teamID + ", side " + std::to_string(side));
    return unit;
}

}  // namespace sortie

using sortie::TrainingDogfightController;
// The area limits are bound here and can differ from their defaults, which is why
// PlaceBattleCenter validates them. tSeaLevel is not bound; Awake finds it by tag.
SORTIE_REGISTER(TrainingDogfightController) {
    using T = sortie::TrainingDogfightController;
    c.Field("tBattleCenter", &T::tBattleCenter);
    c.Field("max_x", &T::max_x);
    c.Field("max_y", &T::max_y);
    c.Field("min_y", &T::min_y);
    c.Field("max_z", &T::max_z);
    c.Field("side1", &T::side1);
    c.Field("side2", &T::side2);
    c.Method("SetDistance", &T::SetDistance);
    c.Method("SpawnForces", &T::SpawnForces);
}
