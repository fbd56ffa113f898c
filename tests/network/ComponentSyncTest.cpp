// The owner's aircraft's animator layers, chosen part rotations and chosen on/off objects reach every copy of it,
// late copies included; what a peer streams that does not fit is refused whole.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/aircraft/animation/AcfControlAni_Stick.h"
#include "game/aircraft/animation/AcfControlAni_ThrottleHinge.h"
#include "game/network/AnimatorSync.h"
#include "game/network/GameObjectONOFFSync.h"
#include "game/network/GameObjectONOFFSyncTarget.h"
#include "game/network/PlayerManagerNET.h"
#include "game/network/TransformRotationSync.h"
#include "game/network/TransformRotationSyncTarget.h"
#include "game/session/MainGamePlay.h"
#include "game/session/MainGamePlayPlayerSpawn.h"
#include "tests/network/FlightTestRoom.h"
#include "tests/network/NetworkContent.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::NetHarness;
using engine::NetStream;
using engine::NetValue;
using engine::Vector3;
using engine::test::VectorNear;

// ---------------------------------------------------------------- a part on a copy

class RotationTarget : public engine::test::EngineTest {
protected:
    // Makes a part as it stands on a copy: isRemote is set by hand, since no record arrives here
    // to set it. The default place, ten units along z, puts it in front of an unrotated camera at
    // the origin.
    TransformRotationSyncTarget* Part(const Vector3& at = {0, 0, 10}) {
        GameObject* go = Make("Turret");
        go->transform()->SetPosition(at);
        auto* part = go->AddComponent<TransformRotationSyncTarget>();
        part->isRemote = true;
        return part;
    }
};

// A minimum above the maximum means the range runs through 0: 350 to 10 allows 350 up to 360 and 0
// up to 10. An angle outside goes to the end with the shorter way round. From 170 it is 160
// degrees to 10 and 180 to 350, so 10 wins; from 190 the distances swap and 350 wins; 180 is 170
// from both, and the tie goes to 10.
TEST_F(RotationTarget, ReceivedAnglesAreClampedToTheLimitsTheNearerEndOfAWrappedRangeWinningTenOnATie) {
    struct Case {
        const char* what;
        float min, max, received, expected;
    };
    const Case cases[] = {
        {"wrapped range, tie", 350, 10, 180, 10},
        {"wrapped range, nearer the upper end", 350, 10, 170, 10},
        {"wrapped range, nearer the lower end", 350, 10, 190, 350},
        {"wrapped range, inside", 350, 10, 355, 355},
        {"plain range, above", 10, 30, 40, 30},
        {"plain range, below", 10, 30, 5, 10},
        {"plain range, inside", 10, 30, 25, 25},
    };
    TransformRotationSyncTarget* part = Part();
    part->limitAngles = true;
    // The same numbers go into all three axes, so each case checks that x, y and z are clamped
    // alike and independently of one another's order.
    for (const Case& c : cases) {
        part->min_limit_angles = {c.min, c.min, c.min};
        part->max_limit_angles = {c.max, c.max, c.max};
        part->input = {c.received, c.received, c.received};
        part->ClampStep();
        EXPECT_TRUE(VectorNear(part->output, {c.expected, c.expected, c.expected}, 1e-4f)) << c.what;
    }
    // The limits of the last case are still set on the part; with the flag off they must have no
    // effect, hence the zero tolerance.
    part->limitAngles = false;
    part->input = {180, 40, 5};
    part->ClampStep();
    EXPECT_TRUE(VectorNear(part->output, {180, 40, 5}, 0)) << "no limits: the received angles";
}

TEST_F(RotationTarget, APartEasesTowardTheAnglesAndItsMirrorsFollowNegatedWhenAsked) {
    TransformRotationSyncTarget* part = Part();
    GameObject* mirror = Make("TurretMirror");
    GameObject* extra = Make("TurretMirror2");
    part->symmetryTransform = mirror->transform();
    part->extraSymmetryTransforms = {extra->transform()};
    part->symmetryInvertMovement = true;
    part->input = {0, 40, 0};
    Step();
    // One frame covers dt x 4 of the remaining angle. The bound below allows twice that share,
    // which still tells easing from a jump straight to 40.
    const float first = part->transform()->localEulerAngles().y;
    EXPECT_GT(first, 0.5f) << "it turns at once";
    EXPECT_LT(first, 40.0f * 4 * 2 * kFrame) << "but only its share of the way: dt x 4 a frame";
    Step(240);
    EXPECT_NEAR(part->transform()->localEulerAngles().y, 40, 0.05f);
    // A mirror with inverted movement gets the negated angle, and Euler angles are read back in
    // the range 0 to 360, so -40 shows as 320. The single mirror and the extra list are driven the
    // same way.
    EXPECT_NEAR(mirror->transform()->localEulerAngles().y, 320, 0.05f);
    EXPECT_NEAR(extra->transform()->localEulerAngles().y, 320, 0.05f);

    // The owner's own part is its source: it does not move toward anything.
    part->isRemote = false;
    part->input = {0, 90, 0};
    Step(30);
    EXPECT_NEAR(part->transform()->localEulerAngles().y, 40, 0.05f);
}

