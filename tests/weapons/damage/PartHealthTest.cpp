// Part health: each part of a unit loses the share of the unit's health percentage that a hit on it costs the
// unit, and a part that may explode the unit does so when it is hit again at a quarter or less.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/foundation/PlayerUnitLib.h"
#include "game/weapons/damage/PartialDamageController.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "game/weapons/damage/SimDamageExplode.h"
#include "tests/weapons/damage/DamageFixture.h"

namespace sortie {
namespace {

using damagetest::DamageTest;
using damagetest::DamageWitness;
using damagetest::Hit;
using engine::GameObject;
using engine::Vector2;

class PartHealth : public DamageTest {
protected:
    void SetUp() override {
        jet = Unit({.name = "Jet", .type = PlayerUnitLib::AIR});
        jet->gameObject()->AddComponent<SimDamageExplode>();
        wing = Part(jet, "WingLeft");
        engine = Part(jet, "Engine", true);
    }
    void AfterGrace() { Seconds(6); }
    GameObject* Of(PartialDamageController* p) { return p->gameObject(); }

    SimDamagablePart* jet = nullptr;
    PartialDamageController* wing = nullptr;
    PartialDamageController* engine = nullptr;
};

TEST_F(PartHealth, EachHitTakesTheUnitsDropFromThePartHit) {
    AfterGrace();
    struct Step {
        PartialDamageController* part;
        float damage;
        float wing, engine, unit;  // % after the hit
    };
    const Step steps[] = {
        {wing, 10, 90, 100, 90},  // D = 100 - 90
        {wing, 10, 80, 100, 80},  // the unit now at 90: P = 80, D = 10
        {engine, 30, 80, 70, 50},
        {wing, 2.5f, 77.5f, 70, 47.5f},  // unrounded shares; the unit's percent shows 48
    };
    for (const Step& s : steps) {
        Hit(Of(s.part), s.damage, 1, Me());
        EXPECT_FLOAT_EQ(wing->myHealthPercentage, s.wing);
        EXPECT_FLOAT_EQ(engine->myHealthPercentage, s.engine);
        EXPECT_FLOAT_EQ(jet->health, s.unit);
    }
    EXPECT_FLOAT_EQ(jet->health_percent, 48);
    // A hit that takes the unit to nothing or less takes the part to nothing.
    Hit(Of(wing), 60, 1, Me());
    EXPECT_FLOAT_EQ(wing->myHealthPercentage, 0);
    EXPECT_FLOAT_EQ(engine->myHealthPercentage, 70);
}

TEST_F(PartHealth, ThePartKeepsItsShareOfAHitTheUnitRefuses) {
    // In the spawn grace the unit takes nothing, but the part computes from the unit's health before the model
    // decides: it loses the share, and the unit's last seen percentage moves with it.
    Hit(Of(wing), 10, 1, Me());
    EXPECT_FLOAT_EQ(jet->health, 100);
    EXPECT_FLOAT_EQ(wing->myHealthPercentage, 90);
    EXPECT_FLOAT_EQ(jet->prev_health_percent, 90);
    AfterGrace();
    Hit(Of(wing), 10, 1, Me());  // P = 90 again: nothing more drops
    EXPECT_FLOAT_EQ(wing->myHealthPercentage, 90);
    EXPECT_FLOAT_EQ(jet->health, 90);
}

TEST_F(PartHealth, APartAtAQuarterExplodesTheUnitAtTheNextHitOfAnySize) {
    AfterGrace();
    Hit(Of(engine), 80, 1, Me());
    EXPECT_FLOAT_EQ(engine->myHealthPercentage, 20);
    EXPECT_EQ(WitnessOf(jet)->Count("Explode"), 0);
    Hit(Of(wing), 1, 1, Me());  // another part's hit does not
    EXPECT_EQ(WitnessOf(jet)->Count("Explode"), 0);
    Hit(Of(engine), 0.01f, 1, Me());
    EXPECT_EQ(WitnessOf(jet)->Count("ExecuteExplode"), 1);
    EXPECT_EQ(WitnessOf(jet)->Count("Explode"), 1);
    EXPECT_TRUE(jet->isExplode);
    EXPECT_TRUE(jet->isCrashReported);
    // A part that may not explode the unit never does.
    PartialDamageController* tail = Part(jet, "Tail");
    tail->myHealthPercentage = 5;
    Hit(Of(tail), 1, 1, Me());
    EXPECT_EQ(WitnessOf(jet)->Count("ExecuteExplode"), 1);
}

TEST_F(PartHealth, SideMinusOneChangesNothing) {
    AfterGrace();
    engine->myHealthPercentage = 10;
    Hit(Of(engine), 50, -1, Me());
    EXPECT_FLOAT_EQ(engine->myHealthPercentage, 10);
    EXPECT_FLOAT_EQ(jet->health, 100);
    EXPECT_EQ(WitnessOf(jet)->Count("ExecuteExplode"), 0);
}

TEST_F(PartHealth, TheObjectsThatWatchThePartHearItsHealthBeforeEachHitAndAfterARepair) {
    GameObject* turret = Make("Turret");
    auto* watcher = turret->AddComponent<DamageWitness>();
    wing->damagableObjects.emplace_back(turret);
    AfterGrace();
    Hit(Of(wing), 10, 1, Me());
    Hit(Of(wing), 10, 1, Me());
    jet->gameObject()->BroadcastMessage("RePair");
    EXPECT_EQ(watcher->Starting("UpdateHealth"),
              (std::vector<std::string>{"UpdateHealth(100)", "UpdateHealth(90)", "UpdateHealth(100)"}));
    EXPECT_FLOAT_EQ(wing->myHealthPercentage, 100);
    EXPECT_FLOAT_EQ(jet->health, 100);
    EXPECT_FLOAT_EQ(jet->prev_health_percent, 100);
}

TEST_F(PartHealth, AReplayedHitReachesOnlyThePartItNames) {
    AfterGrace();
    GameObject* root = jet->gameObject();
    root->BroadcastMessage("PartialDamage_SetName", std::string("Engine"));
    root->BroadcastMessage("REMOTE_PartialDamage", Vector2(10, 1));
    EXPECT_FLOAT_EQ(engine->myHealthPercentage, 90);
    EXPECT_FLOAT_EQ(wing->myHealthPercentage, 100);
    EXPECT_FLOAT_EQ(jet->health, 90);  // the replay goes up through the unit's damage model
    root->BroadcastMessage("REMOTE_PartialHealth", 42.0f);
    EXPECT_FLOAT_EQ(engine->myHealthPercentage, 42);
    EXPECT_FLOAT_EQ(wing->myHealthPercentage, 100);
}

TEST_F(PartHealth, PairsNoReceiverMayApplyLeaveThePartAlone) {
    AfterGrace();
    for (Vector2 pair : {Vector2(-10, 1), Vector2(10, 7), Vector2(std::nanf(""), 1)}) {
        Of(wing)->SendMessage("Damage", pair);
        EXPECT_FLOAT_EQ(wing->myHealthPercentage, 100);
        EXPECT_FLOAT_EQ(jet->prev_health_percent, 100);
    }
}

}  // namespace
}  // namespace sortie
