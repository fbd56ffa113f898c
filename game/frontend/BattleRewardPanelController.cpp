/*
 * Moves the battle hand-over from process-wide statics into the local preferences. SaveSessionData
 * writes a snapshot of the current values, and ResetSesssionData clears them and saves through it,
 * so the stored copy is overwritten too.
 */
#include "game/frontend/BattleRewardPanelController.h"

#include <utility>

#include "engine/prefs/PreferenceStore.h"

namespace sortie {

void BattleRewardPanelController::SaveSessionData() {
    using engine::PlayerPrefs;
    // The keys are the contract with whoever reads the hand-over; renaming one here leaves the
    // reader with the old entry.
    PlayerPrefs::SetInt("BattleResult", battleResult);
    PlayerPrefs::SetString("PlayerCountry", playerCountry);
    // The credit names of the session's kinds, in the order the menu reads them back.
    const std::pair<const char*, int> counts[] = {{"PLAYER_KILL", playerKill},
                                                  {"FRIENDLY_KILL", friendlyKill},
                                                  {"ASSIST_KILL", assistKill},
                                                  {"AIR_KILL", airKill},
                                                  {"GND_KILL", gndKill},
                                                  {"NAVAL_KILL", navalKill},
                                                  {"BUILDING_KILL", buildingKill},
                                                  {"RESCUE", rescue},
                                                  {"DEATH", death},
                                                  {"EJECT", eject},
                                                  {"SCORE", score}};
    for (const auto& [key, value] : counts)
        PlayerPrefs::SetInt(key, value);
    // Called once after the last key, so the whole set is saved together.
    PlayerPrefs::Save();
}

void BattleRewardPanelController::ResetSesssionData() {
    battleResult = 0;
    playerCountry.clear();
    playerKill = assistKill = friendlyKill = airKill = buildingKill = navalKill = gndKill = death = eject = rescue =
        score = 0;
    // Without this save the preferences would still hold the previous battle.
    SaveSessionData();
}

}  // namespace sortie