TEST_F(RotationTarget, APartOffScreenDoesNotMoveAndJumpsToTheLastAnglesWhenItComesIntoView) {
    GameObject* eye = Make("Eye");
    eye->AddComponent<engine::Camera>();
    TransformRotationSyncTarget* part = Part({0, 0, 10});
    // The part needs a renderer of its own here: myRenderer is what tells it whether it is seen.
    // The tests above have none and move regardless.
    part->gameObject()->AddComponent<engine::MeshRenderer>();
    Step(2);
    ASSERT_TRUE(part->myRenderer && part->myRenderer->isVisible());

    eye->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));  // looking away
    Step(2);
    ASSERT_FALSE(part->myRenderer->isVisible());
    // The new angles arrive while the part is out of view. They are kept in input although the
    // transform stays put, which is what makes the later jump possible.
    part->input = {0, 60, 0};
    Step(60);
    EXPECT_NEAR(part->transform()->localEulerAngles().y, 0, 1e-4f) << "unseen, it stays";

    eye->transform()->SetRotation(engine::Quaternion::identity());
    // A single eased frame would cover a small share of the 60 degrees, so being within 0.001
    // after one step can come from nothing but the jump.
    Step(1);  // seen at the end of this frame
    EXPECT_NEAR(part->transform()->localEulerAngles().y, 60, 1e-3f) << "in view: at once at the last angles";
}

TEST_F(RotationTarget, AnAIAircraftLosesItsRotationTargets) {
    GameObject* jet = Make("AIJet");
    GameObject* turret = Make("Turret", jet);
    // The head hangs below the turret, so the message has to reach parts at each depth of the
    // hierarchy and not just the jet's direct children.
    GameObject* head = Make("Head", turret);
    turret->AddComponent<TransformRotationSyncTarget>();
    head->AddComponent<TransformRotationSyncTarget>();
    Step();
    jet->BroadcastMessage("SetAIAircraft");
    Step();
    EXPECT_TRUE(jet->GetComponentsInChildren<TransformRotationSyncTarget>(true).empty());
    EXPECT_NE(turret, nullptr);
}

// ---------------------------------------------------------------- records

class RotationRecord : public engine::test::EngineTest {
protected:
    // Builds a writer and a reader with three parts each, listed in the same order. A record
    // carries no names: the position in targets is the sole link between an owner's part and the
    // copy's, so both lists must match place by place.
    void SetUp() override {
        writer = Make("Writer")->AddComponent<TransformRotationSync>();
        reader = Make("Reader")->AddComponent<TransformRotationSync>();
        for (const char* name : {"Stick", "Grip", "Pedals"}) {
            auto* w = Make(std::string("W") + name)->AddComponent<TransformRotationSyncTarget>();
            auto* r = Make(std::string("R") + name)->AddComponent<TransformRotationSyncTarget>();
            writer->targets.emplace_back(w);
            reader->targets.emplace_back(r);
            written.push_back(w);
            read.push_back(r);
        }
        Step();
    }
    // Serializes the writer into a bare value array, with no network between. A stream built with
    // true is for writing; Read below builds one with false around the values.
    NetValue::Array Write() {
        NetStream out(true);
        writer->OnSerializeNetworkView(out, {});
        return out.values();
    }
    // Feeds a record to the reader as if it had been sent at the given time. The reader compares
    // this time with earlier records, so successive calls need rising times unless the record is
    // meant to be refused as old.
    void Read(NetValue::Array values, double at) {
        NetStream in(false, std::move(values));
        reader->OnSerializeNetworkView(in, {nullptr, at, nullptr});
    }
    TransformRotationSync *writer = nullptr, *reader = nullptr;
    std::vector<TransformRotationSyncTarget*> written, read;
};

