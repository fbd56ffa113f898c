// The gameplay scene as the menu starts it: the real "MainGamePlay" content with the real terrain, mission and
// player network objects, on clients of the in-process room service (each scripted peer its own world) or offline.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/net/NetHarness.h"
#include "engine/ui/Widgets.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/foundation/MessageBox.h"
#include "game/frontend/BattleRewardPanelController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/NaviText.h"
#include "game/interaction/SpawnPanelController.h"
#include "game/session/MainGamePlayInstantCombat.h"
#include "game/session/MainGameSession.h"
#include "game/session/SpawnLocation.h"
#include "tests/session/SessionFixture.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::NetHarness;
using engine::Vector3;
using M = MainGamePlay;
using IC = MainGamePlayInstantCombat;
using B = BattleRewardPanelController;
using T = MainGameBattleTicketManager;

constexpr float kFrame = 0.05f;

std::filesystem::path ContentFolder() {
    if (const char* env = std::getenv("SORTIE_CONTENT"); env && *env) return env;
    return "content";
}

// The process-wide settings a client keeps for itself. Scripted peers share one process, so each peer's copy is
// swapped in for its turns.
class PeerStatics {
public:
    void Save() {
        gameMode_ = M::gameMode;
        controlMode_ = BasicTouchControlManager::currentControlMode;
        ints_.clear();
        for (int* f : Ints())
            ints_.push_back(*f);
        strings_.clear();
        for (std::string* f : Strings())
            strings_.push_back(*f);
        bools_ = {IC::addBattleTicket, IC::autoAssignTeam};
    }
    void Load() const {
        M::gameMode = gameMode_;
        BasicTouchControlManager::currentControlMode = controlMode_;
        const auto ints = Ints();
        for (std::size_t i = 0; i < ints.size() && i < ints_.size(); ++i)
            *ints[i] = ints_[i];
        const auto strings = Strings();
        for (std::size_t i = 0; i < strings.size() && i < strings_.size(); ++i)
            *strings[i] = strings_[i];
        if (bools_.size() == 2) IC::addBattleTicket = bools_[0], IC::autoAssignTeam = bools_[1];
    }

private:
    static std::vector<int*> Ints() {
        std::vector<int*> f = {&M::itemCode_player, &M::playerTeamId,   &M::game_mode,      &M::team1_count,
                               &M::team2_count,     &M::team1_layer,    &M::team2_layer,    &M::team1_layer_id,
                               &M::team2_layer_id,  &IC::unlimitedFuel, &IC::unlimitedAmmo, &IC::start_hour,
                               &IC::start_minute,   &IC::start_second,  &IC::timeScale,     &B::battleResult,
                               &B::playerKill,      &B::assistKill,     &B::friendlyKill,   &B::airKill,
                               &B::gndKill,         &B::navalKill,      &B::buildingKill,   &B::rescue,
                               &B::death,           &B::eject,          &B::score};
        for (int k = M::kFirstRule; k < M::kRoomPropertyCount; ++k)
            f.push_back(M::RuleField(static_cast<M::RoomProperties>(k)));
        return f;
    }
    static std::vector<std::string*> Strings() {
        return {&M::roomTitle, &M::playerCountry, &M::terrain_name,    &M::campaign_name,
                &M::passcode,  &M::displayName,   &M::lastAbortReason, &B::playerCountry};
    }
    M::GameMode gameMode_ = M::GameMode::InstantCombat;
    BasicTouchControlManager::ControlMode controlMode_ = BasicTouchControlManager::ControlMode::NONE;
    std::vector<int> ints_;
    std::vector<std::string> strings_;
    std::vector<bool> bools_;
};

// Notes when the client joined a room.
struct JoinWatch : engine::NetCallbacks {
    engine::World* world = nullptr;
    double joinedAt = -1.0;
    void OnJoinedRoom() override {
        if (joinedAt < 0.0) joinedAt = world->time();
    }
};

