/*
 * Checks that the battle results held in static fields reach the preferences under fixed keys, and
 * that a reset clears both places. Credits pairs each key with its static, so both tests walk one
 * table to write, save and compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/prefs/PreferenceStore.h"
#include "game/frontend/BattleRewardPanelController.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using B = BattleRewardPanelController;
using engine::PlayerPrefs;

// The hand-over the gameplay session leaves for the menu, as the menu reads it back from the preferences.
class BattleHandOverTest : public engine::test::EngineTest {
protected:
    // The statics and the preferences outlive the fixture, so they are reset here for whichever
    // test runs next.
    ~BattleHandOverTest() override { B::ResetSesssionData(); }
    // Every credit key with the static it carries, in the order the session writes them.
    static std::pair<const char*, int*> Credits(int i) {
        // Holds addresses, so writing through the second member changes the session's own counter.
        // The index is not checked and must stay below kCredits.
        const std::pair<const char*, int*> table[] = {{"PLAYER_KILL", &B::playerKill},
                                                      {"FRIENDLY_KILL", &B::friendlyKill},
                                                      {"ASSIST_KILL", &B::assistKill},
                                                      {"AIR_KILL", &B::airKill},
                                                      {"GND_KILL", &B::gndKill},
                                                      {"NAVAL_KILL", &B::navalKill},
                                                      {"BUILDING_KILL", &B::buildingKill},
                                                      {"RESCUE", &B::rescue},
                                                      {"DEATH", &B::death},
                                                      {"EJECT", &B::eject},
                                                      {"SCORE", &B::score}};
        return table[i];
    }
    // Has to match the number of rows in the table above; a new credit needs both changed.
    static constexpr int kCredits = 11;
};

TEST_F(BattleHandOverTest, SaveWritesEveryStaticUnderItsKey) {
    // Removes earlier entries, so a value found below was written by this save.
    PlayerPrefs::DeleteAll();
    B::battleResult = 2;
    B::playerCountry = "SOVIET";
    // Values 10 to 20 are all different, so two swapped keys would show.
    for (int i = 0; i < kCredits; ++i)
        *Credits(i).second = 10 + i;
    B::SaveSessionData();
    EXPECT_EQ(PlayerPrefs::GetInt("BattleResult"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerCountry"), "SOVIET");
    for (int i = 0; i < kCredits; ++i)
        EXPECT_EQ(PlayerPrefs::GetInt(Credits(i).first, -1), 10 + i) << Credits(i).first;
}

TEST_F(BattleHandOverTest, ResetClearsTheStaticsAndTheSavedCopy) {
    B::battleResult = 1;
    B::playerCountry = "USA";
    for (int i = 0; i < kCredits; ++i)
        *Credits(i).second = 3;
    B::SaveSessionData();
    B::ResetSesssionData();
    EXPECT_EQ(B::battleResult, 0);
    EXPECT_TRUE(B::playerCountry.empty());
    // The fallback of -1 separates a key saved as 0 from a missing one; "x" does the same for the
    // country.
    EXPECT_EQ(PlayerPrefs::GetInt("BattleResult", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerCountry", "x"), "");
    for (int i = 0; i < kCredits; ++i) {
        EXPECT_EQ(*Credits(i).second, 0) << Credits(i).first;
        EXPECT_EQ(PlayerPrefs::GetInt(Credits(i).first, -1), 0) << Credits(i).first;
    }
}

}  // namespace
}  // namespace sortie
