/*
 * Instantiates a session's terrain and mission in two coroutines that wait a frame, fetch the
 * content by name and place it at local zero under a configured parent. The terrain name comes
 * from the joined room's properties, the mission name from the static MainGamePlay::campaign_name.
 * Success is announced by a message sent upwards; on failure that message is not sent and the
 * MainGamePlay found among the parents is asked to abort the session.
 */
#include "game/session/MainGamePlayLoaders.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

engine::GameObject* SessionContent::Load(const std::string& name) {
    // A source that is set replaces the resources completely: if it returns nullptr there is no
    // second lookup in Resources.
    return source ? source(name) : engine::Resources::Load(name);
}

namespace {

// Instantiates named content under parent at local zero, or nullptr.
engine::GameObject* CreateUnder(engine::World& world, const std::string& name, engine::Transform* parent) {
    // An empty name and a failed lookup both give nullptr, which the two loaders turn into an
    // aborted session.
    if (name.empty()) return nullptr;
    engine::GameObject* original = SessionContent::Load(name);
    if (!original) return nullptr;
    engine::GameObject* made = world.Instantiate(original, parent);
    made->transform()->SetLocalPosition(engine::Vector3::zero());
    return made;
}

// The manager that can send the session back to the menu.
MainGamePlay* Manager(const engine::Component& c) {
    return c.GetComponentInParent<MainGamePlay>(true);
}

}  // namespace

engine::Routine MainGamePlayTerrainLoader::LoadTerrain() {
    co_await engine::NextFrame();
    // Outside a room terrainName keeps the value it already had, and the load goes on with that.
    if (const engine::NetRoom* room = engine::NetClient::Current().room()) {
        const auto& props = room->customProperties();
        // A missing property becomes an empty string, which CreateUnder rejects, so a room without
        // TERRAIN_NAME ends in AbortSession.
        terrainName = props.Get<std::string>("TERRAIN_NAME").value_or(std::string());
        campaignName = props.Get<std::string>("CAMPAIGN_NAME").value_or(std::string());
    }
    terrain = CreateUnder(world(), terrainName, terrainParent.get());
    if (!terrain) {
        if (MainGamePlay* m = Manager(*this)) m->AbortSession("Cannot load terrain: " + terrainName);
        co_return;
    }
    SendMessageUpwards("TerrainLoadCompleted");
}

engine::Routine MainGamePlayMissionLoader::LoadMission() {
    co_await engine::NextFrame();
    campaign = CreateUnder(world(), MainGamePlay::campaign_name, campaignParent.get());
    if (!campaign) {
        if (MainGamePlay* m = Manager(*this)) m->AbortSession("Cannot load mission: " + MainGamePlay::campaign_name);
        co_return;
    }
    // Activated before the message goes up, so its receivers find the campaign already active.
    campaign->SetActive(true);
    SendMessageUpwards("MissionLoadCompleted");
}

}  // namespace sortie

using namespace sortie;
SORTIE_REGISTER(MainGamePlayTerrainLoader) {
    c.Field("terrainParent", &MainGamePlayTerrainLoader::terrainParent);
    c.Method("LoadTerrain", &MainGamePlayTerrainLoader::LoadTerrain);
}
SORTIE_REGISTER(MainGamePlayMissionLoader) {
    c.Field("campaignParent", &MainGamePlayMissionLoader::campaignParent);
    c.Method("LoadMission", &MainGamePlayMissionLoader::LoadMission);
}
SORTIE_REGISTER(SpawnLocation) {
    c.Field("team_id", &SpawnLocation::team_id);
    c.Field("spawnItemType", &SpawnLocation::spawnItemType);
    c.Field("spawnItemClass", &SpawnLocation::spawnItemClass);
    c.Field("spawnSpots", &SpawnLocation::spawnSpots);
    c.Field("spawnSpotNamePrefix", &SpawnLocation::spawnSpotNamePrefix);
    c.Field("locationName", &SpawnLocation::locationName);
    c.Field("locationSymbol", &SpawnLocation::locationSymbol);
    c.Field("hideFromMap", &SpawnLocation::hideFromMap);
    c.Field("owner_condition_bases_id", &SpawnLocation::owner_condition_bases_id);
    c.Field("isAct", &SpawnLocation::isAct);
}
SORTIE_REGISTER(SpawnSpotScript) {
    c.Field("isBusy", &SpawnSpotScript::isBusy);
}
