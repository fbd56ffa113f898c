// One against one on the types' content: an F-16C and a MiG-29A meet head-on from 10 km at 5000 m over flat
// ground, each finding the other with its own eyes and fighting with its gun until one goes down. Every duel has a
// world of its own, so that one seed's fight cannot leave anything behind for the next.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/flight/AIFormationFollower.h"
#include "game/ai/flight/AIFormationManager.h"
#include "game/ai/flight/AIWayPoint.h"
#include "game/ai/flight/Plane.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "tests/ai/combat/FlatGround.h"

namespace sortie::test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

struct Outcome {
    float downAt = -1.0f;  // s; negative when both still fly
    std::string down;      // the unit name of the one that went down
    std::string creditedTo;
};

class Duel {
public:
    explicit Duel(unsigned seed) {
        const char* content = std::getenv("SORTIE_CONTENT");
        if (content == nullptr) return;
        world_ = std::make_unique<engine::World>();
        engine::ContentLibrary::Install(*world_, content);
        engine::Random::InitState(static_cast<int>(seed));
        world_->CreateGameObject("SeaLevel")->tag = "SeaLevel";
        test::MakeFlatGround(world_->CreateGameObject("Ground"));
        Route("Blue", 60000.0f);
        Route("Red", -60000.0f);
        blue_ = Join("F16C", "Blue", 1, Vector3(0, 5000, 0), 0.0f);
        red_ = Join("MIG29A", "Red", 2, Vector3(0, 5000, 10000), 180.0f);
    }

    bool ready() const { return blue_ != nullptr && red_ != nullptr; }

    // Down at the first frame either fighter is dead or exploded.

    Outcome Fight(float limit) {
        Outcome o;
        const int frames = static_cast<int>(limit / kFrame);
        for (int i = 1; i <= frames && ready(); ++i) {
            world_->Step(kFrame);
            for (GameObject* a : {blue_, red_}) {
                const Plane* p = a->GetComponent<Plane>();
                if (!p->Dead && !p->Exploded) continue;
                const auto* part = a->GetComponent<SimDamagablePart>();
                o.downAt = static_cast<float>(i) * kFrame;
                o.down = a == blue_ ? "F-16C" : "MIG-29A";
                o.creditedTo = part != nullptr ? part->lastDamageByPlayerName : "";
                return o;
            }
        }
        return o;
    }

private:
    void Route(const std::string& team, float northEnd) {
        GameObject* go = world_->CreateGameObject(team);
        auto* manager = go->AddComponent<AIFormationManager>();
        manager->teamID = team;
        for (float z : {northEnd, -northEnd}) {
            GameObject* m = world_->CreateGameObject("Marker");
            m->transform()->SetPosition(Vector3(0, 5000, z));
            auto* marker = m->AddComponent<AIWayPoint>();
            marker->targetSpeed = 230.0f;
            manager->AIWayPoints.emplace_back(marker);
        }
    }

    GameObject* Join(const std::string& type, const std::string& team, int side, const Vector3& at, float heading) {
        GameObject* prefab = engine::Resources::Load(type + "_AI");
        if (prefab == nullptr) return nullptr;
        const Quaternion rotation = Quaternion::Euler(0, heading, 0);
        GameObject* a = world_->Instantiate(prefab, at, rotation);
        a->GetComponent<Plane>()->airStartSpeed = 230.0f;
        a->GetComponent<engine::Rigidbody>()->SetVelocity(rotation * Vector3(0, 0, 230.0f));
        a->BroadcastMessage("SetSide", side);
        a->GetComponent<AIFormationFollower>()->SetTeamID(team);
        return a;
    }

    std::unique_ptr<engine::World> world_;
    GameObject* blue_ = nullptr;
    GameObject* red_ = nullptr;
};

TEST(GunFightTest, SeedOneEndsWithinFourMinutesWithAKillCreditedToTheOtherFighter) {
    Duel duel(1);
    ASSERT_TRUE(duel.ready()) << "SORTIE_CONTENT names the content folder with both templates";
    const Outcome o = duel.Fight(240.0f);
    ASSERT_GT(o.downAt, 0.0f) << "neither fighter went down in 4 min";
    EXPECT_EQ(o.creditedTo, o.down == "F-16C" ? "MIG-29A" : "F-16C") << o.down << " down at " << o.downAt << " s";
}

TEST(GunFightTest, ASeedRepeatsItsKillTime) {
    // One after the other: the random state and the current world are shared.
    auto once = [] {
        Duel duel(1);
        return duel.Fight(240.0f);
    };
    const Outcome a = once();
    const Outcome b = once();
    ASSERT_GT(a.downAt, 0.0f);
    EXPECT_EQ(a.downAt, b.downAt);
    EXPECT_EQ(a.down, b.down);
}

// Guns only, most duels end in a kill; the seeds that do not are merges repeated head-on, each fighter turning
// as well as the other.
TEST(GunFightTest, MostSeedsEndWithAKillWithinSixMinutes) {
    std::vector<std::string> lines;
    int kills = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Duel duel(seed);
        ASSERT_TRUE(duel.ready());
        const Outcome o = duel.Fight(360.0f);
        const bool kill = o.downAt > 0.0f && !o.creditedTo.empty() && o.creditedTo != o.down;
        if (kill) ++kills;
        lines.push_back("seed " + std::to_string(seed) + ": " +
                        (o.downAt > 0.0f
                             ? o.down + " down at " + std::to_string(o.downAt) + " s by '" + o.creditedTo + "'"
                             : std::string("no result")));
    }
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    EXPECT_GE(kills, 5) << all;
}

}  // namespace
}  // namespace sortie::test
