// The dogfight training from content, as the menu starts it with force lists: the gameplay scene spawns the
// player's F-16C in the moved battle, and the picked AI units come 10 s after the mission, with their routes and
// skills, flying, and take up the fight; 20 frames a second.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/combat/AICombatAirPatrol.h"
#include "game/ai/combat/AIDogfight.h"
#include "game/ai/flight/AIFormationFollower.h"
#include "game/ai/flight/AIFormationManager.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/frontend/ForceSelectPanelController.h"
#include "game/session/MainGamePlayInstantCombat.h"
#include "game/session/TrainingDogfightController.h"
#include "tests/session/SessionFixture.h"

namespace sortie {
namespace {

using engine::Vector3;
using P = ForceSelectPanelController;

constexpr float kStep = 0.05f;

ForceSelectItem Pick(PlayerUnitLib::Item code, int quantity, float skill) {
    ForceSelectItem item;
    item.itemCode = code;
    item.Name = PlayerUnitLib::GetItemName(code);
    item.quantity = quantity;
    item.skillLevel = skill;
    return item;
}

class TrainingDogfightContentTest : public sessiontest::OfflineSessionTest {
protected:
    TrainingDogfightContentTest() {
        const char* env = std::getenv("SORTIE_CONTENT");
        engine::ContentLibrary::Install(world, env && *env ? std::filesystem::path(env) : "content");
        P::forceSelectData.clear();
    }
    ~TrainingDogfightContentTest() override { P::forceSelectData.clear(); }

    // What the training menu writes for the dogfight training in the F-16C.
    void StartTraining() {
        MainGamePlay::gameMode = MainGamePlay::GameMode::InstantCombat;
        MainGamePlay::terrain_name = "Terrain_Iraq_1990_3";
        MainGamePlay::campaign_name = "Training_Dogfight";
        MainGamePlay::itemCode_player = PlayerUnitLib::F16C;
        MainGamePlay::playerTeamId = PlayerUnitLib::GetPlayerTeamID(PlayerUnitLib::F16C);
        MainGamePlay::playerCountry = PlayerUnitLib::GetPlayerCountry(PlayerUnitLib::F16C);
        MainGamePlayInstantCombat::autoAssignTeam = true;
        MainGamePlayInstantCombat::addBattleTicket = false;
        ASSERT_TRUE(world.LoadScene("MainGamePlay")) << log.Dump();
    }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (long i = 0; i < std::lround(seconds / kStep); ++i) {
            if (done()) return true;
            Step(1, kStep);
        }
        return done();
    }
    std::vector<AIManagerNET*> Units() { return world.FindObjectsOfType<AIManagerNET>(); }
};

TEST_F(TrainingDogfightContentTest, ThePickedUnitsComeBesideTheirSidesSpotsAndFly) {
    P::forceSelectData[P::kFriendlyPanel].items = {Pick(PlayerUnitLib::F16C, 1, 0.0f)};
    P::forceSelectData[P::kEnemyPanel].items = {Pick(PlayerUnitLib::MIG29A, 2, 5.0f)};
    StartTraining();
    TrainingDogfightController* training = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (training = world.FindObjectOfType<TrainingDogfightController>()); }, 5.0))
        << log.Dump();
    const double start = world.time();
    const Vector3 centre = training->tBattleCenter->position();
    EXPECT_GE(centre.y, 3000.0f);
    EXPECT_LE(centre.y, 7000.0f);

    ASSERT_TRUE(RunUntil([&] { return !Units().empty(); }, 12.0)) << log.Dump();
    EXPECT_NEAR(world.time() - start, 10.0, 0.2);
    ASSERT_TRUE(RunUntil([&] { return Units().size() == 3; }, 4.0));
    EXPECT_NEAR(world.time() - start, 13.0, 0.2);
    EXPECT_TRUE(P::forceSelectData.empty());

    // Five seconds on, every unit has its actor, flying at the launch speed and set up for its team.
    Step(static_cast<int>(6.0f / kStep), kStep);
    for (AIManagerNET* unit : Units()) {
        SCOPED_TRACE(unit->gameObject()->name);
        engine::GameObject* actor = unit->actor.get();
        ASSERT_NE(actor, nullptr) << log.Dump();
        const bool friendly = unit->teamID == "Team A";
        EXPECT_EQ(unit->mySide, friendly ? 1 : 2);
        EXPECT_EQ(unit->gameObject()->name.rfind(friendly ? "F16C_AI_network" : "MIG29A_AI_network", 0), 0u);
        const auto* body = actor->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_GT(body->velocity().magnitude(), 150.0f);
        const Vector3 spot = (friendly ? training->side1 : training->side2)->position();
        EXPECT_NEAR(actor->transform()->position().y, spot.y, 300.0f);
        // In its team's formation, whose route the content gives.
        const auto* follower = actor->GetComponentInChildren<AIFormationFollower>(true);
        ASSERT_NE(follower, nullptr);
        ASSERT_NE(follower->formationManager.get(), nullptr);
        EXPECT_EQ(follower->formationManager->teamID, unit->teamID);
        EXPECT_EQ(follower->formationManager->AIWayPoints.size(), 4u);
        // The skill as the AI takes it: the slider's 0 is brought up to the lowest skill it can fly with.
        const auto* patrol = actor->GetComponentInChildren<AICombatAirPatrol>(true);
        ASSERT_NE(patrol, nullptr);
        EXPECT_FLOAT_EQ(patrol->skillFactor, friendly ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(AIDogfight::UsableSkill(patrol->skillFactor), friendly ? 0.25f : 1.0f);
    }

    // They come to fight: the friendly and at least one enemy take a target of the other side.
    auto fighting = [&](const std::string& team) {
        for (AIManagerNET* unit : Units()) {
            engine::GameObject* actor = unit->actor.get();
            if (!actor || unit->teamID != team) continue;
            const auto* patrol = actor->GetComponentInChildren<AICombatAirPatrol>(true);
            const auto* fight = actor->GetComponentInChildren<AIDogfight>(true);
            if (patrol && patrol->currentState == AICombatAirPatrol::States::COMBAT && fight && fight->target)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(RunUntil([&] { return fighting("Team A") && fighting("Team B"); }, 60.0));
}

}  // namespace
}  // namespace sortie
