// The combat air patrol on the types' content: sensor ranges from skill and health, the leader's hand-out of its
// contacts, the refusals, the return to navigation, and a two-ship that finds a target with its own eyes and
// brings it into the gun cone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/ai/combat/AICombatAirPatrol.h"
#include "game/ai/combat/AIDogfight.h"
#include "game/ai/combat/AIDogfightGun.h"
#include "game/ai/flight/PlaneDamage.h"
#include "game/avionics/sensors/SimRadar.h"
#include "game/weapons/guns/MultipleGunShootManager.h"
#include "tests/ai/flight/AIFlightFixture.h"

namespace sortie::test {
namespace {

class PatrolTest : public AIFlightFixture {
protected:
    void SetUp() override {
        AIFlightFixture::SetUp();
        engine::Random::InitState(1);
    }

    struct Fighter {
        AIAircraft a;
        AICombatAirPatrol* patrol = nullptr;
        AIDogfight* dogfight = nullptr;
    };

    // A member of `team` on `side`, its side and team handed over as the unit's identity would.
    Fighter Join(const std::string& type, const std::string& team, int side, const Vector3& at, float heading) {
        Fighter f;
        f.a = Spawn(type, at, Quaternion::Euler(0, heading, 0), 230.0f);
        if (f.a.root == nullptr) return f;
        f.a.root->BroadcastMessage("SetSide", side);
        f.a.member->SetTeamID(team);
        f.patrol = f.a.root->GetComponent<AICombatAirPatrol>();
        f.dogfight = f.a.root->GetComponentInChildren<AIDogfight>(true);
        EXPECT_NE(f.patrol, nullptr);
        EXPECT_NE(f.dogfight, nullptr);
        return f;
    }

    // A straight route north at 5000 m for `team`.
    void Route(const std::string& team, float x) {
        Group(team, {Marker(Vector3(x, 5000, 60000), 230.0f), Marker(Vector3(x, 5000, -60000), 230.0f)});
    }

    // Stops both sensors so that a test writes their lists.
    static void Blind(const Fighter& f) {
        f.patrol->simVisual->Act = false;
        f.patrol->simRadar->Act = false;
    }

