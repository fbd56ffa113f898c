#pragma once

// The menu's battle reward panel, as far as the gameplay session uses it: the battle hand-over statics and their
// storage in the local preferences. The front-end code completes this class (roll-out, silver award, statistics
// upload) in this file and its .cpp.

#include <string>

#include "engine/core/Component.h"

namespace sortie {

class BattleRewardPanelController : public engine::Component {
public:
    // The battle hand-over: process-wide, written by the gameplay session while a battle runs.
    static inline int battleResult = 0;  // 0 nothing to show, 1 took part, 2 the player's side won
    static inline std::string playerCountry;
    static inline int playerKill = 0, assistKill = 0, friendlyKill = 0, airKill = 0, buildingKill = 0, navalKill = 0,
                      gndKill = 0, death = 0, eject = 0, rescue = 0, score = 0;

    // Writes the hand-over to the local preferences under "BattleResult", "PlayerCountry" and the credit names.
    static void SaveSessionData();
    // Result 0, no country, every count 0; then saved.
    static void ResetSesssionData();
};

}  // namespace sortie
