/*
 * Copies the static battle result into the local preferences and can set it back to zero. Saving
 * overwrites every key each time, so the stored set matches the statics at the moment of the call.
 */
#include "game/session/BattleResult.h"

#include "engine/prefs/PreferenceStore.h"

namespace sortie {

void BattleResultHandOver::SaveSessionData() {
    using engine::PlayerPrefs;
    PlayerPrefs::SetInt("BattleResult", battleResult);
    PlayerPrefs::SetString("PlayerCountry", playerCountry);
    // Pairs each key with the current value of its count. A new count needs an entry here to be
    // stored and a place in ResetSessionData to be cleared.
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
    PlayerPrefs::Save();
}

void BattleResultHandOver::ResetSessionData() {
    battleResult = 0;
    playerCountry.clear();
    playerKill = assistKill = friendlyKill = airKill = gndKill = navalKill = buildingKill = rescue = death = eject =
        score = 0;
    // Saving the zeros also overwrites the stored values; clearing only the statics would leave
    // the previous battle's result in the preferences.
    SaveSessionData();
}

}  // namespace sortie
