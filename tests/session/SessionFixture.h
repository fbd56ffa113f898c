/*
 * Shared support for the session tests: a component that logs session messages with their world
 * time, and a fixture that sets up an offline network client. Tests put the Recorder on the object
 * that receives the messages, run frames, and then ask it for counts and times. The fixture resets
 * the static session state when it is built and when it is destroyed.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetworkView.h"
#include "game/session/MainGameBattleTicketManager.h"
#include "game/session/MainGamePlay.h"
#include "tests/support/EngineTest.h"

namespace sortie::sessiontest {

// Records the session's messages with the time they arrived.
class Recorder : public engine::Component {
public:
    struct Entry {
        std::string what;
        double time;
    };
    std::vector<Entry> entries;

    void Note(const std::string& what) { entries.push_back({what, world().time()}); }
    // Gives the time of the first match only; -1.0 means the message never came and sorts before
    // every recorded time.
    double TimeOf(const std::string& what) const {
        for (const Entry& e : entries)
            if (e.what == what) return e.time;
        return -1.0;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries)
            n += e.what == what;
        return n;
    }
    void LoadTerrain() { Note("LoadTerrain"); }
    void TerrainLoadCompleted() { Note("TerrainLoadCompleted"); }
    void LoadMission() { Note("LoadMission"); }
    void MissionLoadCompleted() { Note("MissionLoadCompleted"); }
    void PlayerSpawnCompleted() { Note("PlayerSpawnCompleted"); }
    void SendSystemMessage(std::string text) { Note("chat:" + text); }
    void showText(std::string text) { Note("narrator:" + text); }
};

// A world with the room service in offline mode: the local player is master.
class OfflineSessionTest : public engine::test::EngineTest {
protected:
    OfflineSessionTest() {
        MainGamePlay::ResetSession();
        client = &engine::NetClient::Install(world);
        client->SetOfflineMode(true);
    }
    ~OfflineSessionTest() override { MainGamePlay::ResetSession(); }

    // The room is entered only after a few frames. A failed ASSERT leaves just this helper, so the
    // calling test carries on.
    void EnterRoom() {
        client->CreateRoom("Training");
        Step(3);
        ASSERT_TRUE(client->inRoom());
    }
    // A ticket manager with its scene network view.
    engine::test::EngineTest* self() { return this; }
    // The object is built inactive so that the view has its ID before the ticket manager wakes.
    MainGameBattleTicketManager* MakeTickets(int viewId = 7) {
        engine::GameObject* go = Make("Tickets", nullptr, false);
        go->AddComponent<engine::NetworkView>()->viewID = viewId;
        auto* t = go->AddComponent<MainGameBattleTicketManager>();
        go->SetActive(true);
        return t;
    }
    const engine::NetProperties& RoomProps() const { return client->room()->customProperties(); }
    // A missing or non-integer entry reads as -9999, which keeps it apart from a real 0.
    int RoomInt(const char* key) const { return RoomProps().Get<int>(key).value_or(-9999); }

    engine::NetClient* client = nullptr;
};

}  // namespace sortie::sessiontest
