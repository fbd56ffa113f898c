/*
 * Repeatedly reads the player's team and gives two HUDTargetSearching objects their layer masks,
 * which their next search then uses.
 */
#include "game/interaction/labels/HUDSideSwitcher1.h"

#include "engine/core/Register.h"
#include "game/interaction/labels/HUDTargetSearching.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

void HUDSideSwitcher1::OnEnable() {
    // The first run comes after 5 seconds and then one every 3, so a later change of team is
    // picked up too.
    InvokeRepeating("SlowUpdate", 5.0f, 3.0f);
}

void HUDSideSwitcher1::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void HUDSideSwitcher1::SlowUpdate() {
    playerSide = MainGamePlay::playerTeamId;
    int friendly = 0, enemy = 0;
    if (playerSide == 2) {
        friendly = NVAlayer;
        enemy = USAlayer;
    } else if (playerSide == 1) {
        friendly = USAlayer;
        enemy = NVAlayer;
    } else {
        // With any other team id both searches keep the masks they have.
        return;
    }
    // For a player on team 2, the friendly search gets NVAlayer and the enemy search USAlayer.
    if (friendlyHiLight) friendlyHiLight->layerMask = friendly;
    if (enemyHiLight) enemyHiLight->layerMask = enemy;
}

}  // namespace sortie

using sortie::HUDSideSwitcher1;
SORTIE_REGISTER(HUDSideSwitcher1) {
    c.Field("playerSide", &HUDSideSwitcher1::playerSide);
    c.Field("friendlyHiLight", &HUDSideSwitcher1::friendlyHiLight);
    c.Field("enemyHiLight", &HUDSideSwitcher1::enemyHiLight);
    c.Field("USAlayer", &HUDSideSwitcher1::USAlayer);
    c.Field("NVAlayer", &HUDSideSwitcher1::NVAlayer);
    c.Method("SlowUpdate", &HUDSideSwitcher1::SlowUpdate);
}
