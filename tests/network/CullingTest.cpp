// A unit's stream reaches near clients at every record and far ones a few times a round; clients listen to the
// cells around their units, and a unit that leaves a cell never deafens its client to a cell another of its units
// is still in.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/units/AIManagerNET.h"
#include "game/network/CullArea.h"
#include "game/network/CullAreaConfig.h"
#include "game/network/InterestGroupSubscriptions.h"
#include "game/network/NetworkCullingHandlerAI.h"
#include "game/network/NetworkCullingHandlerPlayer.h"
#include "game/network/PlayerManagerNET.h"
#include "game/session/MainGamePlay.h"
#include "tests/network/NetworkContent.h"
#include "tests/support/EngineTest.h"

namespace sortie {

// An AI unit's actor takes its side, as the unit's content does.
class CullActorProbe : public engine::Component {
public:
    int side = 0;
    void SetSide(int s) { side = s; }
};

// A stream of its own on an AI unit's movement view: the records each client reads of it.
class MovementCounter : public engine::Component, public engine::NetObservable {
public:
    // Counts up for the life of the object and is never reset, so a test takes the difference
    // between two readings. On the owner's side it stays 0, because only a reading stream adds to
    // it.
    int read = 0;
    // The same code runs on both ends: the writer puts one int into the record, and the reader
    // takes it back out and counts it. The value itself means nothing; both sides only have to
    // serialize the same one int.
    void OnSerializeNetworkView(engine::NetStream& s, const engine::NetMessageInfo&) override {
        int stamp = 1;
        s.Serialize(stamp);
        if (s.isReading()) ++read;
    }
};

}  // namespace sortie

using sortie::CullActorProbe;
// The CullActor prefab below lists this type by name among its components, so it is registered at
// global scope under that name, with SetSide reachable by name as well.
SORTIE_REGISTER(CullActorProbe) {
    c.Method("SetSide", &CullActorProbe::SetSide);
}
using sortie::MovementCounter;
SORTIE_REGISTER(MovementCounter) {}