TEST_F(RotationRecord, ADestroyedPartLeavesAPlaceholderSoTheLaterPartsKeepTheirPlaces) {
    written[0]->transform()->SetLocalEulerAngles({5, 0, 0});
    written[1]->transform()->SetLocalEulerAngles({0, 6, 0});
    written[2]->transform()->SetLocalEulerAngles({0, 0, 7});
    Read(Write(), 1.0);
    EXPECT_TRUE(VectorNear(read[1]->input, {0, 6, 0}, 1e-4f));
    // Nothing set isRemote in this fixture: reading a record is what marks a part as one that
    // follows the stream.
    EXPECT_TRUE(read[1]->isRemote);

    // The writer keeps its list entry for the destroyed part, which then yields a null value. From
    // here on written[1] is a raw pointer to a destroyed component and must not be used.
    world.DestroyImmediate(written[1]->gameObject());
    written[0]->transform()->SetLocalEulerAngles({15, 0, 0});
    written[2]->transform()->SetLocalEulerAngles({0, 0, 17});
    const NetValue::Array record = Write();
    // Still three values for two living parts. With two, the angles of the third part would land
    // in the second slot of the copy.
    ASSERT_EQ(record.size(), 3u);
    EXPECT_TRUE(record[1].isNull());
    Read(record, 2.0);
    EXPECT_TRUE(VectorNear(read[0]->input, {15, 0, 0}, 1e-4f));
    EXPECT_TRUE(VectorNear(read[1]->input, {0, 6, 0}, 1e-4f)) << "the copy's part keeps what it had";
    EXPECT_TRUE(VectorNear(read[2]->input, {0, 0, 17}, 1e-4f)) << "not the destroyed part's slot";
}

TEST_F(RotationRecord, RecordsThatDoNotFitAreRefusedWholeAndOlderOnesIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The baseline gives part i the value i + 1 on each axis, so a later mix-up between parts
    // would show as well as a change.
    Read({Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(3, 3, 3)}, 5.0);
    struct Case {
        const char* what;
        NetValue::Array record;
        double at;
    };
    // In the first two cases the values around the bad one are valid nines. Finding the old 1 and
    // 3 afterwards shows that the record is checked in full before the first part is touched. The
    // third case is well formed and fails by its time alone, 4 against the 5 already read.
    const Case cases[] = {
        {"angles that are not numbers", {Vector3(9, 9, 9), Vector3(nan, 0, 0), Vector3(9, 9, 9)}, 6.0},
        {"a value of another type", {Vector3(9, 9, 9), 4, Vector3(9, 9, 9)}, 6.0},
        {"an older record", {Vector3(9, 9, 9), Vector3(9, 9, 9), Vector3(9, 9, 9)}, 4.0},
    };
    for (const Case& c : cases) {
        Read(c.record, c.at);
        for (std::size_t i = 0; i < read.size(); ++i) {
            const float v = static_cast<float>(i + 1);
            EXPECT_TRUE(VectorNear(read[i]->input, {v, v, v}, 0)) << c.what;
        }
    }
    // One warning stands for all three refused records, so a peer that keeps sending bad ones does
    // not fill the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "TransformRotationSync"), 1) << log.Dump();
    // A short record moves the parts it has and leaves the rest.
    Read({Vector3(4, 4, 4)}, 7.0);
    EXPECT_TRUE(VectorNear(read[0]->input, {4, 4, 4}, 0));
    EXPECT_TRUE(VectorNear(read[2]->input, {3, 3, 3}, 0));
}

// ---------------------------------------------------------------- between clients

// A light that switches itself off as it first wakes, as the aircraft's beacon does.
class StartsDark : public engine::Component {
public:
    // Awake runs once, during the first activation, so the first SetActive(true) ends with the
    // object off and the second one leaves it on.
    void Awake() override { gameObject()->SetActive(false); }
};

}  // namespace
}  // namespace sortie

using sortie::StartsDark;
// The registration makes the type name usable in the prefab JSON below, where the Beacon object
// asks for "StartsDark". It stands outside the anonymous namespace, which is closed and reopened
// around it, with a using declaration to bring the name in.
SORTIE_REGISTER(StartsDark) {}

