// An AI unit's station releases on the master; every other client's copy of the unit releases the same hard point
// of the same station, and a twin carries the store. Nobody else can make the copies fire, nor name a hard point
// the station does not have.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "game/ai/units/AIGroupSpawnNET.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/network/FiredWeaponID.h"
#include "game/network/FiredWeaponNET.h"
#include "game/network/NetworkCatalogue.h"
#include "game/network/WeaponDropNET.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/stores/WeaponDrop.h"
#include "game/weapons/stores/WeaponHanger.h"

namespace sortie {
namespace {

namespace N = NetworkCatalogue;
using engine::GameObject;
using engine::NetHarness;
using engine::Vector3;

// An AI unit with one station of four hard points, and its network object with the station's relay.
class StationContent {
public:
    StationContent() {
        // The process id and the test's name go into the folder name, so two runs at once, or two
        // tests of one run, do not write over each other's prefabs. current_test_info() is null
        // outside a running test, so this object has to be made inside one, as the fixture does.
        root_ =
            std::filesystem::temp_directory_path() / ("sortie-station-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_);
        std::ofstream(root_ / "TestStore.json") << R"({"kind": "prefab", "object": {"name": "TestStore", "components": [
            {"type": "Rigidbody", "useGravity": false}, {"type": "FixedJoint"},
            {"type": "FiredWeaponID", "firedNetworkPrefab": {"prefab": "FiredWeapon_network"}}]}})";
        std::ofstream(root_ / "FiredWeapon_network.json")
            << R"({"kind": "prefab", "object": {"name": "FiredWeapon_network", "components": [
            {"type": "NetworkView"}, {"type": "FiredWeaponNET"}]}})";
        // Both lists are built in one pass so that their order agrees: for i = 1 they gain ',
        // {"name": "HP1", ...}' and ', {"ref": "Weapons/Station/HP1"}'. The first entry gets no
        // comma, which keeps the arrays valid JSON. The position in loads is the hard point number
        // the tests use.
        std::string hardPoints, loads;
        for (int i = 0; i < 4; ++i) {
            hardPoints += std::string(i ? ", " : "") + R"({"name": "HP)" + std::to_string(i) +
                          R"(", "components": [{"type": "WeaponHanger", "ordnance_prefab": {"prefab": "TestStore"}}]})";
            loads += std::string(i ? ", " : "") + R"({"ref": "Weapons/Station/HP)" + std::to_string(i) + R"("})";
        }
        // The names nested here must spell the path used by the refs above and by stationPath
        // below: Weapons, then Station, then HP0 to HP3. Renaming one level means changing all
        // three places.
        std::ofstream(root_ / "TestUnit.json") << R"({"kind": "prefab", "object": {"name": "TestUnit", "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
            "children": [{"name": "Weapons", "children": [{"name": "Station", "components": [
                {"type": "WeaponDrop", "isAI": true, "loads": [)" +
                                                      loads + R"(]}], "children": [)" + hardPoints + "]}]}]}}";
        // There are two network views here: one on the root beside AIManagerNET, one on the child
        // that carries the relay. Releases travel through the child's view, while a store's
        // identity is built from the root's.
        std::ofstream(root_ / "TestUnit_AI_network.json")
            << R"({"kind": "prefab", "object": {"name": "TestUnit_AI_network", "components": [
            {"type": "NetworkView"}, {"type": "AIManagerNET", "actorPrefab": {"prefab": "TestUnit"}}],
            "children": [{"name": "StationNET", "components": [{"type": "NetworkView"},
                {"type": "WeaponDropNET", "stationPath": "Weapons/Station"}]}]}})";
    }
    ~StationContent() {
        // With an error_code a failed removal is reported in ec instead of thrown, as an exception
        // must not leave a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& folder() const { return root_; }

private:
    std::filesystem::path root_;
};

// Alpha is the master and flies the unit; Bravo and Charlie run their copies of it.
class AIStationRelay : public ::testing::Test {
protected:
    AIStationRelay()
        : net(content.folder()),
          alpha(net.AddPeer("Alpha")),
          bravo(net.AddPeer("Bravo")),
          charlie(net.AddPeer("Charlie")) {
        MainGamePlay::ResetSession();
        net.Step(5);
        // Alpha makes the room and so becomes its master. The others join only once it is in,
        // since before that there may be no room of that name to join.
        net.With(alpha, [&] { alpha.client->CreateRoom("IC"); });
        EXPECT_TRUE(net.RunUntil([&] { return alpha.client->inRoom(); }));
        for (NetHarness::Peer* p : {&bravo, &charlie})
            net.With(*p, [&] { p->client->JoinRoom("IC"); });
        // The unit is created once all three are in the room, so each client is present when it
        // appears.
        EXPECT_TRUE(net.RunUntil([&] { return alpha.client->room()->playerCount() == 3; }));
        net.With(alpha, [&] {
            alpha.client->InstantiateRoomObject(
                "TestUnit_AI_network", Vector3(0, 1000, 0), engine::Quaternion::identity(), 0,
                AIGroupSpawnNET::CreationData("Blue", 1, "", Vector3(0, 1000, 0), engine::Quaternion::identity(), 100,
                                              0, 1));
        });
        // The actors come 5 s after their network object; each station counts its full load 5 s later.
        EXPECT_TRUE(net.RunUntil(
            [&] { return Station(alpha) != nullptr && Station(bravo) != nullptr && Station(charlie) != nullptr; },
            8.0));
        // The 8 s limit above covers the 5 s until the actors come; these 6 s cover the 5 s until
        // the load is counted. With a shorter wait the tests could start on stations that are not
        // yet full.
        net.RunFor(6.0);
    }
    ~AIStationRelay() override { MainGamePlay::ResetSession(); }

    // Goes through the relay, so it gives null both before the network object exists and before
    // the relay has its station. The constructor polls on that null; Loaded and MasterFires do not
    // check for it and need the wait to have succeeded.
    static WeaponDrop* Station(NetHarness::Peer& p) {
        auto* relay = p.world->FindObjectOfType<WeaponDropNET>();
        return relay != nullptr ? relay->weaponDrop.get() : nullptr;
    }
    // Entry i is hard point i in the order of loads, so {false, true, true, true} means that only
    // HP0 has released.
    static std::vector<bool> Loaded(NetHarness::Peer& p) {
        std::vector<bool> loaded;
        for (const auto& hp : Station(p)->loads)
            loaded.push_back(hp->GetComponent<WeaponHanger>()->loaded);
        return loaded;
    }
    // Counts in one client's world, not over the room: a single release gives 1 on each of the
    // three clients.
    static int Twins(NetHarness::Peer& p) {
        return static_cast<int>(p.world->FindObjectsOfType<FiredWeaponNET>(true).size());
    }
    // The master's station fires once, past its rate.
    void MasterFires() {
        // WeaponAct comes first, then a second for the rate, then the trigger. The last half
        // second lets the release reach the other clients, so a test may read their stations
        // straight after this call.
        net.With(alpha, [&] { Station(alpha)->WeaponAct(); });
        net.RunFor(1.0);
        net.With(alpha, [&] { Station(alpha)->Trigger(); });
        net.RunFor(0.5);
    }

    // Members are built in this order and destroyed in reverse. The folder must come before the
    // harness that is given its path, and it stays on disk until the harness is gone. The peer
    // references point into the harness, so they come after it.
    StationContent content;
    NetHarness net;
    NetHarness::Peer& alpha;
    NetHarness::Peer& bravo;
    NetHarness::Peer& charlie;
};

TEST_F(AIStationRelay, EachStationFindsItsRelayOnTheUnitsNetworkObject) {
    for (NetHarness::Peer* p : {&alpha, &bravo, &charlie}) {
        SCOPED_TRACE(p->name);
        WeaponDrop* station = Station(*p);
        ASSERT_NE(station, nullptr);
        // Station() went from the relay to the station; this checks the link back, from the
        // station to the relay's object.
        EXPECT_EQ(station->weaponDropNET.get(), p->world->FindObjectOfType<WeaponDropNET>()->gameObject());
        EXPECT_EQ(Loaded(*p), std::vector<bool>(4, true));
        EXPECT_EQ(p->LogCount(engine::LogLevel::Error), 0);
    }
}

TEST_F(AIStationRelay, TheMastersReleaseFiresTheSameHardPointOnEveryCopyWithItsTwin) {
    // The copies' own alternation would pick hard point 1 on Bravo, 2 on Charlie.
    net.With(bravo, [&] { Station(bravo)->load_index = 1; });
    net.With(charlie, [&] { Station(charlie)->load_index = 2; });
    MasterFires();
    // Taken from the unit's root view, not the relay's, because the twin's identity checked below
    // begins with that number.
    const int unitView = alpha.world->FindObjectOfType<AIManagerNET>()->GetComponent<engine::NetworkView>()->viewID;
    EXPECT_EQ(Loaded(alpha), (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(alpha.LogCount(engine::LogLevel::Info, "Request AI Fire"), 0) << "the master is not told its own";
    ASSERT_EQ(Twins(alpha), 1);  // made by the master
    for (NetHarness::Peer* p : {&bravo, &charlie}) {
        SCOPED_TRACE(p->name);
        EXPECT_EQ(Loaded(*p), (std::vector<bool>{false, true, true, true}));
        // The logged number is the hard point received, and a count of one shows that the release
        // was not handled twice.
        EXPECT_EQ(p->LogCount(engine::LogLevel::Info, "Request AI Fire: 0"), 1);
        // One twin on each client, binding that client's store of the hard point.
        ASSERT_EQ(Twins(*p), 1);
        auto* twin = p->world->FindObjectOfType<FiredWeaponNET>();
        ASSERT_TRUE(twin->sync_target);
        EXPECT_EQ(twin->sync_target->GetComponent<FiredWeaponID>()->Identity(), twin->myID);
        // The identity is the unit's view ID, an underscore, then the names from the store
        // upwards, stopping below the unit itself. With a view ID of 12 it would read
        // "12_TestStore(Clone)/HP0/Station/Weapons/". The ID read on Alpha must fit on Bravo and
        // Charlie too, which is how a twin finds the matching store on each client.
        EXPECT_EQ(twin->myID, std::to_string(unitView) + "_TestStore(Clone)/HP0/Station/Weapons/");
    }

    MasterFires();  // the master's alternation: the other end
    for (NetHarness::Peer* p : {&alpha, &bravo, &charlie}) {
        SCOPED_TRACE(p->name);
        // HP0 went first and HP3 second, on the copies as well, in spite of the indices they were
        // given at the start.
        EXPECT_EQ(Loaded(*p), (std::vector<bool>{false, true, true, false}));
        EXPECT_EQ(Twins(*p), 2);
    }
}

TEST_F(AIStationRelay, APlayersStationSendsNothing) {
    // Only the master's flag is cleared. The copies still count as AI stations, so their full
    // loads show that the sending side held the release back.
    net.With(alpha, [&] { Station(alpha)->isAI = false; });
    MasterFires();
    EXPECT_EQ(Loaded(alpha), (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(Loaded(bravo), std::vector<bool>(4, true));
    EXPECT_EQ(Loaded(charlie), std::vector<bool>(4, true));
}

TEST_F(AIStationRelay, ForgedReleasesAreDroppedAndFireNothing) {
    // The call is made on from, and to is the client whose log must gain a warning containing why.
    struct Case {
        const char* what;
        NetHarness::Peer* from;
        NetHarness::Peer* to;
        int index;
        const char* why;
    };
    // Hard point 1 exists, so the first case can fail only on its sender. The other two come from
    // the master and can fail only on the number: a station of four takes 0 to 3, so 4 and -1 are
    // the nearest values outside.
    const std::vector<Case> cases = {
        {"a member that is not master", &bravo, &alpha, 1, "only the master sends it"},
        {"a hard point past the station's", &alpha, &bravo, 4, "hard point 4 of a station of 4"},
        {"a negative hard point", &alpha, &bravo, -1, "hard point -1 of a station of 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Logs keep growing over the cases, so the check is for one more warning than before, not
        // for a total.
        const int before = c.to->LogCount(engine::LogLevel::Warning, c.why);
        net.With(*c.from, [&] {
            // Calls the RPC on the relay's view directly, past the station, so the sender's own
            // load must stay full as well.
            auto* view = c.from->world->FindObjectOfType<WeaponDropNET>()->GetComponent<engine::NetworkView>();
            view->RPC(N::RPC_SyncWeaponFireBroadcast, engine::NetTarget::Others, c.index);
        });
        net.RunFor(0.5);
        EXPECT_EQ(c.to->LogCount(engine::LogLevel::Warning, c.why), before + 1);
        for (NetHarness::Peer* p : {&alpha, &bravo, &charlie})
            EXPECT_EQ(Loaded(*p), std::vector<bool>(4, true)) << p->name;
    }
}

}  // namespace
}  // namespace sortie
