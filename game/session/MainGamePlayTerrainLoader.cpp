/*
 * Waits a frame, reads the terrain and campaign names from the joined room, instantiates the
 * terrain under terrainParent, then either sends TerrainLoadCompleted upwards or asks the parent
 * MainGamePlay to abort the session.
 */
#include "game/session/MainGamePlayTerrainLoader.h"

#include "engine/core/Register.h"
#include "engine/net/NetClient.h"
#include "game/session/MainGamePlay.h"
#include "game/session/SessionContent.h"

namespace sortie {

engine::Routine MainGamePlayTerrainLoader::LoadTerrain() {
    co_await engine::NextFrame();
    // Outside a room both names keep their earlier values.
    if (const engine::NetRoom* room = engine::NetClient::Current().room()) {
        const auto& props = room->customProperties();
        // A missing property overwrites the old name with an empty one, so a terrain from an
        // earlier room is not reused.
        terrainName = props.Get<std::string>("TERRAIN_NAME").value_or(std::string());
        campaignName = props.Get<std::string>("CAMPAIGN_NAME").value_or(std::string());
    }
    terrain = SessionContent::CreateUnder(terrainName, terrainParent.get());
    if (!terrain) {
        if (MainGamePlay* m = GetComponentInParent<MainGamePlay>(true))
            m->AbortSession("Cannot load terrain: " + terrainName);
        co_return;
    }
    SendMessageUpwards("TerrainLoadCompleted", {}, engine::SendMessageOptions::RequireReceiver);
}

}  // namespace sortie

using sortie::MainGamePlayTerrainLoader;
SORTIE_REGISTER(MainGamePlayTerrainLoader) {
    c.Field("terrainParent", &MainGamePlayTerrainLoader::terrainParent);
    c.Method("LoadTerrain", &MainGamePlayTerrainLoader::LoadTerrain);
}
