/*
 * Runs the start of an instant-combat session from activating the gameplay root to the spawned
 * aircraft, using small in-memory content instead of real assets. Loaders and mode controller hand
 * control on by messages: terrain, mission, then player spawn; a Recorder on the same object notes
 * each one. The fixture builds everything inactive and fills the static session choices first, so
 * a test can still spoil one part before it calls SetActive on the root. The failure tests then
 * check that the chain stops and what it reports.
 */
#include <gtest/gtest.h>

#include "game/session/MainGamePlayInstantCombat.h"
#include "game/session/MainGamePlayMissionLoader.h"
#include "game/session/MainGamePlayPlayerSpawn.h"
#include "game/session/MainGamePlayTerrainLoader.h"
#include "game/session/MainGamePlayUtilities.h"
#include "game/session/SessionContent.h"
#include "game/session/SpawnLocation.h"
#include "tests/session/SessionFixture.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

// The gameplay scene in small: manager, instant-combat controller with both loaders, ticket manager, sea level,
// and content for one terrain, one mission with a team-1 spawn location of two spots, and the player object.
class StartUpChainTest : public sessiontest::OfflineSessionTest {
protected:
    StartUpChainTest() {
        GameObject* sea = Make("SeaLevel");
        sea->tag = "SeaLevel";
        // The sea lies at -5 and not at 0, so a height measured from it differs from the world
        // height.
        sea->transform()->SetLocalPosition(Vector3(0, -5, 0));

        terrainAsset = world.CreateAsset("Terrain_Test");
        missionAsset = world.CreateAsset("Mission_Test");
        GameObject* loc = world.CreateAsset("Runway");
        loc->transform()->SetParent(missionAsset->transform());
        auto* spawn = loc->AddComponent<SpawnLocation>();
        // The location must be for team 1, because that is the team the automatic choice gives the
        // lone offline player.
        spawn->team_id = 1;
        for (const Vector3& p : {Vector3(1000, 50, -2000), Vector3(1200, 50, -2000)}) {
            GameObject* spot = world.CreateAsset("Spot");
            spot->transform()->SetParent(loc->transform());
            spot->transform()->SetLocalPosition(p);
            spawn->spawnSpots.emplace_back(spot->transform());
        }
        // Any other name yields null, which is how a test plays missing content.
        SessionContent::source = [this](const std::string& name) -> GameObject* {
            if (name == "Terrain_Test") return terrainAsset;
            if (name == "Mission_Test") return missionAsset;
            return nullptr;
        };
        client->SetPrefabSource([this](const std::string& name) -> GameObject* {
            if (name != "A10A_player_network") return nullptr;
            // The prefab is made on the first request and reused afterwards; it needs a
            // NetworkView because it is spawned as a network object.
            if (!playerAsset) {
                playerAsset = world.CreateAsset(name);
                playerAsset->AddComponent<engine::NetworkView>();
            }
            return playerAsset;
        });

        // The session reads these statics while it starts, so they have to be set before the root
        // is activated.
        MainGamePlay::gameMode = MainGamePlay::GameMode::InstantCombat;
        MainGamePlay::itemCode_player = PlayerUnitLib::A10A;
        MainGamePlay::terrain_name = "Terrain_Test";
        MainGamePlay::campaign_name = "Mission_Test";
        MainGamePlayInstantCombat::autoAssignTeam = true;
        MainGamePlayInstantCombat::addBattleTicket = true;

        // The root stays inactive while components are added and linked; otherwise they would wake
        // with their references still null.
        root = Make("MainGamePlay", nullptr, false);
        manager = root->AddComponent<MainGamePlay>();
        manager->mainGamePlayUtilities = root->AddComponent<MainGamePlayUtilities>();
        loading = Make("Loading", root);
        manager->mainLoadingCanvas = loading;
        GameObject* ic = Make("InstantCombat", root);
        mode = ic->AddComponent<MainGamePlayInstantCombat>();
        mode->playerSpawn = ic->AddComponent<MainGamePlayPlayerSpawn>();
        ic->AddComponent<MainGamePlayTerrainLoader>();
        ic->AddComponent<MainGamePlayMissionLoader>();
        // The Recorder sits beside the loaders because a message goes to the components of one
        // object, so it hears what they hear.
        chain = ic->AddComponent<sessiontest::Recorder>();
        manager->mainGamePlayInstantCombat = mode;
        tickets = MakeTickets();
        tickets->mainGamePlay = manager;
        mode->mainGameBattleTicket = tickets;
    }
    // The source lambda holds this fixture's pointer in a static, so it must be cleared before the
    // fixture is gone.
    ~StartUpChainTest() override { SessionContent::source = nullptr; }

    // Checks before each frame and once more after the last, so a condition met on the final frame
    // still counts; 5.0 seconds allow 100 frames.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.05); ++i) {
            if (done()) return true;
            Step(1, 0.05f);
        }
        return done();
    }

    GameObject* terrainAsset = nullptr;
    GameObject* missionAsset = nullptr;
    GameObject* playerAsset = nullptr;
    GameObject* root = nullptr;
    GameObject* loading = nullptr;
    MainGamePlay* manager = nullptr;
    MainGamePlayInstantCombat* mode = nullptr;
    sessiontest::Recorder* chain = nullptr;
    MainGameBattleTicketManager* tickets = nullptr;
};

