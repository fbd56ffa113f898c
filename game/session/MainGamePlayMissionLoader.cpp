/*
 * Waits a frame, instantiates the campaign named by the static MainGamePlay::campaign_name under
 * campaignParent, then either sends MissionLoadCompleted upwards or asks the parent MainGamePlay
 * to abort the session.
 */
#include "game/session/MainGamePlayMissionLoader.h"

#include "engine/core/Register.h"
#include "game/session/MainGamePlay.h"
#include "game/session/SessionContent.h"

namespace sortie {

engine::Routine MainGamePlayMissionLoader::LoadMission() {
    co_await engine::NextFrame();
    campaign = SessionContent::CreateUnder(MainGamePlay::campaign_name, campaignParent.get());
    if (!campaign) {
        if (MainGamePlay* m = GetComponentInParent<MainGamePlay>(true))
            m->AbortSession("Cannot load mission: " + MainGamePlay::campaign_name);
        co_return;
    }
    // Done before the message is sent, so its receivers find the campaign already active.
    campaign->SetActive(true);
    SendMessageUpwards("MissionLoadCompleted", {}, engine::SendMessageOptions::RequireReceiver);
}

}  // namespace sortie

using sortie::MainGamePlayMissionLoader;
SORTIE_REGISTER(MainGamePlayMissionLoader) {
    c.Field("campaignParent", &MainGamePlayMissionLoader::campaignParent);
    c.Method("LoadMission", &MainGamePlayMissionLoader::LoadMission);
}