namespace sortie {
namespace {

// Scripted content: a jet with a two-layer animator, a turret with a mirror, a head with limits and two lamps.
class SyncContent {
public:
    SyncContent() {
        // The folder name holds the process ID and the test's name, so test processes running side
        // by side do not write into or delete one another's content.
        root_ =
            std::filesystem::temp_directory_path() / ("sortie-sync-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_);
        // The states have speed 0, so an animator stays at the time Play gives it and the times
        // can be compared exactly after seconds of simulation. Head is limited to 10 to 30 on x
        // and held to 0 on y and z. Each stream is a temporary that closes at the end of its
        // statement, so the file is complete before it is loaded.
        std::ofstream(root_ / "SyncJet.json") << R"({"kind": "prefab",
          "assets": {"SyncJet_Clip": {"length": 2.0, "wrapMode": "ClampForever"}},
          "object": {"name": "SyncJet", "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "GameObjectONOFFSync", "syncTargets": [{"ref": "Lamp"}, {"ref": "Strobe"}, {"ref": "Beacon"}]}],
          "children": [
            {"name": "Body", "components": [{"type": "Animator", "controller": {"layers": [
              {"name": "Base", "defaultState": "Closed", "states": [
                {"name": "Closed", "clip": "SyncJet_Clip", "speed": 0}, {"name": "Open", "clip": "SyncJet_Clip", "speed": 0}]},
              {"name": "Extra", "defaultState": "Spin", "states": [{"name": "Spin", "clip": "SyncJet_Clip", "speed": 0}]}]}}]},
            {"name": "Turret", "components": [{"type": "TransformRotationSyncTarget",
              "symmetryTransform": {"ref": "TurretMirror"}, "symmetryInvertMovement": true}]},
            {"name": "Head", "components": [{"type": "TransformRotationSyncTarget", "limitAngles": true,
              "min_limit_angles": [10, 0, 0], "max_limit_angles": [30, 0, 0]}]},
            {"name": "TurretMirror"},
            {"name": "Lamp"},
            {"name": "Strobe"},
            {"name": "Beacon", "components": [{"type": "StartsDark"}]}]}})";
        // The copy's prefab wraps the same jet and adds the remote state component, so part names
        // and their order are equal on the owner and on the copies.
        std::ofstream(root_ / "SyncJet_observer.json") << R"({"kind": "prefab", "object": {"prefab": "SyncJet",
          "components": [{"type": "StateSyncRemoteNET"}]}})";
        // The networked object carries no aircraft parts itself: it names the two prefabs to use
        // and holds the sync components that stream for them. The second view, on the child, does
        // not take part in the synchronizing.
        std::ofstream(root_ / "SyncJet_player_network.json") << R"({"kind": "prefab", "object": {
          "name": "SyncJet_player_network", "components": [
            {"type": "NetworkView"},
            {"type": "PlayerManagerNET", "aircraftPrefab": "SyncJet", "obsrvrPrefabName": "SyncJet_observer",
             "networkView2": {"ref": "Calls", "component": "NetworkView"}},
            {"type": "AnimatorSync"},
            {"type": "TransformRotationSync"}],
          "children": [{"name": "Calls", "components": [{"type": "NetworkView", "synchronize": false}]}]}})";
    }
    ~SyncContent() {
        // The overload with an error code does not throw on a failed removal, which matters in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& folder() const { return root_; }

private:
    std::filesystem::path root_;
};

class ComponentSync : public ::testing::Test {
protected:
    // Brings the test to the point where Bravo shows a copy of Alpha's jet and that copy knows its
    // owner. Test bodies can therefore change the owner's aircraft at once and expect the change
    // to arrive.
    ComponentSync() : net(content.folder()), alpha(net.AddPeer("Alpha")), bravo(net.AddPeer("Bravo")) {
        MainGamePlay::ResetSession();
        for (NetHarness::Peer* p : {&alpha, &bravo})
            Prepare(*p);
        net.Step(5);
        net.With(alpha, [&] { alpha.client->CreateRoom("R"); });
        EXPECT_TRUE(net.RunUntil([&] { return alpha.client->inRoom(); }));
        Join(bravo);
        net.With(alpha, [&] {
            const Vector3 at(0, 3000, 0);
            GameObject* go =
                alpha.client->Instantiate("SyncJet_player_network", at, engine::Quaternion::identity(), 0, {at, 1});
            owner = go->GetComponent<PlayerManagerNET>();
        });
        // The copy shows 6 s after the object and learns its owner 5 s later.
        EXPECT_TRUE(net.RunUntil([&] { return CopyOn(bravo) != nullptr; }, 8.0));
        // Six seconds cover the five that the copy needs to learn its owner. A test that changed
        // an on/off object sooner would find the copy not following yet.
        net.RunFor(6.0);
    }
    ~ComponentSync() override { MainGamePlay::ResetSession(); }