TEST_F(StartUpChainTest, TheChainRunsInOrderWithItsDelays) {
    root->SetActive(true);
    EXPECT_TRUE(loading->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return chain->Count("PlayerSpawnCompleted") == 1; }, 5.0)) << log.Dump();
    const char* order[] = {"LoadTerrain", "TerrainLoadCompleted", "LoadMission", "MissionLoadCompleted",
                           "PlayerSpawnCompleted"};
    // The loaders answer a frame later at the earliest; the mode controller passes on at once.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        if (i % 2 == 0)
            EXPECT_LT(chain->TimeOf(order[i]), chain->TimeOf(order[i + 1])) << order[i];
        else
            EXPECT_LE(chain->TimeOf(order[i]), chain->TimeOf(order[i + 1])) << order[i];
    }
    // The tolerance is just over one 0.05 s frame, since the delay can only end on a frame
    // boundary.
    EXPECT_NEAR(chain->TimeOf("PlayerSpawnCompleted") - chain->TimeOf("MissionLoadCompleted"), 1.0, 0.06);

    // The room's rules reached the session, the player got team 1 offline, the tickets started.
    EXPECT_EQ(MainGamePlay::game_mode, 1);
    // ResetSession leaves this field at 0, so the 1 must have come through the room.
    EXPECT_EQ(MainGamePlay::unlimited_fuel, 1);
    EXPECT_EQ(MainGamePlay::allow_friendly_fire, 0);
    EXPECT_EQ(MainGamePlay::playerTeamId, 1);
    EXPECT_EQ(MainGamePlay::GetPlayerTeamID(client->localPlayer()), 1);
    EXPECT_TRUE(tickets->act);
    EXPECT_TRUE(client->room()->isOpen());

    // The aircraft stands on one of the spots, and its creation data is measured from the sea level.
    ASSERT_TRUE(mode->playerNetwork);
    const Vector3 at = mode->playerNetwork->transform()->position();
    EXPECT_TRUE(at == Vector3(1000, 50, -2000) || at == Vector3(1200, 50, -2000)) << engine::test::Show(at);
    // A fixed spot is passed here because the actual one may be either of the two. Its height
    // becomes 50 - (-5) = 55, and the second entry is the team.
    const auto data = MainGamePlayPlayerSpawn::CreationData(Vector3(1000, 50, -2000));
    EXPECT_EQ(data[0].As<Vector3>(), Vector3(1000, 55, -2000));
    EXPECT_EQ(data[1].As<int>(), 1);

    // The loading screen goes 15 s after the spawn.
    Step(14 * 20, 0.05f);
    EXPECT_TRUE(loading->activeSelf());
    // The first 280 frames cover 14 s and these 40 bring it to 16 s, so the two checks lie on
    // either side of the 15 s mark with a second to spare for frame rounding.
    Step(2 * 20, 0.05f);
    EXPECT_FALSE(loading->activeSelf());
}

TEST_F(StartUpChainTest, AMissingTerrainReturnsToTheMenuNamingIt) {
    // The name replaces the constructor's choice before activation; the content source does not
    // know it and returns null.
    MainGamePlay::terrain_name = "Terrain_Nowhere";
    root->SetActive(true);
    RunUntil([&] { return !MainGamePlay::lastAbortReason.empty(); }, 3.0);
    EXPECT_EQ(MainGamePlay::lastAbortReason, "Cannot load terrain: Terrain_Nowhere");
    EXPECT_TRUE(log.Contains("Cannot load terrain: Terrain_Nowhere"));
    // Leaving the room takes some frames after the abort reason is set.
    Step(10);
    EXPECT_FALSE(client->inRoom());  // leaving for the menu
    EXPECT_EQ(chain->Count("TerrainLoadCompleted"), 0);
}

TEST_F(StartUpChainTest, NoFittingSpawnLocationEndsTheSession) {
    MainGamePlay::itemCode_player = PlayerUnitLib::A10A;
    // The mission's only location now takes fighters, which the A-10 does not match. The search
    // has to include inactive objects, as the location belongs to an asset and not to the running
    // scene.
    missionAsset->GetComponentInChildren<SpawnLocation>(true)->spawnItemClass = PlayerUnitLib::FIGHTER;
    root->SetActive(true);
    RunUntil([&] { return !MainGamePlay::lastAbortReason.empty(); }, 5.0);
    EXPECT_EQ(MainGamePlay::lastAbortReason, "Cannot find spawn spot type: AIR |  team id: 1");
    EXPECT_FALSE(mode->playerNetwork);
}

// Content that forgot a loader: the message it should have answered reports that nobody did, and the chain stops.
class MissingLoaderTest : public StartUpChainTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingLoaderTest, IsLoggedAsAnUnansweredMessage) {
    // Held as a std::string so that the comparison below is by text and not by pointer.
    const std::string message = GetParam();
    engine::Object::DestroyImmediate(chain);  // the recorder would answer in the loader's place
    if (message == "LoadTerrain")
        engine::Object::DestroyImmediate(mode->GetComponent<MainGamePlayTerrainLoader>());
    else
        engine::Object::DestroyImmediate(mode->GetComponent<MainGamePlayMissionLoader>());
    root->SetActive(true);
    // Three seconds leave time for the terrain step to finish, which the LoadMission case needs
    // before its message is even sent.
    Step(60, 0.05f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "SendMessage " + message + " has no receiver!"), 1) << log.Dump();
    EXPECT_FALSE(mode->playerNetwork);
}

// The first value breaks the chain at its first message, the second only after the terrain has
// loaded.
INSTANTIATE_TEST_SUITE_P(StartUpChain, MissingLoaderTest, ::testing::Values("LoadTerrain", "LoadMission"));

TEST_F(StartUpChainTest, HeadCountWritesTheTeamsIntoTheOfflineRoom) {
    root->SetActive(true);
    Step(60, 0.05f);
    EXPECT_EQ(RoomInt("TEAM1_COUNT"), 1);
    // RoomInt would give -9999 for an absent key, so 0 shows that the empty team's count is really
    // in the room.
    EXPECT_EQ(RoomInt("TEAM2_COUNT"), 0);
}

}  // namespace
}  // namespace sortie
