/*
 * Follows the owner's pose from its encoding to the movement of the copy on another client. The
 * first tests call the sector arithmetic, the record's Write and Read, and the smoothing directly,
 * with figures that can be checked by hand. Fly then joins the parts: PathContent writes two
 * prefabs, FlightPathProbe moves the owner's aircraft along a known path, and the copy is compared
 * with it frame by frame over a line with delay, loss and jitter. Each client has its own sea
 * level, so positions are compared only after that has been subtracted.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/net/NetHarness.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "game/network/PlayerManagerNET.h"
#include "game/network/PoseRecord.h"
#include "game/network/RemoteSmoothing.h"
#include "game/network/SectorManager.h"
#include "game/session/MainGamePlay.h"
#include "tests/support/EngineTest.h"

namespace sortie {

// Flies the owner's aircraft along a scripted path from where it was made: straight, or a level turn held at a
// load. Only on the owner's client (its aircraft is tagged "Player"); a copy is moved by the stream alone.
class FlightPathProbe : public engine::Component {
public:
    float speed = 250.0f;   // m/s
    float turnLoad = 0.0f;  // g of the level turn; 0 flies straight
    void FixedUpdate() override {
        if (!gameObject()->CompareTag("Player")) return;
        auto* body = GetComponent<engine::Rigidbody>();
        // The start is read on the first tick that finds the "Player" tag, when the aircraft
        // already stands at its spawn point.
        if (!started_) {
            start_ = body->position();
            started_ = true;
        }
        // The pose is worked out from the total time and not added up step by step, so rounding
        // does not make the path drift.
        t_ += world().fixedDeltaTime();
        engine::Vector3 p, v;
        if (turnLoad <= 0.0f) {
            p = start_ + engine::Vector3(0, 0, speed * t_);
            v = engine::Vector3(0, 0, speed);
        } else {
            // Radius is v²/(n·g): at 250 m/s and 5 g that is 62500 / 49.05, about 1274 m. The turn
            // rate is then 0.196 rad/s, a full circle in about 32 s.
            const double radius = double{speed} * speed / (turnLoad * 9.81);
            const double w = speed / radius;
            // At time 0 the offset is zero and the velocity points along +z, as in straight
            // flight; the centre of the circle lies one radius away on the +x side.
            p = start_ + engine::Vector3(static_cast<float>(radius * (1 - std::cos(w * t_))), 0,
                                         static_cast<float>(radius * std::sin(w * t_)));
            v = engine::Vector3(static_cast<float>(speed * std::sin(w * t_)), 0,
                                static_cast<float>(speed * std::cos(w * t_)));
        }
        // The velocity has to be the true derivative of the path, because the stream carries it
        // and the copy extrapolates with it. Position is set directly since the prefab's body is
        // kinematic.
        body->SetPosition(p);
        body->SetRotation(engine::Quaternion::LookRotation(v));
        body->SetVelocity(v);
    }

private:
    bool started_ = false;
    engine::Vector3 start_;
    double t_ = 0.0;
};

}  // namespace sortie

using sortie::FlightPathProbe;
// The prefab that PathContent writes names this component by its type, which works only if the
// type is registered.
SORTIE_REGISTER(FlightPathProbe) {
    c.Field("speed", &FlightPathProbe::speed);
    c.Field("turnLoad", &FlightPathProbe::turnLoad);
}

namespace sortie {
namespace {

using engine::NetStream;
using engine::NetValue;
using engine::Quaternion;
using engine::Vector3;
using engine::test::VectorNear;

TEST(SectorManagerTest, SectorsAreTheWholeNumbersBelowAndSaturate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vector3 position;
        Vector3 sector;
    };
    // Sectors are 100 m wide and rounded down, not towards zero: -0.5 falls in sector -1, and -100
    // is still in -1 while -100.01 is in -2. Values beyond the int range stop at its ends, and NaN
    // becomes 0.
    const Case cases[] = {
        {{250, -0.5f, 99.999f}, {2, -1, 0}},
        {{-0.1f, 100, 99.99f}, {-1, 1, 0}},
        {{0, -100, -100.01f}, {0, -1, -2}},
        {{1e12f, -1e12f, nan}, {static_cast<float>(INT_MAX), static_cast<float>(INT_MIN), 0}},
    };
    for (const Case& c : cases) {
        const Vector3 s = SectorManager::GetSectorCoords(c.position);
        EXPECT_EQ(s.x, c.sector.x);
        EXPECT_EQ(s.y, c.sector.y);
        EXPECT_EQ(s.z, c.sector.z);
    }
    Vector3 sector;
    // The origin is the sector times 100, and the sector itself comes back through the first
    // argument.
    EXPECT_TRUE(
        VectorNear(SectorManager::GetSectorOriginFromPosition(sector, {250, -0.5f, 99.999f}), {200, -100, 0}, 1e-6f));
    EXPECT_TRUE(VectorNear(sector, {2, -1, 0}, 0));
}

class PoseRecordTest : public engine::test::EngineTest {
protected:
    engine::Transform* Make(const char* name, const Vector3& at) {
        engine::GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        return go->transform();
    }
};

TEST_F(PoseRecordTest, AReaderWithAnotherSeaLevelDecodesTheSameRelativePose) {
    engine::Transform* seaA = Make("SeaA", {1000, 5, -3000});
    engine::Transform* seaB = Make("SeaB", {-40, 0, 70});
    engine::Transform* anchorA = Make("AnchorA", {});
    engine::Transform* anchorB = Make("AnchorB", {});
    const Quaternion rot = Quaternion::Euler(10, 20, 30);
    Vector3 sectorA, sectorB;
    const Vector3 relative(250, -0.5f, 99.999f);
    NetStream out(true);
    // The pose goes in as a world position. Relative to the sea level it is (250, -0.5, 99.999),
    // which splits into sector (2, -1, 0) and offset (50, 99.5, 99.999). Writing also moves the
    // anchor to the sector's origin.
    PoseRecord::Write(out, seaA->position() + relative, rot, {1, 2, 3}, anchorA, seaA, sectorA);
    ASSERT_EQ(out.count(), 4u);
    EXPECT_TRUE(VectorNear(*out.values()[0].Get<Vector3>(), {2, -1, 0}, 0));
    EXPECT_TRUE(VectorNear(*out.values()[1].Get<Vector3>(), {50, 99.5f, 99.999f}, 2e-3f));
    EXPECT_TRUE(VectorNear(anchorA->position(), seaA->position() + Vector3(200, -100, 0), 1e-3f));

    NetStream in(false, out.values());
    std::string why;
    auto state = PoseRecord::Read(in, 12.5, *anchorB, seaB, sectorB, why);
    ASSERT_TRUE(state) << why;
    // The time is handed to Read by the caller; it is not among the four values of the record.
    EXPECT_DOUBLE_EQ(state->timestamp, 12.5);
    // The tolerance allows for float rounding: near 3000 m neighbouring floats are about 0.00024 m
    // apart, and the sea level is added and subtracted again.
    EXPECT_TRUE(VectorNear(state->pos - seaB->position(), relative, 2e-3f));
    EXPECT_TRUE(VectorNear(anchorB->position(), seaB->position() + Vector3(200, -100, 0), 1e-3f));
    EXPECT_TRUE(VectorNear(state->velocity, {1, 2, 3}, 0));
    EXPECT_TRUE(engine::test::SameRotation(state->rot, rot));
    EXPECT_TRUE(VectorNear(sectorB, {2, -1, 0}, 0));

    // Across a sector edge the sector changes and the position goes on smoothly.
    for (float z : {99.9f, 100.1f}) {
        // At 99.9 the record holds sector 0 and offset 99.9, at 100.1 sector 1 and offset 0.1; the
        // decoded position moves on by 0.2 m only.
        NetStream o(true);
        PoseRecord::Write(o, seaA->position() + Vector3(0, 0, z), rot, {}, anchorA, seaA, sectorA);
        NetStream i(false, o.values());
        auto s = PoseRecord::Read(i, 0, *anchorB, seaB, sectorB, why);
        ASSERT_TRUE(s);
        EXPECT_NEAR(s->pos.z - seaB->position().z, z, 2e-3f);
        EXPECT_EQ(sectorB.z, z < 100 ? 0.0f : 1.0f);
    }
}

// A record from a faulty or hostile sender is refused whole: nothing moves.
TEST_F(PoseRecordTest, RecordsWithValuesThatAreNotFiniteOrMissingAreRefused) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const NetValue good[] = {Vector3(1, 0, 2), Vector3(5, 5, 5), Quaternion::identity(), Vector3(0, 0, 100)};
    struct Case {
        const char* what;
        int slot;
        NetValue value;
        const char* why;
    };
    const Case cases[] = {
        {"a sector that is not a number", 0, Vector3(nan, 0, 0), "sector"},
        {"a sector between whole numbers", 0, Vector3(0.5f, 0, 0), "sector"},
        {"a sector far beyond the integers", 0, Vector3(1e20f, 0, 0), "sector"},
        {"an infinite offset", 1, Vector3(0, inf, 0), "not finite"},
        {"a rotation that is not a number", 2, Quaternion(nan, 0, 0, 1), "not finite"},
        {"a zero rotation", 2, Quaternion(0, 0, 0, 0), "zero rotation"},
        {"an infinite velocity", 3, Vector3(-inf, 0, 0), "not finite"},
        {"a velocity of another type", 3, 7, "four values"},
        {"a missing velocity", 3, NetValue(), "four values"},
    };
    engine::Transform* anchor = Make("Anchor", {3, 4, 5});
    for (const Case& c : cases) {
        // Each case spoils one slot of an otherwise good record, so the refusal can be traced to
        // that value.
        NetValue::Array values(std::begin(good), std::end(good));
        values[static_cast<std::size_t>(c.slot)] = c.value;
        // A null value stands for a missing one. Dropping the last entry fits because the case
        // that uses it names the last slot.
        if (c.value.isNull()) values.pop_back();
        NetStream in(false, values);
        // The sector and the anchor start at values that no case would produce, so a partial
        // update before the refusal would show.
        Vector3 sector(7, 7, 7);
        std::string why;
        EXPECT_FALSE(PoseRecord::Read(in, 1.0, *anchor, nullptr, sector, why)) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
        EXPECT_TRUE(VectorNear(sector, {7, 7, 7}, 0)) << c.what;
        EXPECT_TRUE(VectorNear(anchor->position(), {3, 4, 5}, 0)) << c.what;
    }
}

class RemoteSmoothingTest : public engine::test::EngineTest {
protected:
    engine::Rigidbody* Body(const Vector3& at) {
        engine::GameObject* go = world.CreateGameObject("Copy");
        auto* body = go->AddComponent<engine::Rigidbody>();
        // Without gravity, any movement of the body comes from Step.
        body->useGravity = false;
        body->SetPosition(at);
        return body;
    }
    static PoseRecord::State Record(double t, const Vector3& pos, const Vector3& vel) {
        PoseRecord::State s;
        s.timestamp = t;
        s.pos = pos;
        s.velocity = vel;
        s.rot = Quaternion::identity();
        return s;
    }
};

// The blend's share of the gap in one 0.02 s step, by the law's figures.
TEST_F(RemoteSmoothingTest, TheBlendClosesItsShareOfTheGapInOneStep) {
    struct Case {
        const char* what;
        RemoteSmoothing::Law law;
        float gap;
        Vector3 velocity;
        float share;
    };
    // The share is gap × 0.02 / speed × a factor of the law. The aircraft 150 m behind closes 150
    // × 0.02 / 250 × 8 = 0.096 of its gap and ends 135.6 m behind; the twin closes 0.002 of 100 m,
    // which is 0.2 m. At zero speed the small gap is closed completely.
    const Case cases[] = {
        {"aircraft 150 m behind at 250 m/s", RemoteSmoothing::Aircraft(), 150, {0, 0, 250}, 150 * 0.02f / 250 * 8},
        {"car 1 m off at 0.5 m/s", RemoteSmoothing::Ground(), 1, {0, 0, 0.5f}, 0.32f},
        {"stopped aircraft 0.0625 m off", RemoteSmoothing::Aircraft(), 0.0625f, {}, 1.0f},
        {"twin 100 m behind at 250 m/s", RemoteSmoothing::Twin(), 100, {0, 0, 250}, 100 * 0.02f / 250 * 0.25f},
    };
    for (const Case& c : cases) {
        RemoteSmoothing s;
        s.law = c.law;
        s.Receive(Record(10.0, {0, 0, 0}, c.velocity));
        s.UpdateDestination(10.0);  // age 0: dest is the record's position
        engine::Rigidbody* body = Body({0, 0, -c.gap});
        s.Step(*body, 0.02f);
        EXPECT_NEAR(body->position().z, -c.gap * (1 - c.share), 1e-4f * c.gap) << c.what;
        // The step also gives the body the record's velocity unchanged, without a correction for
        // the gap.
        EXPECT_TRUE(VectorNear(body->velocity(), c.velocity, 0)) << c.what;
    }
}

TEST_F(RemoteSmoothingTest, AFarCopySnapsOnTheHundredthStepAndANearStepRestartsTheCount) {
    RemoteSmoothing s;
    s.Receive(Record(0.0, {0, 0, 0}, {}));
    s.UpdateDestination(0.0);
    engine::Rigidbody* body = Body({500, 0, 0});
    // While the copy is this far off it is not blended at all: it stays at 500 m for 99 steps and
    // jumps on the next, after 100 × 0.02 = 2 s.
    for (int i = 0; i < 99; ++i)
        s.Step(*body, 0.02f);
    EXPECT_NEAR(body->position().x, 500, 1e-3f);
    EXPECT_EQ(s.c, 99);
    s.Step(*body, 0.02f);
    EXPECT_TRUE(VectorNear(body->position(), {0, 0, 0}, 1e-3f));
    EXPECT_EQ(s.c, 0);

    body->SetPosition({300, 0, 0});
    for (int i = 0; i < 50; ++i)
        s.Step(*body, 0.02f);
    body->SetPosition({150, 0, 0});
    s.Step(*body, 0.02f);  // near: the count starts again
    body->SetPosition({300, 0, 0});
    // Had the 50 earlier steps still counted, the snap would have come on the 50th of these. With
    // the count restarted, 99 steps are still one short.
    for (int i = 0; i < 99; ++i)
        s.Step(*body, 0.02f);
    EXPECT_NEAR(body->position().x, 300, 1e-3f);
}

TEST_F(RemoteSmoothingTest, RecordsKeepTheNewestStampAndExtrapolateByTheirAge) {
    RemoteSmoothing s;
    EXPECT_TRUE(s.Receive(Record(2.0, {0, 0, 0}, {0, 0, 100})));
    EXPECT_FALSE(s.Receive(Record(1.8, {0, 0, -20}, {0, 0, 100}))) << "late: it would send the copy back in time";
    // An equal stamp is refused too; had it been accepted, the destination checked below would
    // start from (9, 9, 9).
    EXPECT_FALSE(s.Receive(Record(2.0, {9, 9, 9}, {})));
    EXPECT_EQ(s.records(), 1);
    s.UpdateDestination(2.3);
    // The record is 2.3 - 2.0 = 0.3 s old, and at 100 m/s that puts the destination 30 m ahead.
    EXPECT_TRUE(VectorNear(s.dest, {0, 0, 30}, 1e-3f));
    s.law = RemoteSmoothing::Ground();
    s.UpdateDestination(2.3);
    EXPECT_TRUE(VectorNear(s.dest, {0, 0, 15}, 1e-3f)) << "the ground law uses half the age";
}

// ---------------------------------------------------------------- the stream between two clients

// A content folder with a scripted aircraft and its player network object.
class PathContent {
public:
    PathContent() {
        // The process id and the test's name keep parallel runs and different tests apart. Since
        // current_test_info() is null outside a running test, this class can only be created
        // inside one.
        root_ =
            std::filesystem::temp_directory_path() / ("sortie-pose-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_);
        // The streams are temporaries, so each file is closed at the end of its statement and
        // complete before a client loads it. The jet is kinematic and without gravity, so physics
        // adds nothing to the scripted path.
        std::ofstream(root_ / "TestJet.json") << R"({"kind": "prefab", "object": {"name": "TestJet", "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "FlightPathProbe"}]}})";
        std::ofstream(root_ / "TestJet_player_network.json")
            << R"({"kind": "prefab", "object": {"name": "TestJet_player_network", "components": [
            {"type": "NetworkView"}, {"type": "PlayerManagerNET", "aircraftPrefab": "TestJet"}]}})";
    }
    ~PathContent() {
        std::error_code ec;
        // The overload with an error code does not throw when the folder cannot be removed, which
        // a destructor must not do.
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& folder() const { return root_; }

private:
    std::filesystem::path root_;
};

struct Flight {
    double worstError = 0;  // m, copy to owner, relative to each one's sea level, after the warm-up
    // Counted over the whole flight, warm-up included, unlike the error above.
    int records = 0;
    bool snapped = false;
    bool stampWentBack = false;
};

// Alpha flies the path; Bravo's copy follows at 5 records a second over a line of 200 ms one way from the owner to
// the copy: 100 ms from Alpha to the server and 100 ms on to Bravo.
Flight Fly(float turnLoad, double loss, double jitter) {
    MainGamePlay::ResetSession();
    // Declared before the harness, so the folder is deleted only after the clients that load from
    // it are gone.
    PathContent content;
    engine::NetHarness net(content.folder());
    engine::NetHarness::Link link;
    link.delay = 0.1;
    link.jitter = jitter;
    link.streamLoss = loss;
    link.reorderStreams = jitter > 0;
    net.SetLink(link);
    engine::NetHarness::Peer& a = net.AddPeer("Alpha");
    engine::NetHarness::Peer& b = net.AddPeer("Bravo");
    const Vector3 seaA(0, 0, 0), seaB(-700, 3, 2500);
    for (auto [p, at] : {std::pair{&a, seaA}, std::pair{&b, seaB}})
        net.With(*p, [&] {
            engine::GameObject* sea = p->world->CreateGameObject("SeaLevel");
            sea->tag = "SeaLevel";
            sea->transform()->SetPosition(at);
            // Set on the template before anything is spawned, so the aircraft built from it
            // already has the chosen turn.
            engine::Resources::Load("TestJet")->GetComponent<FlightPathProbe>()->turnLoad = turnLoad;
        });
    EXPECT_TRUE(net.RunUntil([&] {
        return a.client->state() == engine::NetClient::State::Connected &&
               b.client->state() == engine::NetClient::State::Connected;
    }));
    a.client->CreateRoom("R");
    EXPECT_TRUE(net.RunUntil([&] { return a.client->inRoom(); }));
    b.client->JoinRoom("R");
    EXPECT_TRUE(net.RunUntil([&] { return b.client->inRoom(); }));
    const Vector3 spawn(100, 2000, -500);
    PlayerManagerNET* mine = nullptr;
    net.With(a, [&] {
        // The creation data is the offset from Alpha's sea level followed by the team, the two
        // entries that ReadCreationData expects.
        engine::GameObject* go =
            a.client->Instantiate("TestJet_player_network", spawn, Quaternion::identity(), 0, {spawn - seaA, 1});
        mine = go->GetComponent<PlayerManagerNET>();
    });
    PlayerManagerNET* copy = nullptr;
    EXPECT_TRUE(net.RunUntil(
        [&] {
            // Waiting for the first record as well ensures that the stamp read below comes from
            // the stream.
            for (PlayerManagerNET* m : b.world->FindObjectsOfType<PlayerManagerNET>())
                if (m->isRemote() && m->smoothing.hasRecord()) copy = m;
            return copy != nullptr;
        },
        5.0));
    Flight f;
    if (!copy || !mine) return f;
    double lastStamp = copy->smoothing.state.timestamp;
    // Warm-up: the copy starts at the creation point and is pulled onto the track.
    const double warmUp = 8.0, measured = 20.0;
    // One harness step is taken as 1/60 s, so the run has 28 × 60 = 1680 frames, of which the
    // first 480 are warm-up.
    for (int frame = 0; frame < static_cast<int>((warmUp + measured) * 60); ++frame) {
        net.Step();
        const PoseRecord::State& s = copy->smoothing.state;
        f.stampWentBack = f.stampWentBack || s.timestamp < lastStamp;
        lastStamp = s.timestamp;
        f.snapped = f.snapped || copy->smoothing.c > 0;
        // Placed after the stamp check, so the warm-up is left out of the error alone.
        if (frame < warmUp * 60) continue;
        // Both positions belong to the same moment, so the delay is part of the error: at 250 m/s,
        // 200 ms are 50 m that the extrapolation has to make up.
        const Vector3 owner = mine->aircraft->transform()->position() - seaA;
        const Vector3 shown = copy->aircraft->transform()->position() - seaB;
        f.worstError = std::max(f.worstError, static_cast<double>(Vector3::Distance(owner, shown)));
    }
    f.records = copy->smoothing.records();
    MainGamePlay::ResetSession();
    return f;
}

TEST(PoseStreamTest, InStraightFlightTheCopyStaysWithinTwoMetres) {
    const Flight f = Fly(0.0f, 0.0, 0.0);
    EXPECT_LT(f.worstError, 2.0);
    // 28 s at 5 records a second give 140, so the limit leaves room for a few.
    EXPECT_GT(f.records, 130);  // 5 a second
    EXPECT_FALSE(f.snapped);
}

TEST(PoseStreamTest, InAHeldFiveGTurnAt250MetresASecondTheCopyStaysWithinThirtyMetresWithoutSnapping) {
    const Flight f = Fly(5.0f, 0.0, 0.0);
    EXPECT_LT(f.worstError, 30.0);
    EXPECT_GT(f.worstError, 10.0) << "the blend lags in a turn: about 24 m by the law";
    EXPECT_FALSE(f.snapped);
}

TEST(PoseStreamTest, UnderTenPercentLossAndReorderingTheCopyStaysWithinFortyMetresAndNeverGoesBack) {
    // 10 % of the records lost between the owner and the copy (5.1 % on each leg), and a jitter that lets some
    // overtake the one before.
    const Flight f = Fly(5.0f, 1.0 - std::sqrt(0.9), 0.06);
    EXPECT_LT(f.worstError, 40.0);
    // Jitter makes some records arrive late; the copy's stamp holds still because Receive turns
    // those away.
    EXPECT_FALSE(f.stampWentBack);
    EXPECT_FALSE(f.snapped);
    // The limit is 133 of 140 records; a loss of 10 % alone leaves about 126.
    EXPECT_LT(f.records, 28 * 5 * 0.95) << "some records were lost or came too late";
}

}  // namespace
}  // namespace sortie