    // Each world needs its own object tagged SeaLevel before the aircraft appears in it, so a peer
    // added later has to be prepared before it joins.
    void Prepare(NetHarness::Peer& p) {
        net.With(p, [&] {
            GameObject* sea = p.world->CreateGameObject("SeaLevel");
            sea->tag = "SeaLevel";
        });
    }
    void Join(NetHarness::Peer& p) {
        net.With(p, [&] { p.client->JoinRoom("R"); });
        EXPECT_TRUE(net.RunUntil([&] { return p.client->inRoom(); }));
    }
    // The shown copy of Alpha's jet on a peer.
    GameObject* CopyOn(NetHarness::Peer& p) {
        // The copy exists for a while before it is shown, so an aircraft that is still inactive
        // does not count. The result is null until then, which is what the waiting loops test for.
        for (PlayerManagerNET* m : p.world->FindObjectsOfType<PlayerManagerNET>())
            if (m->isRemote() && m->aircraft && m->aircraft->activeInHierarchy()) return m->aircraft.get();
        return nullptr;
    }
    // The path must exist: Find's result is used without a check, so a misspelt name crashes the
    // test instead of failing it.
    GameObject* Part(GameObject* jet, const char* path) { return jet->transform()->Find(path)->gameObject(); }
    // Meant to be called inside net.With(alpha, ...), since the object belongs to Alpha's world.
    GameObject* Own(const char* path) { return Part(owner->aircraft.get(), path); }

    // The order of these members matters. The harness is built from the content folder and the
    // peers from the harness; on the way out the harness goes first and the folder is removed
    // after it.
    SyncContent content;
    NetHarness net;
    NetHarness::Peer& alpha;
    NetHarness::Peer& bravo;
    PlayerManagerNET* owner = nullptr;
};

TEST_F(ComponentSync, ACopysAnimatorPlaysTheOwnersStateOnEveryLayer) {
    // The hash covers the layer and the state name together. Open is not the default state of its
    // layer, so the copy can be in it just by following the owner.
    const int open = engine::Animator::StringToHash("Base.Open");
    net.With(alpha, [&] {
        auto* animator = Own("Body")->GetComponent<engine::Animator>();
        animator->Play("Open", 0, 0.5f);
        animator->Play("Spin", 1, 0.25f);
    });
    net.RunFor(3.0);
    GameObject* copy = CopyOn(bravo);
    ASSERT_NE(copy, nullptr);
    auto* animator = copy->transform()->Find("Body")->GetComponent<engine::Animator>();
    const engine::AnimatorStateInfo base = animator->GetCurrentAnimatorStateInfo(0);
    const engine::AnimatorStateInfo extra = animator->GetCurrentAnimatorStateInfo(1);
    EXPECT_EQ(base.fullPathHash, open);
    EXPECT_NEAR(base.normalizedTime, 0.5f, 0.01f);
    EXPECT_EQ(extra.fullPathHash, engine::Animator::StringToHash("Extra.Spin"));
    EXPECT_NEAR(extra.normalizedTime, 0.25f, 0.01f);
    // The owner's own animator is not driven back by anything.
    net.With(alpha, [&] {
        EXPECT_NEAR(Own("Body")->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f,
                    1e-5f);
    });
    // Bravo's world holds a single networked jet, so the first AnimatorSync found is the one that
    // belongs to the copy.
    auto* sync = bravo.world->FindObjectOfType<AnimatorSync>();
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(sync->layerCount, 2);
    EXPECT_GT(sync->records(), 10);
}

