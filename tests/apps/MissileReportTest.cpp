#include "apps/sortie/MissileReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "game/weapons/missiles/HeatSeekMissileController.h"
#include "tests/support/EngineTest.h"

namespace sortie::app {
namespace {

using engine::GameObject;
using engine::Vector3;

// The player's aircraft with an AIM-9M on its rail, its seeker searching, and a bandit's heat 1 200 m ahead (where a
// sphere of the narrow cone sits, so a lock holds).
class MissileReportTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        GameObject* player = Make("Viper");
        player->tag = "Player";
        GameObject* store = Make("AIM9M", player, false);
        missile = store->AddComponent<HeatSeekMissileController>();
        missile->seekerHitLayer = 1 << HeatSeekMissileController::kHeatSourceLayer;
        missile->isAct = true;
        store->SetActive(true);
        bandit = Make("Bandit", nullptr, false);
        bandit->transform()->SetPosition({0, 0, 1200});
        bandit->AddComponent<UnitMasterSettings>()->unitName = "BANDIT";
        health = bandit->AddComponent<SimDamagablePart>();
        bandit->SetActive(true);
        GameObject* heat = Make("Heat", bandit, false);
        heat->SetLayer(HeatSeekMissileController::kHeatSourceLayer);
        auto* sphere = heat->AddComponent<engine::SphereCollider>();
        sphere->radius = 9.0f;
        sphere->isTrigger = true;
        heat->SetActive(true);
    }
    // Frames of the world, each followed by the report's look.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            report.Update();
        }
    }
    std::string Lines() const {
        std::string all;
        for (const std::string& line : report.Summary())
            all += line + "\n";
        return all;
    }

    MissileReport report{world};
    HeatSeekMissileController* missile = nullptr;
    GameObject* bandit = nullptr;
    SimDamagablePart* health = nullptr;
};

TEST_F(MissileReportTest, NothingLockedOrFlownSaysNothing) {
    missile->isAct = false;
    Frames(30);
    EXPECT_TRUE(report.Summary().empty()) << Lines();
}

// A lock taken again counts on its first line; the launch names its target; a missile gone while its target lost
// health hit it.
TEST_F(MissileReportTest, TheLockTheLaunchAndTheHit) {
    Frames(30);
    ASSERT_TRUE(missile->isLocked);
    missile->isLocked = false;  // lost for a moment, then found again by the next search
    Frames(15);
    EXPECT_NE(Lines().find("locks: 2\n"), std::string::npos) << Lines();
    EXPECT_NE(Lines().find("] AIM-9M seeker on BANDIT, taken 2 times\n"), std::string::npos) << Lines();
    missile->fired = true;
    Frames(1);
    EXPECT_NE(Lines().find("missile launches: 1\n"), std::string::npos) << Lines();
    EXPECT_NE(Lines().find("] AIM-9M at BANDIT: still flying\n"), std::string::npos) << Lines();
    health->health -= 30.0f;
    world.Destroy(missile->gameObject());
    Frames(1);
    EXPECT_NE(Lines().find("] AIM-9M at BANDIT: hit BANDIT after "), std::string::npos) << Lines();
}

TEST_F(MissileReportTest, AMissileGoneWithItsTargetUnhurtMissed) {
    Frames(30);
    missile->fired = true;
    Frames(1);
    world.Destroy(missile->gameObject());
    Frames(1);
    EXPECT_NE(Lines().find("] AIM-9M at BANDIT: missed after "), std::string::npos) << Lines();
}

// With two searching seekers on the player the report reads the one the display keeps searching, the last in the
// aircraft's tree, whatever order the stores were made in; a searching seeker on another aircraft is not the
// player's.
TEST_F(MissileReportTest, TheSeekerReadIsTheLastSearchingOneInThePlayersTree) {
    GameObject* player = missile->transform()->parent()->gameObject();
    GameObject* pylon = Make("Pylon", player);
    GameObject* second = Make("AIM9X", pylon, false);
    auto* other = second->AddComponent<HeatSeekMissileController>();
    other->seekerHitLayer = missile->seekerHitLayer;
    other->isAct = true;
    second->SetActive(true);
    missile->transform()->SetParent(pylon->transform());  // made first, now last in the tree
    GameObject* foreign = Make("AIM9P", bandit, false);
    auto* theirs = foreign->AddComponent<HeatSeekMissileController>();
    theirs->isAct = true;
    foreign->SetActive(true);
    Frames(30);
    ASSERT_TRUE(missile->isLocked);
    EXPECT_NE(Lines().find("] AIM-9M seeker on BANDIT\n"), std::string::npos) << Lines();
    EXPECT_EQ(Lines().find("AIM-9X"), std::string::npos) << Lines();
    EXPECT_EQ(Lines().find("AIM-9P"), std::string::npos) << Lines();
}

}  // namespace
}  // namespace sortie::app