    GameObject* Contact(const std::string& name, const Vector3& at) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(at);
        return go;
    }
};

TEST_F(PatrolTest, SkillAndFuselageHealthScaleTheSensorRanges) {
    Route("Blue", 0);
    Fighter f = Join("F16C", "Blue", 1, Vector3(0, 5000, 0), 0);
    f.patrol->SetSkillLevel(0.5f);
    Fly(1.0f);
    f.a.root->GetComponent<PlaneDamage>()->fuselage_health = 0.8f;
    f.patrol->SlowUpdate();
    EXPECT_NEAR(f.patrol->simVisual->radarRange, 8000.0f, 0.5f);
    EXPECT_NEAR(f.patrol->simRadar->radarRange, 120000.0f, 5.0f);
    // A slider left at 0 does not blind the pilot.
    f.patrol->SetSkillLevel(0.0f);
    f.patrol->SlowUpdate();
    EXPECT_GT(f.patrol->simVisual->radarRange, 0.0f);
}

TEST_F(PatrolTest, TheLeaderTakesContactZeroAndHandsContactOneToItsMember) {
    Route("Blue", 0);
    Fighter lead = Join("F16C", "Blue", 1, Vector3(0, 5000, 0), 0);
    Fighter wing = Join("F16C", "Blue", 1, Vector3(-40, 5000, -40), 0);
    Fly(3.0f);  // the members join their manager
    ASSERT_TRUE(lead.a.member->isLeader);
    Blind(lead);
    Blind(wing);
    std::vector<GameObject*> contacts = {Contact("C0", Vector3(0, 5000, 30000)), Contact("C1", Vector3(0, 5000, 31000)),
                                         Contact("C2", Vector3(0, 5000, 32000))};
    // The eyes see nothing; the search radar lists three contacts.
    lead.patrol->simVisual->targetList.clear();
    lead.patrol->simRadar->targetList.clear();
    for (GameObject* c : contacts)
        lead.patrol->simRadar->targetList.emplace_back(c->transform());
    lead.patrol->SlowUpdate();
    EXPECT_EQ(lead.dogfight->target.get(), contacts[0]->transform());
    EXPECT_EQ(wing.dogfight->target.get(), contacts[1]->transform());
    EXPECT_EQ(lead.patrol->currentState, AICombatAirPatrol::States::COMBAT);
    // An engaged member keeps its target when handed another.
    lead.patrol->AssignTargetToWingman({engine::Ref<engine::Transform>(contacts[2]->transform()),
                                        engine::Ref<engine::Transform>(contacts[2]->transform())});
    EXPECT_EQ(wing.dogfight->target.get(), contacts[1]->transform());
}

TEST_F(PatrolTest, AFarTargetIsChasedByTheFollowerAndANearOneFoughtWithOneJettison) {
    Route("Blue", 0);
    Fighter f = Join("F16C", "Blue", 1, Vector3(0, 5000, 0), 0);
    Fly(3.0f);
    Blind(f);
    GameObject* far = Contact("Far", Vector3(0, 5000, 60000));
    f.patrol->AICombatAirPatrol_AttackTarget(far->transform());
    f.patrol->SlowUpdate();
    EXPECT_TRUE(f.a.nav->gameObject()->activeSelf());
    EXPECT_FALSE(f.dogfight->gameObject()->activeSelf());
    EXPECT_FALSE(f.a.nav->followPresetWaypoints);
    EXPECT_EQ(f.a.nav->targetWaypoint.get(), far->transform());
    far->transform()->SetPosition(Vector3(0, 5000, 40000));
    f.patrol->SlowUpdate();
    EXPECT_FALSE(f.a.nav->gameObject()->activeSelf());
    EXPECT_TRUE(f.dogfight->gameObject()->activeSelf());
    Fly(10.5f);
    EXPECT_TRUE(f.patrol->isJettisoned);
}

TEST_F(PatrolTest, ADownedTargetOrAnEmptyGunSendsTheAircraftBackToItsRoute) {
    Route("Blue", 0);
    Fighter f = Join("F16C", "Blue", 1, Vector3(0, 5000, 0), 0);
    // Past the stations' count of their hard points (5 s): this fighter was given no loadout, so its missile
    // stations hold nothing and the gun is its only weapon.
    Fly(6.0f);
    Blind(f);
    GameObject* c = Contact("Bandit", Vector3(0, 5000, 10000));
    f.patrol->AICombatAirPatrol_AttackTarget(c->transform());
    ASSERT_EQ(f.dogfight->target.get(), c->transform());
    c->name += "_downed";
    f.patrol->simVisual->targetList = {
        engine::Ref<engine::Transform>(Contact("Other", Vector3(0, 5000, 9000))->transform())};
    f.patrol->SlowUpdate();
    EXPECT_FALSE(f.dogfight->target);  // and nothing handed out in that tick
    EXPECT_EQ(f.patrol->currentState, AICombatAirPatrol::States::NAV);
    EXPECT_TRUE(f.a.nav->followPresetWaypoints);

    auto* gun = f.a.root->GetComponentInChildren<MultipleGunShootManager>(true);
    ASSERT_NE(gun, nullptr);
    gun->count = 10;  // ten rounds do not count
    EXPECT_EQ(f.patrol->CheckWeaponCount(), 0);
    f.patrol->AICombatAirPatrol_AttackTarget(c->transform());
    EXPECT_FALSE(f.dogfight->target);
    gun->count = 11;
    f.patrol->AICombatAirPatrol_AttackTarget(c->transform());
    EXPECT_TRUE(f.dogfight->target);
    gun->count = 0;
    f.patrol->SlowUpdate();
    EXPECT_FALSE(f.dogfight->target);
}

TEST_F(PatrolTest, ATwoShipSeesATargetAt18KmAndBringsItIntoTheGunCone) {
    Route("Blue", 0);
    Route("Red", 300);
    Fighter lead = Join("F16C", "Blue", 1, Vector3(0, 5000, 0), 0);
    Fighter wing = Join("F16C", "Blue", 1, Vector3(-40, 5000, -40), 0);
    // The target flies its route the other way, 18 km ahead, and fights nobody: its side sees nothing.
    Fighter bandit = Join("MIG29A", "Red", 2, Vector3(300, 5000, 18000), 180);
    bandit.patrol->simVisual->Act = false;
    bandit.patrol->simRadar->Act = false;
    float seenAt = -1.0f, inConeAt = -1.0f;
    Fly(120.0f, [&](float t) {
        if (seenAt < 0.0f && (lead.dogfight->target || wing.dogfight->target)) seenAt = t;
        for (const Fighter* f : {&lead, &wing}) {
            auto* gun = f->a.root->GetComponentInChildren<AIDogfightGun>(true);
            if (inConeAt < 0.0f && gun != nullptr && gun->inFiringPosition) inConeAt = t;
        }
    });
    EXPECT_GT(seenAt, 0.0f) << log.Dump();
    EXPECT_GT(inConeAt, 0.0f) << "seen at " << seenAt;
}

}  // namespace
}  // namespace sortie::test
