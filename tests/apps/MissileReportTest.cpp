#include "apps/sortie/MissileReport.h"

#include <gtest/gtest.h>

#include <functional>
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

// The report keeps what it found of the player between frames: the player, its radar and the heat missiles in its
// tree. Each change below is one such a keep could miss; the locks counted after it are those of a report that
// looks afresh every frame.
TEST_F(MissileReportTest, TheSeekerReadFollowsThePlayerAndItsTreeAsTheyChange) {
    GameObject* player = missile->transform()->parent()->gameObject();
    const auto taken = [this] {
        const std::vector<std::string> lines = report.Summary();
        return lines.empty() ? 0 : std::stoi(lines.front().substr(std::string("locks: ").size()));
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        int frames;
        int locks;  // taken by then
    };
    const std::vector<Case> cases = {
        // The seeker locks all the same, but it is no longer the player's.
        {"the store taken off the player", [&] { missile->transform()->SetParent(nullptr); }, 30, 0},
        {"the store put back", [&] { missile->transform()->SetParent(player->transform()); }, 1, 1},
        {"the player's tag moved to the bandit",
         [&] {
             player->tag = "Untagged";
             bandit->tag = "Player";
         },
         1, 1},
        {"the tag moved back: the lock is taken again",
         [&] {
             bandit->tag = "Untagged";
             player->tag = "Player";
         },
         1, 2},
        // Without an active player nothing is read, so the lock held before is not taken anew.
        {"the player deactivated", [&] { player->SetActive(false); }, 1, 2},
        {"the player activated", [&] { player->SetActive(true); }, 1, 2},
        {"the missile's controller destroyed", [&] { world.DestroyImmediate(missile); }, 1, 2},
    };
    ASSERT_FALSE(missile->isLocked);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Frames(c.frames);
        if (c.frames > 1) {
            ASSERT_TRUE(missile->isLocked);
        }
        EXPECT_EQ(taken(), c.locks) << Lines();
    }
    // A second searching store made on the player now, last in its tree, is the one read once it locks.
    GameObject* store = Make("AIM9X", player, false);
    auto* other = store->AddComponent<HeatSeekMissileController>();
    other->seekerHitLayer = 1 << HeatSeekMissileController::kHeatSourceLayer;
    other->isAct = true;
    store->SetActive(true);
    Frames(30);
    ASSERT_TRUE(other->isLocked);
    EXPECT_NE(Lines().find("] AIM-9X seeker on BANDIT\n"), std::string::npos) << Lines();
}

}  // namespace
}  // namespace sortie::app