// What the start panel writes for multiplayer instant combat, with the player's aircraft.
void WriteInstantCombat(int item) {
    M::ResetSession();
    M::gameMode = M::GameMode::InstantCombat;
    M::terrain_name = "Terrain_Iraq_1990_3";
    M::campaign_name = "Instant_Iraq_1990";
    M::itemCode_player = item;
    M::playerTeamId = PlayerUnitLib::GetPlayerTeamID(item);
    M::playerCountry = PlayerUnitLib::GetPlayerCountry(item);
    IC::addBattleTicket = true;
    IC::autoAssignTeam = true;
    IC::unlimitedFuel = IC::unlimitedAmmo = 1;
    IC::start_hour = 7;
    IC::start_minute = 0;
    IC::timeScale = 0;
}

// One client's gameplay scene and what the test watches in it.
struct Client {
    NetHarness::Peer* peer = nullptr;
    PeerStatics statics;
    JoinWatch join;
    double createdAt = -1.0;
    MainGamePlay* manager = nullptr;
    IC* mode = nullptr;
    T* tickets = nullptr;
    MainGameSession* referee = nullptr;
    sessiontest::Recorder* chain = nullptr;  // on the instant-combat controller: its messages up and down
    sessiontest::Recorder* chat = nullptr;   // on the chat object: kill notices
    GameObject* loading = nullptr;

    engine::World& world() const { return *peer->world; }
    // An object by its path from an active root, itself active or not.
    GameObject* Find(const std::string& path) const {
        const auto slash = path.find('/');
        GameObject* root = world().Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    bool InScene(const char* name) const { return world().activeScene() && world().activeScene()->name() == name; }
    GameObject* player() const { return mode ? mode->playerNetwork.get() : nullptr; }
};

class MainGamePlaySceneTest : public ::testing::Test {
protected:
    MainGamePlaySceneTest() : net(ContentFolder()) {
        M::ResetSession();
        net.onPeerEnter = [this](NetHarness::Peer& p) {
            if (Client* c = Of(p)) c->statics.Load();
        };
        net.onPeerLeave = [this](NetHarness::Peer& p) {
            if (Client* c = Of(p)) c->statics.Save();
        };
    }
    ~MainGamePlaySceneTest() override {
        for (auto& c : clients)
            if (c->peer) c->peer->client->RemoveCallbackTarget(&c->join);
        M::ResetSession();
    }

    Client* Of(NetHarness::Peer& p) {
        for (auto& c : clients)
            if (c->peer == &p) return c.get();
        return nullptr;
    }

    // A client of the room service in the lobby, or offline.
    Client& AddClient(const std::string& name, bool offline = false) {
        auto c = std::make_unique<Client>();
        c->peer = &net.AddPeer(name);
        c->join.world = c->peer->world.get();
        c->peer->client->AddCallbackTarget(&c->join);
        Client& client = *c;
        clients.push_back(std::move(c));
        net.With(*client.peer, [&] {
            M::ResetSession();
            M::displayName = name + "_Pilot";  // the back-end display name the menu hands over
            if (offline) client.peer->client->SetOfflineMode(true);
        });
        if (!offline) {
            EXPECT_TRUE(net.RunUntil([&] { return client.peer->client->isConnected(); }, 2.0, kFrame));
            net.With(*client.peer, [&] { client.peer->client->JoinLobby(); });
            EXPECT_TRUE(net.RunUntil([&] { return client.peer->client->inLobby(); }, 2.0, kFrame));
        }
        return client;
    }

    // Loads the gameplay scene on a client whose choices are written, and finds its parts.
    void Load(Client& c) {
        net.With(*c.peer, [&] {
            ASSERT_TRUE(c.world().LoadScene("MainGamePlay")) << Dump(c);
            c.createdAt = c.world().time();
            c.manager = c.world().FindObjectOfType<MainGamePlay>(true);
            c.mode = c.world().FindObjectOfType<IC>(true);
            c.tickets = c.world().FindObjectOfType<T>(true);
            c.referee = c.world().FindObjectOfType<MainGameSession>(true);
            ASSERT_TRUE(c.manager && c.mode && c.tickets && c.referee);
            c.chain = c.mode->gameObject()->AddComponent<sessiontest::Recorder>();
            c.chat = c.Find("FlightEnvironment/Chat")->AddComponent<sessiontest::Recorder>();
            c.loading = c.manager->mainLoadingCanvas.get();
        });
    }