namespace sortie {
namespace {

using engine::GameObject;
using engine::NetHarness;
using engine::NetStream;
using engine::Vector3;
using Cells = std::vector<std::uint8_t>;

// Group ids by hand: 1 the whole area, 2..5 the 20 km cells, 6..21 the 10 km cells, 22..85 the 5 km cells, each
// level row by row from the south-west corner.
class CullAreaCells : public engine::test::EngineTest {
protected:
    void SetUp() override {
        // The area's size comes from its local scale and its middle from its position: x and z
        // each run from -20000 to 20000 here. The scale's y of 1 sets no ceiling, as the case at
        // 9000 m shows.
        area = Make("CullArea")->AddComponent<CullArea>();
        area->transform()->SetLocalScale({40000, 1, 40000});
    }
    CullArea* area = nullptr;
};

TEST_F(CullAreaCells, APositionLiesInOneCellOfEachLevelAndOutsideInNone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vector3 at;
        Cells cells;
    };
    // The north-west case traced: (-12000, 7000) is 8000 east and 27000 north of the south-west
    // corner. At 20 km that is column 0, row 1, so 2 + 2 = 4; at 10 km column 0, row 2, so 6 + 2 *
    // 4 = 14; at 5 km column 1, row 5, so 22 + 5 * 8 + 1 = 63. The east edge is already outside,
    // and a NaN coordinate has to give no cells although every ordered comparison with it is
    // false.
    const Case cases[] = {
        {"south-west corner", {-19999, 0, -19999}, {1, 2, 6, 22}},
        {"north-east corner, high up", {19999, 9000, 19999}, {1, 5, 21, 85}},
        {"just east and south of the centre", {1, 0, -1}, {1, 3, 12, 50}},
        {"north-west quarter", {-12000, 0, 7000}, {1, 4, 14, 63}},
        {"on the east edge", {20000, 0, 0}, {}},
        {"far south", {0, 0, -30000}, {}},
        {"not a number", {nan, 0, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(area->GetActiveCells(c.at), c.cells) << c.what;
    EXPECT_EQ(area->groupCount(), 85);

    // A floating-origin shift moves the area with the world; the cells go with it.
    area->transform()->SetPosition({-5000, 0, 3000});
    // The test raises the flag by hand after moving the area; the next GetActiveCells call
    // rebuilds the cells and lowers it again.
    area->rebuildRequested = true;
    EXPECT_EQ(area->GetActiveCells({-5000 - 19999, 0, 3000 - 19999}), (Cells{1, 2, 6, 22}));
    EXPECT_FALSE(area->rebuildRequested);

    // No rebuild is requested here: a changed level count has to be noticed by GetActiveCells on
    // its own. With no subdivisions only the whole area is left, as group 1.
    area->numberOfSubdivisions = 0;
    EXPECT_EQ(area->GetActiveCells({-5000, 0, 3000}), (Cells{1}));
    EXPECT_EQ(area->groupCount(), 1);
    // A count above 3 is held at 3. Three levels make 1 + 4 + 16 + 64 = 85 groups; a fourth would
    // add 256 more and no longer fit the std::uint8_t of a cell id.
    area->numberOfSubdivisions = 7;
    EXPECT_EQ(area->subdivisions(), 3);
}

TEST_F(CullAreaCells, TheSceneConfigurationPlacesAndSizesTheArea) {
    // Shrinks the area set up by the fixture, so that the cells checked below can only come from
    // the size the configuration gives it.
    area->transform()->SetLocalScale({1, 1, 1});
    auto* config = Make("Config")->AddComponent<CullAreaConfig>();
    config->cullArea_position = {100, 50, -200};
    config->cullArea_scale = {40000, 1, 40000};
    Step();
    // The test never assigned cullArea: the configuration found the scene's area by itself.
    EXPECT_EQ(config->cullArea.get(), area);
    EXPECT_TRUE(engine::test::VectorNear(area->transform()->position(), {100, 50, -200}, 0));
    EXPECT_EQ(area->GetActiveCells({100 - 19999, 0, -200 - 19999}), (Cells{1, 2, 6, 22}));

    // With a reference, its x and y place the area, on the ground plane.
    GameObject* ref = Make("Reference");
    // Three different coordinates show which one goes where: the reference's x of 7 becomes the
    // area's x, its y of 8 becomes the area's z, and its z of 9 is dropped.
    ref->transform()->SetPosition({7, 8, 9});
    auto* second = Make("Config2")->AddComponent<CullAreaConfig>();
    second->cullArea_position_ref = ref->transform();
    second->cullArea_scale = {20000, 1, 20000};
    Step();
    EXPECT_TRUE(engine::test::VectorNear(area->transform()->position(), {7, 0, 8}, 0));
}

TEST(CullingHandlerCells, OnlyTheDeepestCellAndTheLengthCountAsAChange) {
    struct Case {
        const char* what;
        Cells previous, active;
        bool changed;
    };
    // With 3 subdivisions the deepest cell sits at index 3, and it alone is compared once the
    // lengths match. That is enough for real positions, since a 5 km cell lies in just one cell of
    // each coarser level; the third case, with 22 under 3 and 7, could not come from a real
    // position. An empty previous list differs in length, so a first check counts as a change.
    const Case cases[] = {
        {"same cells", {1, 2, 6, 22}, {1, 2, 6, 22}, false},
        {"another deepest cell", {1, 2, 6, 22}, {1, 2, 6, 23}, true},
        {"only a coarser cell differs", {1, 2, 6, 22}, {1, 3, 7, 22}, false},
        {"first check", {}, {1, 2, 6, 22}, true},
        {"left the area", {1, 2, 6, 22}, {1, 1, 1, 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetworkCullingHandler::CellsDiffer(c.previous, c.active, 3), c.changed) << c.what;
}

// A handler that follows a plain object, as the player's follows its aircraft and the AI's its actor.
class FollowingHandler : public NetworkCullingHandler {
public:
    engine::Ref<GameObject> followed;

protected:
    // Returns false while nothing is followed and leaves position untouched, so the result has to
    // be checked before the position is used.
    bool UnitPosition(Vector3& position) const override {
        if (!followed) return false;
        position = followed->transform()->position();
        return true;
    }
    // There is no manager beside this handler to take: the test sets followed directly.
    void TakeManager() override {}
};

}  // namespace
}  // namespace sortie

using sortie::FollowingHandler;
SORTIE_REGISTER(FollowingHandler) {
    c.Method("SlowUpdate", &sortie::NetworkCullingHandler::SlowUpdate);
}

namespace sortie {
namespace {

// One handler on its own view, without a room: the owner's part of the work.
class CullingHandlerAlone : public engine::test::EngineTest {
protected:
    void SetUp() override {
        area = Make("CullArea")->AddComponent<CullArea>();
        area->transform()->SetLocalScale({40000, 1, 40000});
        // The unit is made inactive so that its view, its handler and the followed object are all
        // in place before Place() activates it for the first time.
        unit = Make("Unit", nullptr, false);
        view = unit->AddComponent<engine::NetworkView>();
        handler = unit->AddComponent<FollowingHandler>();
        aircraft = Make("Aircraft");
        handler->followed = aircraft;
    }
    void Place(const Vector3& at) {
        unit->transform()->SetPosition(at);
        // The handler takes its cells from the aircraft, not from the unit that carries it. Both
        // move here; a test that moves only the aircraft afterwards shows which of the two counts.
        aircraft->transform()->SetPosition(at);
        if (!unit->activeSelf()) unit->SetActive(true);
        Step(7);  // past a check
    }
    // Plays the owner's side of the given number of records and notes the view's group after each.
    // The handler's whole effect is that change of group, so the stream it was handed must stay
    // empty.
    std::vector<int> Groups(int records) {
        std::vector<int> out;
        for (int i = 0; i < records; ++i) {
            NetStream s(true);
            handler->OnSerializeNetworkView(s, {});
            EXPECT_EQ(s.count(), 0u) << "the handler writes no values";
            out.push_back(view->group);
        }
        return out;
    }
    CullArea* area = nullptr;
    GameObject *unit = nullptr, *aircraft = nullptr;
    engine::NetworkView* view = nullptr;
    FollowingHandler* handler = nullptr;
};

TEST_F(CullingHandlerAlone, RecordsVisitTheLevelsInTheAreasOrder) {
    Place({1, 0, -1});  // cells 1, 3, 12, 50
    ASSERT_TRUE(handler->acting());
    EXPECT_EQ(handler->activeCells, (Cells{1, 3, 12, 50}));
    // A round is 8 records: the 5 km cell gets 4, the 10 km cell 2, the 20 km cell and the whole
    // area 1 each, and the ninth record starts the next round. A client that shares only group 1
    // with the unit therefore reads 1 record in 8, and one that shares the 10 km cell but not the
    // 5 km cell reads 2 + 1 + 1 = 4 in 8.
    EXPECT_EQ(Groups(9), (std::vector<int>{50, 12, 50, 3, 50, 12, 50, 1, 50}));
    EXPECT_EQ(handler->subscribed(), (InterestGroupSubscriptions::Holding{1, 3, 12, 50}));
}

TEST_F(CullingHandlerAlone, AUnitThatLeavesTheAreaKeepsTheWholeAreasGroupOnEveryLevel) {
    Place({1, 0, -1});
    aircraft->transform()->SetPosition({0, 0, 25000});
    Step(7);
    // The area itself gives no cells for a position outside it. The handler fills all four levels
    // with group 1 instead, so the round of records keeps its length and each record still goes to
    // a group that clients in the area listen to.
    EXPECT_EQ(handler->activeCells, (Cells{1, 1, 1, 1}));
    const std::vector<int> groups = Groups(8);
    EXPECT_TRUE(std::all_of(groups.begin(), groups.end(), [](int g) { return g == 1; }));
    EXPECT_EQ(handler->subscribed(), (InterestGroupSubscriptions::Holding{1}));
}

TEST_F(CullingHandlerAlone, AParkedUnitSubscribesAtItsFirstCheckAndLetsGoWhenItGoes) {
    // The handler's previous cells are empty at its first check, which counts as a change, so the
    // unit needs no movement to get its subscriptions.
    Place({-19999, 0, -19999});
    EXPECT_EQ(handler->subscribed(), (InterestGroupSubscriptions::Holding{1, 2, 6, 22}))
        << "it never moved, yet its client listens to its cells";
    world.Destroy(unit);
    Step();
    EXPECT_EQ(InterestGroupSubscriptions::Of(world).holders(22), 0) << "a unit that goes lets go of its cells";
}

TEST(InterestGroupCounting, AGroupIsLeftOnlyWhenItsLastHolderLetsItGo) {
    engine::World world;
    InterestGroupSubscriptions& subs = InterestGroupSubscriptions::Of(world);
    InterestGroupSubscriptions::Holding aircraft, unit;
    subs.Hold(aircraft, {1, 2, 6, 22});
    subs.Hold(unit, {1, 2, 6, 22});
    // Hold replaces what the holding had before. The unit lets go of 2, 6 and 22, which fall from
    // 2 holders to 1; it keeps group 1, which stays at 2; and it adds 5, 21 and 85 with 1 holder
    // each.
    subs.Hold(unit, {1, 5, 21, 85});  // the unit flies off to the far corner
    EXPECT_EQ(subs.holders(22), 1);
    EXPECT_EQ(subs.holders(6), 1);
    EXPECT_EQ(subs.holders(1), 2);
    EXPECT_EQ(subs.holders(85), 1);
    // The aircraft was the last holder of 22, so that count reaches 0, while the unit still keeps
    // group 1 at 1.
    subs.Release(aircraft);
    EXPECT_EQ(subs.holders(22), 0);
    EXPECT_EQ(subs.holders(1), 1);
    subs.Release(unit);
    EXPECT_EQ(subs.holders(1), 0);
}

// ---------------------------------------------------------------- between clients

class CullContent {
public:
    // The process id and the test's name keep the folders of parallel runs apart. The name comes
    // from the running test, so the object can only be made while a test runs. Two of them in one
    // test would share a folder, so the first must be gone before the second is made, as
    // HearSpreadUnits does by keeping its own as a local.
    CullContent() {
        root_ =
            std::filesystem::temp_directory_path() / ("sortie-cull-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_);
        // The body is kinematic and without gravity, so an aircraft stays at its spot until a test
        // moves it. The temporary stream closes at the end of the statement, which leaves the file
        // complete before anything loads it.
        std::ofstream(root_ / "CullJet.json") << R"({"kind": "prefab", "object": {"name": "CullJet", "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}})";
        // The root's view carries the stream that the culling handler moves between groups. The
        // child's view, which does not synchronize, is the manager's networkView2 for calls, so a
        // change of group on the first leaves the calls alone.
        std::ofstream(root_ / "CullJet_player_network.json") << R"({"kind": "prefab", "object": {
          "name": "CullJet_player_network", "components": [
            {"type": "NetworkView"},
            {"type": "PlayerManagerNET", "aircraftPrefab": "CullJet",
             "networkView2": {"ref": "Calls", "component": "NetworkView"}},
            {"type": "NetworkCullingHandlerPlayer"}],
          "children": [{"name": "Calls", "components": [{"type": "NetworkView", "synchronize": false}]}]}})";
        std::ofstream(root_ / "CullActor.json") << R"({"kind": "prefab", "object": {"name": "CullActor",
          "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "CullActorProbe"}]}})";
        // The unit's calls go on its own view; its movement streams on a view of its own, which the handler moves
        // between cells.
        std::ofstream(root_ / "CullAI_network.json") << R"({"kind": "prefab", "object": {"name": "CullAI_network",
          "components": [{"type": "NetworkView", "synchronize": false},
            {"type": "AIManagerNET", "actorPrefab": {"prefab": "CullActor"}},
            {"type": "NetworkCullingHandlerAI", "pView": {"ref": "Movement", "component": "NetworkView"}}],
          "children": [{"name": "Movement", "components": [
            {"type": "NetworkView"}, {"type": "MovementCounter"}]}]}})";
    }
    ~CullContent() {
        // The overload with an error code does not throw when a file cannot be removed, which
        // matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& folder() const { return root_; }

private:
    std::filesystem::path root_;
};

