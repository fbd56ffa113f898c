#pragma once

// The battle result handed to the menu's reward screen: statics that outlive the gameplay scene, saved to the
// local preferences under "BattleResult", "PlayerCountry" and the credit names so the menu can read them back.

#include <string>

namespace sortie {

struct BattleResultHandOver {
    static inline int battleResult = 0;  // 0 none, 1 took part, 2 won
    static inline std::string playerCountry;
    static inline int playerKill = 0, assistKill = 0, friendlyKill = 0, airKill = 0, gndKill = 0, navalKill = 0,
                      buildingKill = 0, rescue = 0, death = 0, eject = 0, score = 0;

    static void SaveSessionData();
    static void ResetSessionData();  // result 0, no country, every count 0; then saved
};

}  // namespace sortie