    bool RunUntil(const std::function<bool()>& done, double seconds) { return net.RunUntil(done, seconds, kFrame); }
    void Run(double seconds) { net.RunFor(seconds, kFrame); }
    bool Spawned(const Client& c) const { return c.chain && c.chain->Count("PlayerSpawnCompleted") > 0; }

    // Runs a client's fresh scene until its aircraft is there.
    void LoadAndSpawn(Client& c) {
        Load(c);
        ASSERT_TRUE(RunUntil([&] { return Spawned(c); }, 10.0)) << Dump(c);
    }

    // Peer B joins A's battle once the lobby shows the room open (it opens with its creator's first spawn).
    void JoinBattleOf(Client& newcomer) {
        ASSERT_TRUE(RunUntil(
            [&] {
                for (const auto& room : newcomer.peer->client->roomList())
                    if (room.open) return true;
                return false;
            },
            5.0));
        LoadAndSpawn(newcomer);
    }

    // The spawn location a client's aircraft had to take: the first that fits its team and aircraft.
    SpawnLocation* FittingLocation(Client& c) {
        SpawnLocation* found = nullptr;
        net.With(*c.peer, [&] { found = c.mode->FindSpawnLocation(M::playerTeamId, M::itemCode_player); });
        return found;
    }
    static bool OnASpotOf(const SpawnLocation& location, const Vector3& at) {
        for (const auto& spot : location.spawnSpots)
            if (spot && engine::test::VectorNear(spot->position(), at, 0.01f)) return true;
        return false;
    }

    // An AI unit of the given side destroyed by the client's own player, credited within the window.
    void KillAIUnit(Client& c, int unitSide, int unitType, const std::string& name) {
        net.With(*c.peer, [&] {
            GameObject* unit = c.world().CreateGameObject(name, nullptr, false);
            auto* marker = unit->AddComponent<UnitMasterSettings>();
            marker->isAI = true;
            marker->unitName = name;
            unit->SetActive(true);
            c.referee->CrashReport(unitSide, c.peer->name, c.peer->client->localActor(), nullptr, M::playerTeamId,
                                   static_cast<float>(c.world().time()), unitType, marker);
        });
    }
    int RoomInt(Client& c, const char* key) {
        const engine::NetRoom* room = c.peer->client->room();
        return room ? room->customProperties().Get<int>(key).value_or(-9999) : -9999;
    }
    static std::string Dump(const Client& c) {
        std::string s;
        for (const auto& r : c.peer->log)
            s += r.text + "\n";
        return s;
    }

