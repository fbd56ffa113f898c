#include "game/session/MainGamePlayMultiplayerCampaign.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"

namespace sortie {

void MainGamePlayMultiplayerCampaign::Start() {
    spawnLocation_prefix.clear();
}

void MainGamePlayMultiplayerCampaign::StartGame() {
    // Without the campaign flow no room is listed, created or joined: the battle stays on its loading screen.
    engine::Debug::LogError("MainGamePlayMultiplayerCampaign: the campaign mode cannot start a battle in this build");
}

}  // namespace sortie

using sortie::MainGamePlayMultiplayerCampaign;
SORTIE_REGISTER(MainGamePlayMultiplayerCampaign) {
    c.Field("mainLoadingCanvas", &MainGamePlayMultiplayerCampaign::mainLoadingCanvas);
    c.Field("spawnMissionCanvas", &MainGamePlayMultiplayerCampaign::spawnMissionCanvas);
}