// A record starts with the layer count n, followed by a state hash and a time for each layer, or
// by a weight, a hash and a time. For two layers that makes 1 + 2 x 2 = 5 or 1 + 2 x 3 = 7 values,
// and the length tells the two forms apart.
TEST_F(ComponentSync, AnimatorRecordsNameTheirLayersAndThoseThatDoNotFitAreRefusedWhole) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int open = engine::Animator::StringToHash("Base.Open");
    const int spin = engine::Animator::StringToHash("Extra.Spin");
    net.RunFor(1.0);
    AnimatorSync* sync = bravo.world->FindObjectOfType<AnimatorSync>();
    ASSERT_NE(sync, nullptr);
    ASSERT_EQ(sync->layerCount, 2);
    // Stamps after every record the owner has sent so far, so that none counts as overtaken.
    double at = net.time() + 100;
    // Each call stamps its record one second later than the one before, so a refusal in the cases
    // below comes from the content and not from the order.
    auto feed = [&](NetValue::Array record) {
        net.With(bravo, [&] {
            NetStream in(false, std::move(record));
            sync->OnSerializeNetworkView(in, {nullptr, at += 1, nullptr});
        });
    };
    // Gives the sync known values to hold on to; the bad records carry 0.9 where they have a
    // usable time, so a partly applied one would show.
    feed({2, open, 0.5f, spin, 0.25f});
    ASSERT_EQ(sync->hashes, (std::vector<int>{open, spin}));
    struct Case {
        const char* what;
        NetValue::Array record;
    };
    // The first case claims three layers, which need at least six values after the count, and
    // brings four. In the last one a state hash stands in the count's place, and a record of two
    // values fits no count in either form.
    const Case cases[] = {
        {"more layers than values", {3, open, 0.9f, spin, 0.9f}},
        {"a negative layer count", {-1}},
        {"a layer count beyond the limit", {AnimatorSync::kMaxLayers + 1}},
        {"a time that is not a number", {2, open, nan, spin, 0.9f}},
        {"a state that is not an int", {2, 0.5f, 0.9f, spin, 0.9f}},
        {"no layer count", {open, 0.9f}},
    };
    for (const Case& c : cases) {
        feed(c.record);
        EXPECT_EQ(sync->hashes, (std::vector<int>{open, spin})) << c.what;
        EXPECT_EQ(sync->normalizedTimes, (std::vector<float>{0.5f, 0.25f})) << c.what;
    }
    EXPECT_EQ(bravo.LogCount(engine::LogLevel::Warning, "AnimatorSync"), 1) << "one line for a flood";

    // A writer with fewer layers moves the layers both have; one with weights has three values a layer.
    feed({1, open, 0.75f});
    // Layer 1 keeps 0.25 because the record speaks for one layer. A short count is accepted,
    // unlike a count that its own values do not bear out.
    EXPECT_EQ(sync->normalizedTimes, (std::vector<float>{0.75f, 0.25f}));
    // Here the order within a layer is weight, state, time: layer 0 gets 0.5, open and 0.6, layer
    // 1 gets 0.3, spin and 0.1.
    feed({2, 0.5f, open, 0.6f, 0.3f, spin, 0.1f});
    EXPECT_EQ(sync->normalizedTimes, (std::vector<float>{0.6f, 0.1f}));
    EXPECT_EQ(sync->layerWeights, (std::vector<float>{0.5f, 0.3f}));
    // An older record than the newest read would play the animation backwards.
    const int read = sync->records();
    // The nine records so far took the stamp from 100 to 109 seconds past the start. Going back
    // ten and adding one in feed gives 100, older than the newest read but still later than what
    // the owner itself has sent.
    at -= 10;
    feed({2, open, 0.0f, spin, 0.0f});
    EXPECT_EQ(sync->records(), read);
    EXPECT_EQ(sync->normalizedTimes, (std::vector<float>{0.6f, 0.1f}));
}

TEST_F(ComponentSync, ACopysPartsTurnToTheOwnersAnglesWithinTheirLimitsAndMirrorsFollow) {
    net.With(alpha, [&] {
        Own("Turret")->transform()->SetLocalEulerAngles({0, 40, 0});
        // 60 lies outside the head's range of 10 to 30. The owner's own part may stand there; the
        // limit is applied where the angle is received.
        Own("Head")->transform()->SetLocalEulerAngles({60, 0, 0});
    });
    // The parts ease toward their angles at four times the remaining gap per second, so four
    // seconds leave about e^-16 of it, far below the tolerance of 0.1 degrees.
    net.RunFor(4.0);
    GameObject* copy = CopyOn(bravo);
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(Part(copy, "Turret")->transform()->localEulerAngles().y, 40, 0.1f);
    EXPECT_NEAR(Part(copy, "TurretMirror")->transform()->localEulerAngles().y, 320, 0.1f);
    EXPECT_NEAR(Part(copy, "Head")->transform()->localEulerAngles().x, 30, 0.1f) << "held at the upper limit";
}

TEST_F(ComponentSync, APartDestroyedOnTheOwnerLeavesTheOtherPartsInStep) {
    net.With(alpha, [&] {
        Own("Turret")->transform()->SetLocalEulerAngles({0, 40, 0});
        Own("Head")->transform()->SetLocalEulerAngles({15, 0, 0});
    });
    // The first angles must have arrived and settled before the turret goes, since the test later
    // expects the copy's turret to hold the 40 it had reached.
    net.RunFor(4.0);
    net.With(alpha, [&] {
        alpha.world->DestroyImmediate(Own("Turret"));
        // The turret comes before the head in the record. If its slot were dropped, the copy's
        // turret would be sent to 25 on x and the head would stay at 15.
        Own("Head")->transform()->SetLocalEulerAngles({25, 0, 0});
    });
    net.RunFor(4.0);
    GameObject* copy = CopyOn(bravo);
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(Part(copy, "Head")->transform()->localEulerAngles().x, 25, 0.1f)
        << "the head's angles are not read into the turret's slot";
    EXPECT_NEAR(Part(copy, "Turret")->transform()->localEulerAngles().y, 40, 0.1f) << "the turret stays as it was";
}