// Records a peer has read of another's aircraft, by the owner's actor.
int RecordsOf(NetHarness::Peer& p, int ownerActor) {
    // The peer's own aircraft is skipped, as only remote managers count. The result is a running
    // total, and 0 while no copy exists yet, so callers subtract an earlier reading.
    for (PlayerManagerNET* m : p.world->FindObjectsOfType<PlayerManagerNET>())
        if (m->isRemote() && m->GetComponent<engine::NetworkView>()->ownerActor() == ownerActor)
            return m->smoothing.records();
    return 0;
}

// Runs real clients against each other in one room. The session state is static and outlives a
// test, so it is reset both before and after each one.
class Culling : public ::testing::Test {
protected:
    Culling() : net(content.folder()) { MainGamePlay::ResetSession(); }
    ~Culling() override { MainGamePlay::ResetSession(); }

    // A peer in the room, with the scene's sea level and culling area (40 km, levels as given).
    NetHarness::Peer& AddInRoom(const std::string& name, int subdivisions) {
        // Scene objects are made before the peer enters the room, so the area is there when units
        // spawn. The first peer creates the room and later ones join it, so peers must be added
        // one after another; each call returns only once its peer is in.
        NetHarness::Peer& p = net.AddPeer(name);
        net.With(p, [&] {
            GameObject* sea = p.world->CreateGameObject("SeaLevel");
            sea->tag = "SeaLevel";
            GameObject* cull = p.world->CreateGameObject("CullArea");
            cull->AddComponent<CullArea>()->numberOfSubdivisions = subdivisions;
            auto* config = cull->AddComponent<CullAreaConfig>();
            config->cullArea_scale = {40000, 1, 40000};
        });
        EXPECT_TRUE(net.RunUntil([&] { return p.client->state() == engine::NetClient::State::Connected; }));
        if (net.peerCount() == 1) {
            p.client->CreateRoom("R");
        } else {
            p.client->JoinRoom("R");
        }
        EXPECT_TRUE(net.RunUntil([&] { return p.client->inRoom(); }));
        return p;
    }
    PlayerManagerNET* Spawn(NetHarness::Peer& p, const Vector3& at) {
        PlayerManagerNET* made = nullptr;
        net.With(p, [&] {
            // The spot is passed twice, as the object's pose and as the first item of its
            // instantiation data.
            GameObject* go =
                p.client->Instantiate("CullJet_player_network", at, engine::Quaternion::identity(), 0, {at, 1});
            made = go->GetComponent<PlayerManagerNET>();
        });
        return made;
    }
    static void MoveAircraft(NetHarness& net, NetHarness::Peer& p, PlayerManagerNET* m, const Vector3& to) {
        // Moves the aircraft's body and not the network object, because the culling handler
        // follows the aircraft.
        net.With(p, [&] { m->aircraft->GetComponent<engine::Rigidbody>()->SetPosition(to); });
    }

