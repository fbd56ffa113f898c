/*
 * Checks how the key-value properties of a network room become the static session fields of
 * MainGamePlay. FullRoom builds a property set that CopyRoomRules accepts whole; the tests copy
 * it, or a variant with one entry spoiled, and then read the fields by name or through RuleField.
 * The fields are static and outlive a test, so the fixture resets the session both before and
 * after each one. The last tests cover LayerId and AutoTeam, which work from their arguments
 * alone.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayInstantCombat.h"
#include "game/session/MainGamePlayUtilities.h"

namespace sortie {
namespace {

using engine::NetProperties;
using R = MainGamePlay::RoomProperties;

class RoomRulesTest : public ::testing::Test {
protected:
    void SetUp() override { MainGamePlay::ResetSession(); }
    void TearDown() override { MainGamePlay::ResetSession(); }

    static NetProperties FullRoom() {
        NetProperties p;
        p.Set("TERRAIN_NAME", "Terrain_Iraq_1990_3");
        p.Set("CAMPAIGN_NAME", "Instant_Iraq_1990");
        p.Set("GAME_MODE", 1);
        p.Set("PASSCODE", "");
        p.Set("TEAM1_COUNT", 3);
        p.Set("TEAM2_COUNT", 2);
        // Values alternate by parity, so neighbouring rules differ and a copy shifted by one key
        // shows up; UNLIMITED_FUEL, number 28, gets 0.
        for (int k = MainGamePlay::kFirstRule; k < MainGamePlay::kRoomPropertyCount; ++k)
            p.Set(MainGamePlay::RoomPropertyKey(static_cast<R>(k)), k % 2);
        return p;
    }
};

TEST_F(RoomRulesTest, KeysAreTheMemberNamesInOrder) {
    EXPECT_STREQ(MainGamePlay::RoomPropertyKey(R::ROOM_TITLE), "ROOM_TITLE");
    EXPECT_STREQ(MainGamePlay::RoomPropertyKey(R::FRIENDLY_LABEL), "FRIENDLY_LABEL");
    EXPECT_STREQ(MainGamePlay::RoomPropertyKey(R::ALLOW_AIR_REPAIR_REFUEL_REARM), "ALLOW_AIR_REPAIR_REFUEL_REARM");
    EXPECT_STREQ(MainGamePlay::RoomPropertyKey(R::UNLIMITED_FUEL), "UNLIMITED_FUEL");
    EXPECT_EQ(static_cast<int>(R::UNLIMITED_FUEL), 28);
    EXPECT_EQ(MainGamePlay::RuleField(R::FRIENDLY_LABEL), &MainGamePlay::friendly_label);
    EXPECT_EQ(MainGamePlay::RuleField(R::UNLIMITED_FUEL), &MainGamePlay::unlimited_fuel);
    // A head count is a room property but not a rule, so RuleField answers null; check before
    // dereferencing a key below kFirstRule.
    EXPECT_EQ(MainGamePlay::RuleField(R::TEAM2_COUNT), nullptr);
}

TEST_F(RoomRulesTest, EveryRuleOfTheRoomReachesTheSession) {
    MainGamePlayUtilities copy;
    // The result is 0 although FullRoom sets no ROOM_TITLE, so a missing title does not count as a
    // failed entry.
    EXPECT_EQ(MainGamePlay::CopyRoomRules(FullRoom(), &copy), 0);
    EXPECT_EQ(MainGamePlay::terrain_name, "Terrain_Iraq_1990_3");
    EXPECT_EQ(MainGamePlay::campaign_name, "Instant_Iraq_1990");
    EXPECT_EQ(MainGamePlay::game_mode, 1);
    EXPECT_EQ(MainGamePlay::team1_count, 3);
    EXPECT_EQ(MainGamePlay::team2_count, 2);
    for (int k = MainGamePlay::kFirstRule; k < MainGamePlay::kRoomPropertyCount; ++k) {
        EXPECT_EQ(*MainGamePlay::RuleField(static_cast<R>(k)), k % 2)
            << MainGamePlay::RoomPropertyKey(static_cast<R>(k));
        // _rules begins with the first rule, so a property number is shifted down by kFirstRule to
        // index it.
        EXPECT_EQ(copy._rules[static_cast<std::size_t>(k - MainGamePlay::kFirstRule)], k % 2);
    }
    EXPECT_EQ(copy._terrain_name, "Terrain_Iraq_1990_3");
}

TEST_F(RoomRulesTest, PeerValuesThatDoNotFitKeepTheDefault) {
    struct Case {
        const char* name;
        const char* key;
        engine::NetValue value;  // null: key removed
        int* field;
    };
    const Case cases[] = {
        {"missing rule", "ENEMY_CAM", {}, &MainGamePlay::enemy_cam},
        {"rule out of range", "ALLOW_FRIENDLY_FIRE", 7, &MainGamePlay::allow_friendly_fire},
        {"rule of the wrong type", "UNLIMITED_AMMO", "yes", &MainGamePlay::unlimited_ammo},
        {"negative head count", "TEAM1_COUNT", -2, &MainGamePlay::team1_count},
        {"unknown game mode", "GAME_MODE", 9, &MainGamePlay::game_mode},
    };
    for (const Case& c : cases) {
        // The cases share the static fields, so each starts from a reset session; the 1 then
        // written to the field plays the default that must survive.
        MainGamePlay::ResetSession();
        *c.field = 1;
        // FullRoom may itself supply a 1, as it does for GAME_MODE, so the five keys first get
        // valid values other than 1. A 1 left in the field afterwards can then only be the kept
        // default.
        NetProperties room = FullRoom();
        room.Set("ENEMY_CAM", 0);
        room.Set("ALLOW_FRIENDLY_FIRE", 0);
        room.Set("UNLIMITED_AMMO", 0);
        room.Set("TEAM1_COUNT", 0);
        room.Set("GAME_MODE", 2);
        if (c.value.isNull())
            room.Remove(c.key);
        else
            room.Set(c.key, c.value);
        EXPECT_EQ(MainGamePlay::CopyRoomRules(room), 1) << c.name;
        EXPECT_EQ(*c.field, 1) << c.name;
        EXPECT_EQ(MainGamePlay::terrain_name, "Terrain_Iraq_1990_3") << c.name;  // the rest still copied
    }
}

TEST_F(RoomRulesTest, ThePasscodeIsNeverTakenFromTheRoom) {
    MainGamePlay::passcode = "typed-by-joiner";
    NetProperties room = FullRoom();
    // The room holds this marker in place of the passcode text, and copying the marker must not
    // overwrite what the joiner typed.
    room.Set("PASSCODE", MainGamePlay::kHasPasscode);
    MainGamePlay::CopyRoomRules(room);
    EXPECT_EQ(MainGamePlay::passcode, "typed-by-joiner");
    room.Set("PASSCODE", "");
    MainGamePlay::CopyRoomRules(room);
    EXPECT_EQ(MainGamePlay::passcode, "");
}

TEST_F(RoomRulesTest, ANewSessionForgetsThePreviousBattle) {
    MainGamePlay::CopyRoomRules(FullRoom());
    MainGamePlay::playerTeamId = 2;
    // This enum is a separate field from game_mode, the integer that CopyRoomRules fills from the
    // room.
    MainGamePlay::gameMode = MainGamePlay::GameMode::MultiplayerCampaign;
    MainGamePlayInstantCombat::addBattleTicket = true;
    MainGamePlayInstantCombat::start_hour = 7;
    MainGamePlay::ResetSession();
    EXPECT_EQ(MainGamePlay::terrain_name, "");
    EXPECT_EQ(MainGamePlay::team1_count, 0);
    EXPECT_EQ(MainGamePlay::unlimited_fuel, 0);
    EXPECT_EQ(MainGamePlay::playerTeamId, 0);
    EXPECT_EQ(MainGamePlay::gameMode, MainGamePlay::GameMode::InstantCombat);
    EXPECT_FALSE(MainGamePlayInstantCombat::addBattleTicket);
    EXPECT_EQ(MainGamePlayInstantCombat::start_hour, 12);
}

TEST_F(RoomRulesTest, TeamLayerIdsAreTheBaseTwoLogarithm) {
    EXPECT_EQ(MainGamePlay::LayerId(1 << 13), 13);
    EXPECT_EQ(MainGamePlay::LayerId(1 << 15), 15);
    // With several bits set the highest decides: the mask is 8208, whose logarithm is slightly
    // above 13 and is cut to 13.
    EXPECT_EQ(MainGamePlay::LayerId((1 << 13) | (1 << 4)), 13);
    // Zero has no logarithm, so the result is INT_MIN and not a usable layer number.
    EXPECT_EQ(MainGamePlay::LayerId(0), INT_MIN);
}

TEST_F(RoomRulesTest, AutomaticTeamsBalanceByHeadCount) {
    EXPECT_EQ(MainGamePlayInstantCombat::AutoTeam(false, 2, 2), 1);
    EXPECT_EQ(MainGamePlayInstantCombat::AutoTeam(false, 3, 2), 2);
    EXPECT_EQ(MainGamePlayInstantCombat::AutoTeam(false, 0, 1), 1);
    // A true first argument gives team 1 whatever the heads; 3 against 0 would otherwise favour
    // team 2.
    EXPECT_EQ(MainGamePlayInstantCombat::AutoTeam(true, 3, 0), 1);
}

}  // namespace
}  // namespace sortie