TEST_F(ComponentSync, AnObjectSwitchedOffOnTheOwnerIsOffOnEachCopyAndOnACopyMadeLater) {
    GameObject* copy = CopyOn(bravo);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Part(copy, "Lamp")->activeSelf());
    // The change travels as a custom property of the owning player, keyed by the object's name,
    // and not as part of a stream. The room keeps such properties, which is how a client that
    // joins later can still learn the state.
    net.With(alpha, [&] { Own("Lamp")->SetActive(false); });
    net.RunFor(1.0);
    EXPECT_FALSE(Part(copy, "Lamp")->activeSelf());
    EXPECT_TRUE(Part(copy, "Strobe")->activeSelf());
    net.With(alpha, [&] { EXPECT_FALSE(Own("Lamp")->activeSelf()) << "the echo does not switch the owner's"; });

    // Charlie arrives after the lamp went off, so no message about the change reaches this client
    // while it happens. References to the other peers stay in use after this, so adding a peer
    // must not move them.
    NetHarness::Peer& charlie = net.AddPeer("Charlie");
    net.Step(2);
    Prepare(charlie);
    Join(charlie);
    ASSERT_TRUE(net.RunUntil([&] { return CopyOn(charlie) != nullptr; }, 8.0));
    GameObject* late = CopyOn(charlie);
    EXPECT_TRUE(Part(late, "Lamp")->activeSelf()) << "its owner is not known yet";
    // The wait passes the five seconds after which a shown copy learns its owner and can look up
    // the published state.
    net.RunFor(5.5);
    EXPECT_FALSE(Part(late, "Lamp")->activeSelf()) << "once the owner is known, its published state";
    EXPECT_TRUE(Part(late, "Strobe")->activeSelf());

    // One object goes on and another off in the same frame, so both directions are checked and
    // neither change may overwrite the other.
    net.With(alpha, [&] {
        Own("Lamp")->SetActive(true);
        Own("Strobe")->SetActive(false);
    });
    net.RunFor(1.0);
    for (GameObject* c : {copy, late}) {
        EXPECT_TRUE(Part(c, "Lamp")->activeSelf());
        EXPECT_FALSE(Part(c, "Strobe")->activeSelf());
    }
    auto* sync = bravo.world->FindObjectOfType<GameObjectONOFFSync>();
    ASSERT_NE(sync, nullptr);
    EXPECT_TRUE(sync->isRemote);

    // Something of the copy's own switches a chosen object: the owner's state comes back at once, and the copy
    // publishes nothing of its own.
    net.With(bravo, [&] { Part(copy, "Strobe")->SetActive(true); });
    net.Step(2);
    EXPECT_FALSE(Part(copy, "Strobe")->activeSelf());
    // Gives a wrongly published property the time to reach the other clients before its absence is
    // checked on each of them, under Bravo's player.
    net.RunFor(1.0);
    for (NetHarness::Peer* p : {&alpha, &bravo, &charlie}) {
        const engine::NetPlayer* copyOwner = p->client->FindPlayer(bravo.client->localActor());
        ASSERT_NE(copyOwner, nullptr);
        EXPECT_FALSE(copyOwner->customProperties().Has("Strobe")) << p->name;
    }
    net.With(alpha, [&] { EXPECT_FALSE(Own("Strobe")->activeSelf()); });

    // A light that starts dark on the copy too comes on with the owner's.
    EXPECT_FALSE(Part(copy, "Beacon")->activeSelf());
    net.With(alpha, [&] {
        // After these two calls the owner's beacon is on. The copy's beacon has to get past its
        // own waking as well: switching it on once would leave it dark again, so the copy must
        // notice that and switch it on a second time.
        Own("Beacon")->SetActive(true);  // wakes, and goes dark
        Own("Beacon")->SetActive(true);
    });
    net.RunFor(1.0);
    EXPECT_TRUE(Part(copy, "Beacon")->activeSelf());
    EXPECT_TRUE(Part(late, "Beacon")->activeSelf());
}

}  // namespace
}  // namespace sortie