    // Declared before the harness, which takes its folder: members are built in this order and
    // destroyed in reverse, so the files outlast the clients that load them.
    CullContent content;
    NetHarness net;
};

struct Heard {
    long total = 0;
    // Starts at the largest int so that the first pair measured replaces it.
    int fewest = std::numeric_limits<int>::max();  // of any one unit on any one client
};

// 32 clients, each flying one unit held at a spot spread over the area, count the records they read in 10 s.
Heard HearSpreadUnits(int subdivisions) {
    // Called from a plain TEST without a fixture, so the function resets the session itself, here
    // and before it returns.
    MainGamePlay::ResetSession();
    CullContent content;
    NetHarness net(content.folder());
    // The fixed seed gives both runs the same 32 spots, so their totals differ only through the
    // number of levels. The spread stops 500 m short of the area's edges, which keeps every unit
    // inside.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-19500.0f, 19500.0f);
    std::vector<NetHarness::Peer*> peers;
    for (int i = 0; i < 32; ++i) {
        NetHarness::Peer& p = net.AddPeer("P" + std::to_string(i));
        net.With(p, [&] {
            GameObject* sea = p.world->CreateGameObject("SeaLevel");
            sea->tag = "SeaLevel";
            GameObject* cull = p.world->CreateGameObject("CullArea");
            cull->AddComponent<CullArea>()->numberOfSubdivisions = subdivisions;
            cull->AddComponent<CullAreaConfig>()->cullArea_scale = {40000, 1, 40000};
        });
        peers.push_back(&p);
    }
    EXPECT_TRUE(net.RunUntil([&] {
        return std::all_of(peers.begin(), peers.end(),
                           [](auto* p) { return p->client->state() == engine::NetClient::State::Connected; });
    }));
    peers[0]->client->CreateRoom("R");
    // The room has to exist before the other 31 clients can join it.
    EXPECT_TRUE(net.RunUntil([&] { return peers[0]->client->inRoom(); }));
    for (std::size_t i = 1; i < peers.size(); ++i)
        peers[i]->client->JoinRoom("R");
    EXPECT_TRUE(net.RunUntil(
        [&] { return std::all_of(peers.begin(), peers.end(), [](auto* p) { return p->client->inRoom(); }); }));
    for (NetHarness::Peer* p : peers) {
        const Vector3 at(spread(random), 3000, spread(random));
        net.With(*p, [&] {
            p->client->Instantiate("CullJet_player_network", at, engine::Quaternion::identity(), 0, {at, 1});
        });
    }
    const float frame = 1.0f / 30.0f;
    // Lets the copies appear and the subscriptions settle, so that the counted 10 s hold only
    // steady streaming.
    net.RunFor(3.0, frame);
    // Row i, column j: the records client i had read of client j's unit when the count began.
    std::vector<std::vector<int>> before(peers.size(), std::vector<int>(peers.size()));
    for (std::size_t i = 0; i < peers.size(); ++i)
        for (std::size_t j = 0; j < peers.size(); ++j)
            before[i][j] = RecordsOf(*peers[i], peers[j]->client->localActor());
    net.RunFor(10.0, frame);
    Heard heard;
    for (std::size_t i = 0; i < peers.size(); ++i)
        for (std::size_t j = 0; j < peers.size(); ++j) {
            // A client reads no records of its own unit, which would pull the fewest down to 0.
            // That leaves 32 * 31 = 992 pairs.
            if (i == j) continue;
            const int n = RecordsOf(*peers[i], peers[j]->client->localActor()) - before[i][j];
            heard.total += n;
            heard.fewest = std::min(heard.fewest, n);
        }
    MainGamePlay::ResetSession();
    return heard;
}