    // Declared before the harness: the peers' clients hold the watchers until the harness goes.
    std::vector<std::unique_ptr<Client>> clients;
    NetHarness net;
};

TEST_F(MainGamePlaySceneTest, TheStartUpChainRunsInOrderWithItsDelays) {
    Client& a = AddClient("Alpha");
    net.With(*a.peer, [] {
        WriteInstantCombat(PlayerUnitLib::F16C);
        IC::unlimitedAmmo = 0;  // the room publishes it, and the copy brings it back
    });
    Load(a);
    // Created: loading screen up, both mode controllers down, the team layers recorded.
    EXPECT_TRUE(a.loading->activeSelf());
    EXPECT_FALSE(a.mode->gameObject()->activeSelf());
    EXPECT_FALSE(a.Find("MainGamePlay/MultiplayerCampaign")->activeSelf());
    net.With(*a.peer, [] {
        EXPECT_EQ(M::team1_layer_id, 13);
        EXPECT_EQ(M::team2_layer_id, 15);
    });
    // Started on the next frame: the nickname is the display name, the instant-combat controller runs.
    Run(kFrame);
    EXPECT_EQ(a.peer->client->nickName(), "Alpha_Pilot");
    EXPECT_TRUE(a.mode->gameObject()->activeSelf());
    EXPECT_FALSE(a.Find("MainGamePlay/MultiplayerCampaign")->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return Spawned(a); }, 10.0)) << Dump(a);

    const double joined = a.join.joinedAt;
    ASSERT_GE(joined, a.createdAt);
    EXPECT_GT(joined, a.createdAt);  // the room service answers a frame later at the earliest
    const char* order[] = {"LoadTerrain", "TerrainLoadCompleted", "LoadMission", "MissionLoadCompleted",
                           "PlayerSpawnCompleted"};
    double previous = joined;
    for (const char* step : order) {
        const double at = a.chain->TimeOf(step);
        ASSERT_GE(at, 0.0) << step << "\n" << Dump(a);
        EXPECT_GE(at, previous) << step;
        previous = at;
    }
    // The loaders answer one frame later at the earliest; the spawn waits a second.
    EXPECT_GE(a.chain->TimeOf("TerrainLoadCompleted") - a.chain->TimeOf("LoadTerrain"), kFrame - 1e-6);
    EXPECT_GE(a.chain->TimeOf("MissionLoadCompleted") - a.chain->TimeOf("LoadMission"), kFrame - 1e-6);
    EXPECT_NEAR(a.chain->TimeOf("PlayerSpawnCompleted") - a.chain->TimeOf("MissionLoadCompleted"), 1.0, kFrame + 1e-6);

    // The room's rules reached the session settings.
    net.With(*a.peer, [] {
        EXPECT_EQ(M::terrain_name, "Terrain_Iraq_1990_3");
        EXPECT_EQ(M::campaign_name, "Instant_Iraq_1990");
        EXPECT_EQ(M::game_mode, 1);
        EXPECT_EQ(M::unlimited_ammo, 0);
        EXPECT_EQ(M::unlimited_fuel, 1);
        EXPECT_EQ(M::friendly_label, 1);
        EXPECT_EQ(M::blackdot_label, 0);
        EXPECT_EQ(M::allow_friendly_fire, 0);
        EXPECT_EQ(M::playerTeamId, 1);  // automatic teams: the first player takes team 1
    });

    // The aircraft stands on a spot of the first location that fits team and aircraft.
    SpawnLocation* location = FittingLocation(a);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->team_id, 1);
    ASSERT_NE(a.player(), nullptr);
    EXPECT_EQ(a.player()->name.rfind("F16C_player_network", 0), 0u) << a.player()->name;
    EXPECT_TRUE(OnASpotOf(*location, a.player()->transform()->position()))
        << engine::test::Show(a.player()->transform()->position());
    EXPECT_TRUE(a.tickets->act);
    Run(0.5);
    EXPECT_TRUE(a.peer->client->room()->isOpen());  // closed from its creation to its creator's first spawn

    // The loading screen goes 15 s after the spawn, not before; then the room's label rules show their layers.
    const double spawned = a.chain->TimeOf("PlayerSpawnCompleted");
    EXPECT_FALSE(a.Find("UI/HUDCanvas/FriendlyLabels")->activeSelf());
    RunUntil([&] { return !a.loading->activeSelf(); }, 16.0);
    EXPECT_FALSE(a.loading->activeSelf());
    EXPECT_NEAR(a.world().time() - spawned, 15.0, 2 * kFrame);
    EXPECT_TRUE(a.Find("UI/HUDCanvas/FriendlyLabels")->activeSelf());
    EXPECT_TRUE(a.Find("UI/HUDCanvas/EnemyLabels")->activeSelf());
    EXPECT_FALSE(a.Find("UI/HUDCanvas/BlackDotLabels")->activeSelf());
    EXPECT_FALSE(a.Find("UI/HUDCanvas/RedReticle")->activeSelf());
}

TEST_F(MainGamePlaySceneTest, TheCampaignStartsItsOwnControllerObjectOnly) {
    Client& a = AddClient("Alpha");
    net.With(*a.peer, [] {
        WriteInstantCombat(PlayerUnitLib::F16C);
        M::gameMode = M::GameMode::MultiplayerCampaign;
        M::campaign_name = "Unlimited_Iraq_1990";
    });
    Load(a);
    Run(3.0);
    // The campaign's object (with its loaders) is started; without its controller nothing joins a room yet.
    EXPECT_TRUE(a.Find("MainGamePlay/MultiplayerCampaign")->activeSelf());
    EXPECT_FALSE(a.mode->gameObject()->activeSelf());
    EXPECT_FALSE(a.peer->client->inRoom());
    EXPECT_TRUE(a.loading->activeSelf());
    EXPECT_EQ(a.chain->Count("LoadTerrain"), 0);
}

