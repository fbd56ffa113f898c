/*
 * Pins the lookup tables for player units, weapon stores and terrains through static calls alone,
 * so no world or fixture is built. The table-driven tests walk local rows and put the current one
 * into a SCOPED_TRACE, so a failed check names the row that broke. Ids outside a catalogue are
 * expected to give empty strings or a team of 0, not an error. Names of network and lobby content
 * are composed from the enum member's own name and do not depend on a display name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/foundation/PlayerUnitLib.h"
#include "game/foundation/TerrainLib.h"
#include "game/foundation/WeaponUnitLib.h"

namespace sortie {
namespace {

using PU = PlayerUnitLib;

// One expected catalogue row. The rows below pair team 1 with USA and team 2 with SOVIET.
struct UnitCase {
    int item;
    const char* display;
    int team;
    const char* kind;
    const char* country;
    const char* itemClass;
};

TEST(PlayerUnitLibTest, CatalogueRowsAnswerEveryColumn) {
    const UnitCase cases[] = {
        {PU::A10A, "A-10A", 1, "AIR", "USA", "ATTACKER"},
        {PU::F15C, "F-15C", 1, "AIR", "USA", "FIGHTER"},
        {PU::F16C, "F-16C", 1, "AIR", "USA", "FIGHTER"},
        {PU::F18C, "F/A-18C", 1, "AIR", "USA", "FIGHTER"},
        {PU::KC135, "KC-135", 1, "AIR", "USA", "TANKER"},
        {PU::MIG23MLD, "MIG-23MLD", 2, "AIR", "SOVIET", "FIGHTER"},
        {PU::MIG25PD, "MIG-25PD", 2, "AIR", "SOVIET", "FIGHTER"},
        {PU::MIG29A, "MIG-29A", 2, "AIR", "SOVIET", "FIGHTER"},
        {PU::SU25K, "SU-25K", 2, "AIR", "SOVIET", "ATTACKER"},
    };
    // Each column has its own getter keyed by the same id, so a misplaced row shows up as several
    // mismatches under one trace.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(PU::GetItemName(c.item), c.display);
        EXPECT_EQ(PU::GetPlayerTeamID(c.item), c.team);
        EXPECT_EQ(PU::GetItemType(c.item), c.kind);
        EXPECT_EQ(PU::GetPlayerCountry(c.item), c.country);
        EXPECT_EQ(PU::GetItemClass(c.item), c.itemClass);
    }
}

// The display name of these four groups is empty and their kind is GND. What they do have is the
// member name, from which the next test builds their network names.
TEST(PlayerUnitLibTest, TankGroupsHaveNamesOnly) {
    for (int item :
         {PU::AI_TANK_GROUP_M2_US, PU::AI_TANK_GROUP_M1_US, PU::AI_TANK_GROUP_T72_IRAQ, PU::AI_TANK_GROUP_BMP2_IRAQ}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(PU::GetItemName(item), "");
        EXPECT_EQ(PU::GetItemType(item), "GND");
    }
}

TEST(PlayerUnitLibTest, ContentNamesAreBuiltFromTheMemberName) {
    // The stem is the enum member, not the display name: F15C gives F15C_player_network although
    // the unit is shown as F-15C.
    EXPECT_EQ(PU::GetPlayerNetworkName(PU::F15C), "F15C_player_network");
    EXPECT_EQ(PU::GetAINetworkName(PU::AI_TANK_GROUP_M1_US), "AI_TANK_GROUP_M1_US_AI_network");
    EXPECT_EQ(PU::GetLobbyTemplateName(PU::MIG29A), "MIG29A_lobby");
    EXPECT_EQ(PU::GetAINetworkName(PU::AI_TANK_GROUP_BMP2_IRAQ), "AI_TANK_GROUP_BMP2_IRAQ_AI_network");
}

TEST(PlayerUnitLibTest, ValuesOutsideTheEnumFindNoRow) {
    // kItemCount is a count and not a unit, so it must find no row, just like -1.
    for (int item : {-1, PU::kItemCount, 99}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(PU::GetItemName(item), "");
        EXPECT_EQ(PU::GetPlayerTeamID(item), 0);
        EXPECT_EQ(PU::GetPlayerCountry(item), "");
        // With no member name to use, the number itself becomes the stem: -1 gives
        // "-1_player_network", so a bad id does not yield an empty name here.
        EXPECT_EQ(PU::GetPlayerNetworkName(item), std::to_string(item) + "_player_network");
    }
}

TEST(PlayerUnitLibTest, AmorDamageCheckUsesTheKindsThreshold) {
    // NaN compares false with everything. The NaN rows pass only if the check refuses damage below
    // the threshold; one that accepts damage at or above it would turn NaN away.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float damage;
        int kind;
        bool passes;
    };
    // Thresholds are inclusive: 100 passes for AMOR0 and AMOR1 where 99.9 fails, and 250, 500 and
    // 1000 are the first values to pass for AMOR2, AMOR3 and AMOR4. For GND even -5 passes.
    const Case cases[] = {
        {99.9f, PU::AMOR0, false},     {100.0f, PU::AMOR0, true},    {99.9f, PU::AMOR1, false},
        {100.0f, PU::AMOR1, true},     {249.0f, PU::AMOR2, false},   {250.0f, PU::AMOR2, true},
        {249.0f, PU::BUILDING, false}, {250.0f, PU::BUILDING, true}, {499.0f, PU::NAVAL, false},
        {500.0f, PU::NAVAL, true},     {499.0f, PU::AMOR3, false},   {500.0f, PU::AMOR3, true},
        {999.0f, PU::AMOR4, false},    {1000.0f, PU::AMOR4, true},   {0.0f, PU::AIR, true},
        {0.0f, PU::GND, true},         {-5.0f, PU::GND, true},       {1.0f, PU::BOMBER1, true},
        {1.0f, PU::BOMBER4, true},     {nan, PU::AMOR4, true},       {nan, PU::AMOR0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PU::ItemTypeName(c.kind) + " " + std::to_string(c.damage));
        EXPECT_EQ(PU::AmorDamageCheck(c.damage, c.kind), c.passes);
    }
}

TEST(WeaponUnitLibTest, StoreRowsAnswerEveryColumn) {
    struct Case {
        int unit;
        const char* type;
        const char* country;
        const char* name;
    };
    const Case cases[] = {
        {WeaponUnitLib::UNKNOWN, "UNKNOWN", "UNKNOWN", "UNKNOWN"},
        {WeaponUnitLib::AIM9M, "HEATSEEK", "US", "AIM-9M"},
        {WeaponUnitLib::DT600Gal, "DROPTANK", "US", "600Gals"},
        {WeaponUnitLib::DT610Gal, "DROPTANK", "US", "610Gals"},
        {WeaponUnitLib::DT480Gal, "DROPTANK", "US", "480Gals"},
        {WeaponUnitLib::R40TD, "HEATSEEK", "SOVIET", "R-40TD"},
        {WeaponUnitLib::R40RD, "RADAR", "SOVIET", "R-40RD"},
        {WeaponUnitLib::CFT800L, "FUELTANK", "SOVIET", "800L"},
        {WeaponUnitLib::S13, "UNGUIDEROCKET", "SOVIET", "S-13"},
        {WeaponUnitLib::KH29L, "AGMIS", "SOVIET", "KH-29L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WeaponUnitLib::GetUnitType(c.unit), c.type);
        EXPECT_EQ(WeaponUnitLib::GetUnitCountry(c.unit), c.country);
        EXPECT_EQ(WeaponUnitLib::GetUnitName(c.unit), c.name);
    }
    // A bad id gives an empty name, which differs from the UNKNOWN store: that one is a real row
    // whose name is "UNKNOWN".
    EXPECT_EQ(WeaponUnitLib::GetUnitName(WeaponUnitLib::kUnitCount), "");
    EXPECT_EQ(WeaponUnitLib::GetUnitName(-1), "");
}

TEST(WeaponUnitLibTest, EveryStoreHasADistinctDisplayName) {
    for (int a = 0; a < WeaponUnitLib::kUnitCount; ++a) {
        // An empty name is also the answer for a bad id, so a store without a row is caught here.
        EXPECT_FALSE(WeaponUnitLib::GetUnitName(a).empty()) << a;
        // Starting at a + 1 compares each pair once and never a store with itself.
        for (int b = a + 1; b < WeaponUnitLib::kUnitCount; ++b)
            EXPECT_NE(WeaponUnitLib::GetUnitName(a), WeaponUnitLib::GetUnitName(b)) << a << " " << b;
    }
}

TEST(TerrainLibTest, ListsTheShippedTerrain) {
    EXPECT_TRUE(TerrainLib::Contains("Terrain_Iraq_1990_3"));
    EXPECT_FALSE(TerrainLib::Contains("Terrain_Nowhere"));
}

}  // namespace
}  // namespace sortie