TEST(CullingSpreadUnits, ThirtyTwoUnitsSpreadOverTheAreaCostAQuarterOfTheRecordsOrLessAndEachIsHeardEveryTwoSeconds) {
    const Heard all = HearSpreadUnits(0);
    const Heard culled = HearSpreadUnits(3);
    // Without levels every client reads every unit at 5 records a second.
    EXPECT_GT(all.fewest, 45);
    // At 5 records a second a pair without culling reads about 50 records in 10 s. A far pair gets
    // 1 in 8 of them, about 6, which is why the lower limit below is 5.
    EXPECT_GE(all.total, 4 * culled.total) << "culled: " << culled.total << " of " << all.total;
    EXPECT_GE(culled.fewest, 5) << "a far unit is still heard once a round of 8 records";
    std::cout << "records read in 10 s: " << all.total << " without culling, " << culled.total << " culled\n";
}

TEST_F(Culling, WithoutSubdivisionsEveryUnitStreamsToTheWholeAreaAndSubscriptionsNeverChange) {
    NetHarness::Peer& a = AddInRoom("Alpha", 0);
    NetHarness::Peer& b = AddInRoom("Bravo", 0);
    PlayerManagerNET* alpha = Spawn(a, {-15000, 3000, -15000});
    Spawn(b, {15000, 3000, 15000});
    net.RunFor(2.0);
    const int requests = InterestGroupSubscriptions::Of(*a.world).requests();
    // One request, for group 1, is all the client ever sends: the 30 km flight that follows leaves
    // its only cell the same.
    EXPECT_EQ(requests, 1);
    MoveAircraft(net, a, alpha, {15000, 3000, -15000});
    net.RunFor(2.0);
    EXPECT_EQ(InterestGroupSubscriptions::Of(*a.world).requests(), requests);
    EXPECT_EQ(alpha->GetComponent<engine::NetworkView>()->group, 1);
    EXPECT_TRUE(a.client->InGroup(1));
    const int heard = RecordsOf(b, a.client->localActor());
    net.RunFor(2.0);
    // Two seconds at 5 records a second give about 10; the limit of 9 leaves room for one that
    // falls outside the window.
    EXPECT_GE(RecordsOf(b, a.client->localActor()) - heard, 9) << "every record, however far";
}