// Two clients in one battle: team points cost the other team tickets, and the end reaches everybody.
class TwoClientBattleTest : public MainGamePlaySceneTest {
protected:
    void SetUp() override {
        a = &AddClient("Alpha");
        b = &AddClient("Bravo");
        net.With(*a->peer, [] { WriteInstantCombat(PlayerUnitLib::A10A); });
        net.With(*b->peer, [] { WriteInstantCombat(PlayerUnitLib::A10A); });
        LoadAndSpawn(*a);
        JoinBattleOf(*b);
        Run(0.5);
    }
    int TeamOf(Client& c) {
        int team = 0;
        net.With(*c.peer, [&] { team = M::playerTeamId; });
        return team;
    }
    Client* a = nullptr;
    Client* b = nullptr;
};

TEST_F(TwoClientBattleTest, BothPlayInOneRoomOnOppositeTeams) {
    ASSERT_TRUE(b->peer->client->inRoom());
    EXPECT_EQ(b->peer->client->room()->name(), a->peer->client->room()->name());
    EXPECT_EQ(TeamOf(*a), 1);
    EXPECT_EQ(TeamOf(*b), 2);
    // Each client's aircraft is on a spot of its own team's location; the newcomer sees the master's tickets.
    for (Client* c : {a, b}) {
        SpawnLocation* location = FittingLocation(*c);
        ASSERT_NE(location, nullptr) << c->peer->name;
        EXPECT_EQ(location->team_id, TeamOf(*c));
        EXPECT_TRUE(OnASpotOf(*location, c->player()->transform()->position())) << c->peer->name;
        EXPECT_EQ(RoomInt(*c, T::Team1TicketsKey), 100) << c->peer->name;
    }
    EXPECT_TRUE(b->tickets->act);
    EXPECT_FALSE(b->peer->client->isMasterClient());
}

TEST_F(TwoClientBattleTest, OnlyTheMastersSpawnsOpenTheRoom) {
    // The battle's second half: the master has closed the room.
    net.With(*a->peer, [&] { a->peer->client->room()->SetOpen(false); });
    Run(0.5);
    ASSERT_FALSE(b->peer->client->room()->isOpen());
    // Bravo spawns again; the room stays closed.
    net.With(*b->peer, [&] { b->mode->gameObject()->BroadcastMessage("MissionLoadCompleted"); });
    ASSERT_TRUE(RunUntil([&] { return b->chain->Count("PlayerSpawnCompleted") == 2; }, 3.0));
    Run(0.5);
    EXPECT_FALSE(a->peer->client->room()->isOpen());
    // The master's spawn opens it.
    net.With(*a->peer, [&] { a->mode->gameObject()->BroadcastMessage("MissionLoadCompleted"); });
    ASSERT_TRUE(RunUntil([&] { return a->chain->Count("PlayerSpawnCompleted") == 2; }, 3.0));
    Run(0.5);
    EXPECT_TRUE(b->peer->client->room()->isOpen());
}

