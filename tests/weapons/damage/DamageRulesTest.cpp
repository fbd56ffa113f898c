// Which hits count on a unit and who is credited when it goes: the spawn grace, the room's player-damage and
// friendly-fire rules, armour, the ignored side, pairs no receiver may apply, and the referee's credit window.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/foundation/PlayerUnitLib.h"
#include "game/session/MainGameBattleTicketManager.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/damage/SimDamagablePart.h"
#include "tests/weapons/damage/DamageFixture.h"

namespace sortie {
namespace {

using damagetest::DamageTest;
using damagetest::Hit;
using damagetest::UnitSpec;
using C = MainGameSession::CreditType;
using U = PlayerUnitLib;
using T = MainGameBattleTicketManager;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class DamageRules : public DamageTest {};

TEST_F(DamageRules, WhichHitsCount) {
    struct Case {
        const char* name;
        UnitSpec unit;
        float hitAt;  // s after the unit started
        float damage, side;
        int playerDamage = 0, friendlyFire = 0;  // room rules
        float health;                            // after the hit
        int lastSide;                            // lastDamageBySide after the hit
        bool warned = false;                     // the pair was dropped with a warning
    };
    const Case cases[] = {
        {"in the spawn grace", {.name = "Truck"}, 4.5f, 40, 1, 0, 0, 100, 1},
        {"after the spawn grace", {.name = "Truck"}, 5.5f, 40, 1, 0, 0, 60, 1},
        {"friendly fire off", {.name = "Truck", .side = 1}, 6, 40, 1, 0, 0, 100, -1},
        {"friendly fire on", {.name = "Truck", .side = 1}, 6, 40, 1, 0, 1, 60, 1},
        {"AMOR2 below its armour", {.name = "T72", .type = U::AMOR2, .health = 1000}, 6, 200, 1, 0, 0, 1000, 1},
        {"AMOR2 at its armour", {.name = "T72", .type = U::AMOR2, .health = 1000}, 6, 250, 1, 0, 0, 750, 1},
        {"side -1 is nobody's", {.name = "Truck"}, 6, 40, -1, 0, 0, 100, 1},
        {"the environment", {.name = "Truck"}, 6, 40, 0, 0, 0, 60, 0},
        {"player damage off", {.name = "Own", .side = 1, .player = true}, 6, 40, 2, 0, 0, 100, 1},
        {"player damage on", {.name = "Own", .side = 1, .player = true}, 6, 40, 2, 1, 0, 60, 2},
        {"a hit beyond the health", {.name = "Truck", .health = 30}, 6, 40, 1, 0, 0, 0, 1},
        {"damage not a number", {.name = "Truck"}, 6, kNaN, 1, 0, 0, 100, 1, true},
        {"infinite damage", {.name = "Truck"}, 6, kInf, 1, 0, 0, 100, 1, true},
        {"negative damage", {.name = "Truck"}, 6, -40, 1, 0, 0, 100, 1, true},
        {"side not a number", {.name = "Truck"}, 6, 40, kNaN, 0, 0, 100, 1, true},
        {"side 3", {.name = "Truck"}, 6, 40, 3, 0, 0, 100, 1, true},
        {"half a side", {.name = "Truck"}, 6, 40, 1.5f, 0, 0, 100, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainGamePlay::allow_player_damage = c.playerDamage;
        MainGamePlay::allow_friendly_fire = c.friendlyFire;
        log.Clear();
        SimDamagablePart* unit = Unit(c.unit);
        Seconds(c.hitAt);
        // The local player of team 1 (or side 2's weapon for the player's own aircraft) hits the unit.
        Hit(unit->gameObject(), c.damage, c.side, Me());
        EXPECT_FLOAT_EQ(unit->health, c.health);
        EXPECT_EQ(unit->lastDamageBySide, c.lastSide);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "dropped"), c.warned ? 1 : 0) << log.Dump();
        world.DestroyImmediate(unit->gameObject());
    }
}

TEST_F(DamageRules, ACountedHitTellsThePartsTheShakeAndTheHealth) {
    MainGamePlay::allow_player_damage = 1;
    SimDamagablePart* own = Unit({.name = "Own", .side = 1, .player = true});
    auto* eye = Make("MainCamera");
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
    auto* shakes = eye->AddComponent<damagetest::DamageWitness>();
    Seconds(6);
    Hit(own->gameObject(), 25, 2);
    EXPECT_EQ(DamageTest::WitnessOf(own)->Starting("HealthUpdate"), std::vector<std::string>{"HealthUpdate(75)"});
    EXPECT_EQ(shakes->Starting("ShakeCamera"), std::vector<std::string>{"ShakeCamera(25)"});
    EXPECT_TRUE(log.Contains("Player took damage: 25 .From side: 2"));
    own->PilotEjected();
    Hit(own->gameObject(), 25, 2);
    EXPECT_EQ(shakes->Starting("ShakeCamera").size(), 1u);  // an ejected pilot feels nothing
    EXPECT_FLOAT_EQ(own->health_percent, 50);
}

TEST_F(DamageRules, HealthPercentRoundsHalvesToEven) {
    const std::pair<float, float> table[] = {{12.5f, 12}, {13.5f, 14}, {0.4f, 0}, {99.5f, 100}, {-5, 0}, {150, 100}};
    for (const auto& [health, percent] : table)
        EXPECT_FLOAT_EQ(SimDamagablePart::HealthPercent(health, 100), percent) << health;
}

TEST_F(DamageRules, ADestroyedUnitIsCreditedToItsLastHumanAttackerWithinTheWindow) {
    struct Case {
        const char* name;
        int side;          // of the unit
        float hitSide;     // of the player's hit
        float secondsAgo;  // of the player's hit, when the unit is destroyed
        int friendlyFire;
        int kills, friendlyKills, team1Points;
        bool notice;  // "TRUCK destroyed by PILOT"
    };
    // In this order: the battle's ten minutes run out during the last case, which scores nothing anyway.
    const Case cases[] = {
        {"a friend, friendly fire off", 1, 1, 5, 0, 0, 0, 0, false},
        {"a friend, friendly fire on", 1, 1, 5, 1, 0, 1, -10, false},
        {"an enemy, just now", 2, 1, 5, 0, 1, 0, 1, true},
        {"an enemy, 299 s ago", 2, 1, 299, 0, 1, 0, 1, true},
        {"an enemy, 301 s ago", 2, 1, 301, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainGamePlay::allow_friendly_fire = c.friendlyFire;
        const int kills = Credit(C::GND_KILL), friendlyKills = Credit(C::FRIENDLY_KILL);
        const int points = RoomInt(T::Team1ScoreKey);
        const int notices = env->Count("chat:TRUCK destroyed by PILOT");
        SimDamagablePart* unit = Unit({.name = "Truck", .side = c.side, .health = 1000});
        Seconds(6);
        Hit(unit->gameObject(), 10, c.hitSide, Me());
        Seconds(c.secondsAgo);
        // Whole-unit damage from nobody in particular finishes it: the player's hit is the last attribution.
        unit->gameObject()->SendMessage("TotalDamage");
        Step(4);
        EXPECT_TRUE(unit->isDestroyed);
        EXPECT_TRUE(unit->isCrashReported);
        EXPECT_EQ(Credit(C::GND_KILL) - kills, c.kills);
        EXPECT_EQ(Credit(C::FRIENDLY_KILL) - friendlyKills, c.friendlyKills);
        EXPECT_EQ(RoomInt(T::Team1ScoreKey) - points, c.team1Points);
        EXPECT_EQ(env->Count("chat:TRUCK destroyed by PILOT") - notices, c.notice ? 1 : 0);
        world.DestroyImmediate(unit->gameObject());
    }
}

TEST_F(DamageRules, AUnitThatGoesWithTheSceneIsNoKill) {
    SimDamagablePart* unit = Unit({.name = "Truck"});
    Seconds(6);
    Hit(unit->gameObject(), 10, 1, Me());
    ASSERT_TRUE(world.UnloadScene(world.activeScene()->name()));
    Step(4);
    EXPECT_TRUE(log.Contains("Crash Report 1: Pilot"));  // it did hand its report in, too late to count
    EXPECT_EQ(Credit(C::GND_KILL), 0);
    EXPECT_EQ(RoomInt(T::Team1ScoreKey), 0);
}

TEST_F(DamageRules, OnlyEnemyPlayersAreListedAndARepairForgetsThem) {
    SimDamagablePart* unit = Unit({.name = "Truck", .side = 1, .health = 1000});
    Seconds(6);
    MainGamePlay::allow_friendly_fire = 1;
    Hit(unit->gameObject(), 10, 1, Me());  // the player's own side
    EXPECT_TRUE(unit->lastDamageByPlayers.empty());
    EXPECT_EQ(unit->lastDamageByPlayer, client->localActor());
    EXPECT_EQ(unit->lastDamageByPlayerName, "Pilot");
    unit->mySide = 2;
    Hit(unit->gameObject(), 10, 1, Me());
    Hit(unit->gameObject(), 10, 1, Me());
    EXPECT_EQ(unit->lastDamageByPlayers, std::vector<int>{client->localActor()});  // once, however often
    // An AI unit's weapon names only itself: the last human attacker stays.
    Hit(unit->gameObject(), 10, 2, nullptr, "SA-2 Battery");
    EXPECT_EQ(unit->lastDamageByPlayerName, "SA-2 Battery");
    EXPECT_EQ(unit->lastDamageByPlayer, client->localActor());
    unit->gameObject()->SendMessage("RePair");
    EXPECT_TRUE(unit->lastDamageByPlayers.empty());
    EXPECT_FLOAT_EQ(unit->health, 1000);
}

TEST_F(DamageRules, AnAircraftSurvivesZeroHealthATankDoesNot) {
    SimDamagablePart* jet = Unit({.name = "Jet", .type = U::AIR});
    SimDamagablePart* tank = Unit({.name = "Tank", .type = U::AMOR0});
    SimDamagablePart* bunker = Unit({.name = "Bunker", .type = U::BUILDING, .health = 500});
    bunker->willDamageWhenCrash = false;
    Seconds(6);
    for (SimDamagablePart* u : {jet, tank, bunker})
        Hit(u->gameObject(), 1000, 1, Me());
    Step(4);
    EXPECT_FLOAT_EQ(jet->health, 0);
    EXPECT_FALSE(jet->isDestroyed);
    EXPECT_TRUE(tank->isDestroyed);
    EXPECT_EQ(DamageTest::WitnessOf(tank)->Count("Destroyed"), 1);
    EXPECT_FALSE(bunker->isDestroyed);  // it stands at zero health
    EXPECT_EQ(Credit(C::GND_KILL), 1);
}

TEST_F(DamageRules, TheSideIsToldTwiceAndTheUnitNamedForItsKind) {
    SimDamagablePart* unit = Unit({.name = "Truck", .marker = false});
    damagetest::DamageWitness* part = DamageTest::WitnessOf(unit);
    Step();
    EXPECT_EQ(unit->gameObject()->name, "Truck_gnd");
    Seconds(3);  // past the re-send of the side the model started with
    part->entries.clear();
    unit->gameObject()->BroadcastMessage("SetSide", 1);
    Seconds(3);
    // The side as told, and once more 2 s later for what woke since; the model does not answer its own echo.
    EXPECT_EQ(part->Starting("SetSide"), (std::vector<std::string>{"SetSide(1)", "SetSide(1)"}));
    EXPECT_FLOAT_EQ(unit->mySide, 1);
}

}  // namespace
}  // namespace sortie