TEST_F(Culling, TheStreamViewMovesBetweenCellsWhileTheCallViewStaysWithEveryone) {
    NetHarness::Peer& a = AddInRoom("Alpha", 3);
    NetHarness::Peer& b = AddInRoom("Bravo", 3);
    PlayerManagerNET* alpha = Spawn(a, {1, 3000, -1});
    // The view's group stays 0 until the handler has set it for the first time. Without this wait
    // the set below would also pick up that 0.
    ASSERT_TRUE(net.RunUntil([&] { return alpha->GetComponent<engine::NetworkView>()->group != 0; }));
    std::set<int> groups;
    // The steps must span at least a full round of 8 records, since groups 3 and 1 each come up
    // once in it.
    for (int i = 0; i < 120; ++i) {
        net.Step();
        groups.insert(alpha->GetComponent<engine::NetworkView>()->group);
    }
    EXPECT_EQ(groups, (std::set<int>{1, 3, 12, 50}));
    EXPECT_EQ(alpha->RemoteCallView()->group, 0) << "relays reach every client";
    // Bravo's copy of Alpha's object leaves the culling to Alpha.
    for (auto* h : b.world->FindObjectsOfType<NetworkCullingHandlerPlayer>())
        if (!h->GetComponent<engine::NetworkView>()->isMine()) {
            // If the copy's handler acted too, Bravo would subscribe to the cells around Alpha's
            // aircraft and hear it at the full rate wherever it flew.
            EXPECT_FALSE(h->acting());
            EXPECT_TRUE(h->subscribed().empty());
        }
}