TEST_F(TwoClientBattleTest, TicketsFallWithTeamPointsUntilTheBattleEnds) {
    // Alpha (team 1, master) destroys a team-2 tank: 3 team points from the kill and 3 from its credit.
    KillAIUnit(*a, 2, PlayerUnitLib::AMOR3, "T72 Platoon");
    Run(0.5);
    for (Client* c : {a, b}) {
        EXPECT_EQ(RoomInt(*c, T::Team2TicketsKey), 94) << c->peer->name;
        EXPECT_EQ(RoomInt(*c, T::Team1ScoreKey), 6) << c->peer->name;
        EXPECT_EQ(RoomInt(*c, T::Team1TicketsKey), 100) << c->peer->name;
    }
    EXPECT_EQ(a->chat->Count("chat:T72 PLATOON destroyed by ALPHA"), 1);
    EXPECT_EQ(a->tickets->enemyTickets, 94.0f);
    EXPECT_EQ(b->tickets->friendlyTickets, 94.0f);
    net.With(*a->peer, [] { EXPECT_EQ(B::gndKill, 1); });
    EXPECT_EQ(a->world().FindObjectOfType<NaviText>()->textToDisplay, "Ground target kill credit +1");

    // The master runs the AI units: a client that is not the master cannot report one, and no tickets move.
    KillAIUnit(*b, 1, PlayerUnitLib::NAVAL, "Frigate");
    Run(0.5);
    EXPECT_EQ(RoomInt(*a, T::Team1TicketsKey), 100);
    EXPECT_EQ(a->peer->LogCount(engine::LogLevel::Warning, "an AI unit is reported by the master"), 1);

    // Alpha's kills empty team 2: team 1 wins on every client, the winner's client records the win.
    for (int i = 0; i < 10 && RoomInt(*a, T::Team2TicketsKey) > 0; ++i) {
        KillAIUnit(*a, 2, PlayerUnitLib::NAVAL, "Frigate " + std::to_string(i));
        Run(0.2);
    }
    EXPECT_EQ(RoomInt(*a, T::Team2TicketsKey), 0);
    ASSERT_TRUE(RunUntil([&] { return a->tickets->announcedWinner >= 0 && b->tickets->announcedWinner >= 0; }, 2.0));
    EXPECT_EQ(a->tickets->announcedWinner, 1);
    EXPECT_EQ(b->tickets->announcedWinner, 1);
    EXPECT_TRUE(a->tickets->winnerPanel->activeSelf());
    EXPECT_FALSE(b->tickets->winnerPanel->activeSelf());
    net.With(*a->peer, [] {
        EXPECT_EQ(B::battleResult, 2);
        EXPECT_EQ(B::playerCountry, "USA");
    });
    net.With(*b->peer, [] { EXPECT_NE(B::battleResult, 2); });
    // Everybody is back in the menu about 3 s later.
    ASSERT_TRUE(RunUntil([&] { return a->InScene("MainUI") && b->InScene("MainUI"); }, 5.0));
    EXPECT_FALSE(a->peer->client->inRoom());
}

TEST_F(TwoClientBattleTest, TheClockEndsTheBattleForTheSideWithMoreTickets) {
    // A short battle: the master's clock runs from the room's timer, which its ticket manager wrote at the start.
    net.With(*a->peer, [&] { a->peer->client->room()->SetCustomProperties({{T::TimerKey, 5.0f}}); });
    Run(0.2);
    // Bravo's side scores once through the master's referee: team 1 falls behind.
    net.With(*a->peer, [&] { a->tickets->AddScore(2, 3); });
    Run(0.2);
    EXPECT_EQ(RoomInt(*b, T::Team1TicketsKey), 97);
    ASSERT_TRUE(RunUntil([&] { return a->tickets->announcedWinner >= 0 && b->tickets->announcedWinner >= 0; }, 20.0));
    EXPECT_EQ(a->tickets->announcedWinner, 2);
    EXPECT_EQ(b->tickets->announcedWinner, 2);
    EXPECT_FALSE(a->tickets->winnerPanel->activeSelf());
    EXPECT_TRUE(b->tickets->winnerPanel->activeSelf());
    net.With(*b->peer, [] {
        EXPECT_EQ(B::battleResult, 2);
        EXPECT_EQ(B::playerCountry, "USA");
    });
    ASSERT_TRUE(RunUntil([&] { return a->InScene("MainUI") && b->InScene("MainUI"); }, 5.0));
}