namespace sortie {
namespace {

// Alpha flies the F-16C of the game's content; Bravo shows the copy.
class F16CComponentSync : public ::testing::Test {
protected:
    // The same steps as in the fixture above, but with the real aircraft's content, so the
    // prefab's own list of parts and its own systems take part in the test.
    F16CComponentSync() : net(networktest::ContentFolder()), alpha(net.AddPeer("Alpha")), bravo(net.AddPeer("Bravo")) {
        MainGamePlay::ResetSession();
        net.onPeerEnter = [this](NetHarness::Peer& p) { MainGamePlay::playerTeamId = &p == &alpha ? 1 : 2; };
        networktest::JoinFlightTestRoom(net, alpha, bravo);
        owner = networktest::SpawnF16C(net, alpha);
        EXPECT_TRUE(net.RunUntil([&] { return Copy() != nullptr; }, 8.0));
        net.RunFor(6.0);  // the copy learns its owner 5 s after it shows
    }
    ~F16CComponentSync() override { MainGamePlay::ResetSession(); }

    GameObject* Copy() const { return networktest::ShownCopy(bravo); }
    static GameObject* At(GameObject* jet, const char* path) { return jet->transform()->Find(path)->gameObject(); }

    NetHarness net;
    NetHarness::Peer& alpha;
    NetHarness::Peer& bravo;
    PlayerManagerNET* owner = nullptr;
};

TEST_F(F16CComponentSync, TheCopysLeversBeaconAndGearFollowTheOwnersAircraft) {
    GameObject* copy = Copy();
    ASSERT_NE(copy, nullptr);
    const char* beacon = "Systems/Electrical/BeaconPower/Beacon";
    const char* stick = "Systems/Cockpit/Stick";
    // Reads the owner's beacon at the moment of the call, inside Alpha's context, since its state
    // may change between two checks.
    auto ownerBeacon = [&] {
        bool on = false;
        net.With(alpha, [&] { on = At(owner->aircraft.get(), beacon)->activeSelf(); });
        return on;
    };
    net.With(alpha, [&] {
        // The levers' own animators hold them where the controls put them; moved as by a hand that holds them.
        owner->aircraft->transform()->Find(stick)->GetComponent<AcfControlAni_Stick>()->SetEnabled(false);
        owner->aircraft->transform()
            ->Find("Systems/Cockpit/Throttle")
            ->GetComponent<AcfControlAni_ThrottleHinge>()
            ->SetEnabled(false);
        At(owner->aircraft.get(), stick)->transform()->SetLocalEulerAngles({0, 0, 12});
        At(owner->aircraft.get(), "Systems/Cockpit/Throttle")->transform()->SetLocalEulerAngles({30, 0, 0});
        // The beacon starts dark: it switches itself off as it first wakes, so the power switches it twice.
        GameObject* light = At(owner->aircraft.get(), beacon);
        light->SetActive(true);
        light->SetActive(true);
    });
    // The owner's own unpowered systems may switch the beacon again; whatever they leave, the copy shows, past the
    // copy's own late power check 15 s after it showed.
    for (double t = 0; t < 15.0; t += 3.0) {
        net.RunFor(3.0);
        EXPECT_EQ(At(copy, beacon)->activeSelf(), ownerBeacon()) << t;
    }
    EXPECT_NEAR(At(copy, stick)->transform()->localEulerAngles().z, 12, 0.1f);
    EXPECT_NEAR(At(copy, "Systems/Cockpit/Throttle")->transform()->localEulerAngles().x, 30, 0.1f);
    // The copy's levers answer to the stream, not to this client's own controls.
    EXPECT_FALSE(copy->transform()->Find(stick)->GetComponent<AcfControlAni_Stick>()->enabled());

    auto* animatorSync = bravo.world->FindObjectOfType<AnimatorSync>();
    ASSERT_NE(animatorSync, nullptr);
    // The jet may hold several animators; the one whose state is streamed has to be the landing
    // gear's, and it has to be the copy's instance.
    EXPECT_EQ(animatorSync->targetAnimator.get(), copy->transform()->Find("Gear")->GetComponent<engine::Animator>());
    EXPECT_GT(animatorSync->records(), 10);
    auto* rotations = bravo.world->FindObjectOfType<TransformRotationSync>();
    ASSERT_NE(rotations, nullptr);
    EXPECT_EQ(rotations->targets.size(), 4u) << "the stick, its grip, the pedals and the throttle";
}

}  // namespace
}  // namespace sortie