// The master flies in one cell and runs an AI unit that starts there too; Bravo flies in the same cell. The unit
// flies off: the master still hears Bravo at every record.
TEST_F(Culling, AnAIUnitLeavingACellKeepsItsMastersOwnCells) {
    NetHarness::Peer& a = AddInRoom("Alpha", 3);
    NetHarness::Peer& b = AddInRoom("Bravo", 3);
    const Vector3 here(-19000, 3000, -19000);  // cells 1, 2, 6, 22
    Spawn(a, here);
    // 300 m away is still inside the same 5 km cell, which runs from -20000 to -15000 on both
    // axes.
    Spawn(b, here + Vector3(300, 0, 300));
    NetworkCullingHandlerAI* unit = nullptr;
    net.With(a, [&] {
        GameObject* go =
            a.client->InstantiateRoomObject("CullAI_network", here, engine::Quaternion::identity(), 0,
                                            {"T1", 1.0f, "", here, engine::Quaternion::identity(), 100.0f, 0, 1});
        unit = go->GetComponent<NetworkCullingHandlerAI>();
    });
    // The unit's cells follow its actor, so nothing about them can be checked until the actor
    // exists.
    ASSERT_TRUE(net.RunUntil([&] { return unit->aiManNET && unit->aiManNET->actor; }, 8.0));
    net.RunFor(1.0);
    ASSERT_EQ(unit->activeCells, (Cells{1, 2, 6, 22}));
    EXPECT_EQ(InterestGroupSubscriptions::Of(*a.world).holders(22), 2) << "the master's aircraft and its unit";
    EXPECT_EQ(unit->GetComponent<engine::NetworkView>()->group, 0) << "the unit's calls reach every client";
    EXPECT_NE(unit->pView->group, 0);
    // There is a single AI unit in the room, so the only counter in Bravo's world is the one on
    // its copy.
    MovementCounter* movementOnBravo = b.world->FindObjectOfType<MovementCounter>();
    ASSERT_NE(movementOnBravo, nullptr);
    const int nearBefore = movementOnBravo->read;
    net.RunFor(4.0);
    // Four seconds at 5 records a second give about 20.
    EXPECT_GE(movementOnBravo->read - nearBefore, 18) << "Bravo, in the unit's cell, hears every record";

    net.With(a, [&] { unit->aiManNET->actor->GetComponent<engine::Rigidbody>()->SetPosition({19000, 3000, 19000}); });
    net.RunFor(1.0);
    EXPECT_EQ(unit->activeCells, (Cells{1, 5, 21, 85}));
    // The client's groups are the union of what its two units hold: 1, 2, 6 and 22 for the
    // aircraft that stayed, and 1, 5, 21 and 85 for the unit that left. Leaving 2, 6 or 22 along
    // with the unit would cost the master most of Bravo's records.
    for (int cell : {1, 2, 6, 22, 5, 21, 85})
        EXPECT_TRUE(a.client->InGroup(cell)) << cell;
    const int heard = RecordsOf(a, b.client->localActor());
    const int farBefore = movementOnBravo->read;
    net.RunFor(4.0);
    EXPECT_GE(RecordsOf(a, b.client->localActor()) - heard, 18) << "Bravo, in the master's own cell, at 5 a second";
    // Bravo now shares only group 1 with the unit, so of about 20 records in 4 s it reads 1 in 8,
    // or 2.5; hence the limits of 2 and 4.
    EXPECT_LE(movementOnBravo->read - farBefore, 4) << "the unit, far now, one record a round";
    EXPECT_GE(movementOnBravo->read - farBefore, 2);

    // The overlay it would draw names the view's group and the cells.
    const auto lines = unit->OverlayLines();
    // The double spaces are part of the text, as the whole line is compared.
    EXPECT_EQ(lines[1], "Inside cells: 1 |  5 |  21 |  85 | ");
    EXPECT_EQ(lines[2], "Subscribed cells: 1 |  5 |  21 |  85 | ");
    EXPECT_EQ(b.LogCount(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace sortie

namespace sortie {
namespace {

// The game's content: the battle scene's area over the Iraq terrain, and every player network object's views.
class CullingContent : public engine::test::EngineTest {
protected:
    // The content has to be installed in the world before a test loads a scene or a prefab from
    // it.
    void SetUp() override { engine::ContentLibrary::Install(world, networktest::ContentFolder()); }
};

TEST_F(CullingContent, TheBattleSceneSplitsTheFortyKilometreTerrainThreeTimes) {
    MainGamePlay::ResetSession();
    ASSERT_TRUE(world.LoadScene("MainGamePlay")) << log.Dump();
    // The scene's objects get a frame to set themselves up before the area is looked at.
    Step();
    CullArea* area = world.FindObjectOfType<CullArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->subdivisions(), 3);
    EXPECT_EQ(area->groupCount(), 85);
    // The southern runway's centre (0, -6000) and the northern airfield's (4000, 12000), by hand.
    EXPECT_EQ(area->GetActiveCells({0, 30, -6000}), (Cells{1, 3, 12, 42}));
    // (4000, 12000) is 24000 east and 32000 north of the corner. At 20 km that is column 1, row 1,
    // so 5; at 10 km column 2, row 3, so 6 + 12 + 2 = 20; at 5 km column 4, row 6, so 22 + 48 + 4
    // = 74.
    EXPECT_EQ(area->GetActiveCells({4000, 415, 12000}), (Cells{1, 5, 20, 74}));
    EXPECT_TRUE(area->GetActiveCells({0, 0, 20001}).empty());
    MainGamePlay::ResetSession();
}

TEST_F(CullingContent, PlayerNetworkObjectsStreamOnOneViewAndRelayOnAnother) {
    for (const char* item : {"A10A", "F15C", "F16C", "F18C", "KC135", "MIG23MLD", "MIG25PD", "MIG29A", "SU25K"}) {
        SCOPED_TRACE(item);
        // The loaded object is checked as it is, without a room or a spawn, so this covers the
        // content's wiring and not what happens at run time.
        GameObject* object = engine::Resources::Load(std::string(item) + "_player_network");
        ASSERT_NE(object, nullptr);
        auto* manager = object->GetComponent<PlayerManagerNET>();
        auto* stream = object->GetComponent<engine::NetworkView>();
        ASSERT_TRUE(manager && stream);
        std::vector<std::string> observed;
        for (engine::Component* c : stream->ObservedComponents())
            observed.push_back(c->type().name);
        EXPECT_EQ(observed, (std::vector<std::string>{"PlayerManagerNET", "AnimatorSync", "TransformRotationSync",
                                                      "NetworkCullingHandlerPlayer"}))
            << "the culling handler last, so it moves the group after the others have written";
        engine::NetworkView* calls = manager->networkView2.get();
        ASSERT_NE(calls, nullptr);
        // With a single view for both, calls would follow the stream from cell to cell and miss
        // the clients that do not listen there.
        EXPECT_NE(calls, stream);
        EXPECT_FALSE(calls->synchronize);
    }
}

}  // namespace
}  // namespace sortie