// One client offline, as the training scenarios run.
class OfflineSceneTest : public MainGamePlaySceneTest {
protected:
    void SetUp() override {
        c = &AddClient("Solo", true);
        net.With(*c->peer, [] {
            WriteInstantCombat(PlayerUnitLib::A10A);
            IC::addBattleTicket = false;
        });
        LoadAndSpawn(*c);
    }
    // Presses a button of the scene as the player would.
    void Press(const char* path) {
        GameObject* go = c->Find(path);
        ASSERT_NE(go, nullptr) << path;
        net.With(*c->peer, [&] { go->GetComponent<engine::Button>()->Press(); });
        Run(kFrame);
    }
    void OpenMenu() {
        net.With(*c->peer, [&] { c->manager->mainMenuCanvas->SetActive(true); });
    }
    // The message box open now, or nullptr.
    MessageBox* Box() { return c->world().FindObjectOfType<MessageBox>(); }
    void MarkPlayerDowned() {
        GameObject* aircraft = c->world().FindWithTag("Player");
        ASSERT_NE(aircraft, nullptr);
        aircraft->name += "_Downed";
    }
    Client* c = nullptr;
};

TEST_F(OfflineSceneTest, SpectateAndRespawnWaitForTheAircraftToBeLost) {
    ASSERT_NE(c->world().FindWithTag("Player"), nullptr) << "the player network object builds the aircraft";
    for (const auto& [button, refusal] :
         {std::pair{"UI/MenuCanvas/SpectateButton", "Cannot SPECTATE if player not ejected or destroyed."},
          std::pair{"UI/MenuCanvas/RespawnButton", "Cannot RESPAWN if player not ejected or destroyed."}}) {
        OpenMenu();
        Press(button);
        MessageBox* box = Box();
        ASSERT_NE(box, nullptr) << button;
        EXPECT_EQ(box->MessageText->text, refusal);
        EXPECT_FALSE(c->manager->mainMenuCanvas->activeSelf());
        net.With(*c->peer, [&] { box->OkButton->Press(); });
        Run(kFrame);
        EXPECT_EQ(Box(), nullptr);
    }
    EXPECT_EQ(c->chain->Count("PlayerSpawnCompleted"), 1);

    // With the aircraft lost: spectate puts up the spectator rig at the origin and the spectator's touch layout.
    MarkPlayerDowned();
    Run(16.0);  // the loading screen of the first spawn is gone by now
    auto* touch = c->world().FindObjectOfType<BasicTouchControlManager>(true);
    ASSERT_NE(touch, nullptr);
    net.With(*c->peer, [&] { touch->SetControlMode(BasicTouchControlManager::ControlMode::AIRCRAFT); });
    EXPECT_TRUE(c->Find("UI/TouchControls/AircraftPanel")->activeSelf());
    OpenMenu();
    Press("UI/MenuCanvas/SpectateButton");
    EXPECT_EQ(Box(), nullptr);
    net.With(*c->peer, [] {
        EXPECT_EQ(BasicTouchControlManager::currentControlMode, BasicTouchControlManager::ControlMode::SPECTATOR);
    });
    EXPECT_FALSE(c->Find("UI/TouchControls/AircraftPanel")->activeSelf());
    EXPECT_TRUE(c->Find("UI/TouchControls/NextPlayer")->activeSelf());
    EXPECT_TRUE(c->Find("UI/TouchControls/PrevPlayer")->activeSelf());
    GameObject* rig = c->world().Find("Spectator_CameraPivot(Clone)");
    if (!rig) rig = c->world().Find("Spectator_CameraPivot");
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(engine::test::VectorNear(rig->transform()->position(), Vector3::zero(), 1e-4f));
    EXPECT_TRUE(c->loading->activeSelf());

    // Respawn: a new aircraft a second later, and the loading screen hides 15 s after it.
    GameObject* first = c->player();
    OpenMenu();
    Press("UI/MenuCanvas/RespawnButton");
    ASSERT_TRUE(RunUntil([&] { return c->chain->Count("PlayerSpawnCompleted") == 2; }, 3.0));
    EXPECT_NE(c->player(), first);
    EXPECT_TRUE(OnASpotOf(*FittingLocation(*c), c->player()->transform()->position()));
    Run(14.0);
    EXPECT_TRUE(c->loading->activeSelf());
    Run(1.5);
    EXPECT_FALSE(c->loading->activeSelf());
}

TEST_F(OfflineSceneTest, QuitAsksAndLeavesForTheMenu) {
    OpenMenu();
    Press("UI/MenuCanvas/QuitButton");
    MessageBox* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->MessageText->text, "Do you want to quit?");
    net.With(*c->peer, [&] { box->NoButton->Press(); });
    Run(0.5);
    EXPECT_TRUE(c->InScene("MainGamePlay"));
    EXPECT_TRUE(c->peer->client->inRoom());

    Press("UI/MenuCanvas/QuitButton");
    box = Box();
    ASSERT_NE(box, nullptr);
    net.With(*c->peer, [&] { box->YesButton->Press(); });
    ASSERT_TRUE(RunUntil([&] { return c->InScene("MainUI"); }, 2.0)) << Dump(*c);
    EXPECT_FALSE(c->peer->client->inRoom());
}

TEST_F(OfflineSceneTest, TheSpawnPanelSpawnsAtTheLocationItShows) {
    SpawnLocation* location = FittingLocation(*c);
    ASSERT_NE(location, nullptr);
    MarkPlayerDowned();
    GameObject* first = c->player();
    GameObject* panel = c->Find("UI/MenuCanvas/SpawnPanel");
    ASSERT_NE(panel, nullptr);
    auto* controller = panel->GetComponent<SpawnPanelController>();
    net.With(*c->peer, [&] {
        c->manager->mainMenuCanvas->SetActive(true);
        panel->SetActive(true);  // instant combat: the panel presses its spawn button as it opens
        EXPECT_EQ(controller->txtDesc->text, SpawnPanelController::kDefaultDescription);
        // Looking at a location shows its name; instant combat spawns at the first location that fits.
        controller->SelectButton_Click(location);
        EXPECT_EQ(controller->txtDesc->text, location->locationName);
    });
    ASSERT_TRUE(RunUntil([&] { return c->chain->Count("PlayerSpawnCompleted") == 2; }, 3.0)) << Dump(*c);
    ASSERT_NE(c->player(), first);
    EXPECT_TRUE(OnASpotOf(*location, c->player()->transform()->position()));
    EXPECT_FALSE(c->manager->mainMenuCanvas->activeSelf());  // the spawn closed the menu
}

TEST_F(MainGamePlaySceneTest, ASecondBattleInTheSameProcessStartsClean) {
    Client& c = AddClient("Alpha");
    // The first battle cannot load its mission and goes back to the menu with the reason.
    net.With(*c.peer, [] {
        WriteInstantCombat(PlayerUnitLib::A10A);
        M::campaign_name = "No_Such_Mission";
        IC::unlimitedFuel = 0;
    });
    Load(c);
    ASSERT_TRUE(RunUntil([&] { return c.InScene("MainUI"); }, 5.0)) << Dump(c);
    std::string firstRoom;
    net.With(*c.peer, [&] {
        EXPECT_EQ(M::lastAbortReason, "Cannot load mission: No_Such_Mission");
        EXPECT_EQ(M::unlimited_fuel, 0);
        M::team1_count = 7;  // what a stale head count would leave
        B::score = 9;        // and a stale battle result
    });

    // The menu resets the session and writes the next one: nothing of the first battle is left.
    net.With(*c.peer, [] { WriteInstantCombat(PlayerUnitLib::A10A); });
    net.With(*c.peer, [] {
        EXPECT_TRUE(M::lastAbortReason.empty());
        EXPECT_EQ(M::team1_count, 0);
        EXPECT_EQ(M::unlimited_fuel, 0);  // rules are copied from the next room
    });
    LoadAndSpawn(c);
    Run(2.5);
    net.With(*c.peer, [] {
        EXPECT_TRUE(M::lastAbortReason.empty());
        EXPECT_EQ(M::unlimited_fuel, 1);
        EXPECT_EQ(M::team1_count, 1);
        EXPECT_EQ(M::playerTeamId, 1);
        EXPECT_EQ(B::score, 0);
    });
    EXPECT_EQ(RoomInt(c, T::Team1TicketsKey), 100);
    EXPECT_EQ(c.peer->client->room()->customProperties().Get<float>(T::TimerKey), 600.0f);
    EXPECT_EQ(c.world().FindObjectsOfType<MainGamePlay>().size(), 1u);
}

}  // namespace
}  // namespace sortie
