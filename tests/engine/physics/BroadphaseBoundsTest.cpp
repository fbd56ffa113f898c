#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// Moving bodies keep broadphase boxes that reach well ahead of them and are refitted only once the body has left
// them. These cases check that such a box never keeps a pair from being found, keeps a lost contact alive, or lets
// a query find a part where it no longer is.
Quaternion Along(const Vector3& direction) {
    return Quaternion::LookRotation(direction.normalized(),
                                    std::fabs(direction.normalized().y) > 0.9f ? Vector3::forward() : Vector3::up());
}

// A 15 m jet-sized box flying at 300 m/s (6 m a step) along its long axis, without gravity or drag.
Rigidbody* FastJet(GameObject* go, const Vector3& at, const Vector3& direction) {
    go->transform()->SetPositionAndRotation(at, Along(direction));
    go->AddComponent<BoxCollider>()->size = {3, 3, 15};
    auto* body = go->AddComponent<Rigidbody>();
    body->mass = 12000.0f;
    body->useGravity = false;
    body->drag = 0.0f;
    body->angularDrag = 0.0f;
    body->SetVelocity(direction.normalized() * 300.0f);
    return body;
}

struct WingedJet {
    GameObject* jet;
    GameObject* wing;
    SphereCollider* sensor;
};

class BroadphaseBoundsTest : public PhysicsTest {
protected:
    // A slim fast jet 1 km up flying along z, with a wing (x 1 to 9 m) and a sensor (a trigger 5 m to the left).
    WingedJet MakeWingedJet() {
        GameObject* jet = Make("Jet");
        FastJet(jet, {0, 1000, 0}, {0, 0, 1});
        jet->GetComponent<BoxCollider>()->size = {1.5f, 1.5f, 15};
        GameObject* wing = Make("Wing", jet);
        wing->transform()->SetLocalPosition({5, 0, 0});
        wing->AddComponent<BoxCollider>()->size = {8, 0.3f, 3};
        GameObject* sensor = Make("Sensor", jet);
        sensor->transform()->SetLocalPosition({-5, 0, 0});
        auto* ball = sensor->AddComponent<SphereCollider>();
        ball->radius = 0.5f;
        ball->isTrigger = true;
        return {jet, wing, ball};
    }
};

struct WayCase {
    const char* name;
    Vector3 direction;  // of the flight
    float distance;     // from the jet's centre to the obstacle's near face, m
};

class FastBodyMeetsWhatIsInItsWay : public BroadphaseBoundsTest, public ::testing::WithParamInterface<WayCase> {};

// A 10 m thick wall across the path, near (inside the first box the jet is given) or far (met after its box was
// refitted several times), in every direction a box could be stretched.
TEST_P(FastBodyMeetsWhatIsInItsWay, AWallAcrossItsPath) {
    const WayCase& c = GetParam();
    physics().SetGravity(Vector3::zero());
    const Vector3 d = c.direction.normalized();
    const Vector3 start(10, 500, -20);
    GameObject* wall = Make("Wall");
    wall->transform()->SetPositionAndRotation(start + d * (c.distance + 5.0f), Along(d));
    wall->AddComponent<BoxCollider>()->size = {400, 400, 10};
    GameObject* jet = Make("Jet");
    FastJet(jet, start, d);
    jet->AddComponent<ContactProbe>();
    const int steps = static_cast<int>(c.distance / 6.0f) + 6;
    Steps(steps);
    EXPECT_GE(journal.Count("Jet.OnCollisionEnter(Wall)"), 1) << c.name << ::testing::PrintToString(journal.Texts());
    // Stopped at the wall, not through it.
    EXPECT_LT(Vector3::Dot(jet->transform()->position() - start, d), c.distance + 10.0f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Directions, FastBodyMeetsWhatIsInItsWay,
                         ::testing::Values(WayCase{"NearAlongZ", {0, 0, 1}, 30}, WayCase{"FarAlongZ", {0, 0, 1}, 400},
                                           WayCase{"FarBackAlongZ", {0, 0, -1}, 400},
                                           WayCase{"FarAlongX", {1, 0, 0}, 400},
                                           WayCase{"FarBackAlongX", {-1, 0, 0}, 400},
                                           WayCase{"FarDown", {0, -1, 0}, 400}, WayCase{"FarUp", {0, 1, 0}, 400},
                                           WayCase{"FarDiagonal", {1, -1, 1}, 400},
                                           WayCase{"FarBackDiagonal", {-1, 1, -1}, 400}),
                         [](const ::testing::TestParamInfo<WayCase>& i) { return std::string(i.param.name); });

// A jet diving at 300 m/s into rolling terrain of 20 m cells from 200 m up; and bullets fired at a jet flying
// across their path, which meet it only because its box follows it.
TEST_F(BroadphaseBoundsTest, FastBodiesMeetTheTerrainAndAMovingJet) {
    GameObject* t = Make("Terrain");
    t->transform()->SetPosition({-2000, 0, -2000});
    auto* terrain = t->AddComponent<TerrainCollider>();
    terrain->size = {4000, 100, 4000};
    terrain->Generate(201, [](float u, float v) { return 0.5f + 0.3f * std::sin(u * 11.0f) * std::cos(v * 7.0f); });
    physics().SetGravity(Vector3::zero());
    GameObject* diver = Make("Diver");
    FastJet(diver, {0, 200, 0}, {0, -1, 2});
    diver->AddComponent<ContactProbe>();

    // The target crosses x = 0 at z = 1000 after 40 steps (at 100 m/s); the bullets, 1 000 m/s along z, meet it there.
    GameObject* target = Make("Target");
    FastJet(target, {-80, 600, 1000}, {1, 0, 0});
    target->GetComponent<Rigidbody>()->SetVelocity({100, 0, 0});
    target->AddComponent<ContactProbe>();
    for (int i = 0; i < 5; ++i) {
        GameObject* b =
            SphereAt("Bullet" + std::to_string(i), {static_cast<float>(i) * 0.5f - 1.0f, 600, 200}, 0.05f, true, 0.1f);
        auto* rb = b->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->drag = 0.0f;
        rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
        rb->SetVelocity({0, 0, 1000});
    }
    Steps(80);
    EXPECT_GE(journal.Count("Diver.OnCollisionEnter(Terrain)"), 1) << ::testing::PrintToString(journal.Texts());
    int hits = 0;
    for (int i = 0; i < 5; ++i)
        if (journal.Count("Target.OnCollisionEnter(Bullet" + std::to_string(i) + ")") > 0) ++hits;
    EXPECT_EQ(hits, 5) << ::testing::PrintToString(journal.Texts());
}

struct DriftCase {
    const char* name;
    float speed;  // m/s apart
};

class DriftingApart : public BroadphaseBoundsTest, public ::testing::WithParamInterface<DriftCase> {};

// A box resting on another drifts off it, slowly (it stays inside the box its last refit gave it for many steps)
// or fast: the contact ends once and is not reported again.
TEST_P(DriftingApart, LosesItsContact) {
    const DriftCase& c = GetParam();
    Ground();
    GameObject* crate = BoxAt("Crate", {0, 0.5f, 0}, {2, 1, 2}, true, 50.0f);
    crate->AddComponent<ContactProbe>();
    Steps(10);
    ASSERT_EQ(journal.Count("Crate.OnCollisionEnter(Ground)"), 1);
    auto* rb = crate->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({0, c.speed, 0});
    Steps(static_cast<int>(2.0f / (c.speed * kDt)) + 2);  // 2 m apart
    ASSERT_GT(crate->transform()->position().y, 2.0f) << c.name;
    EXPECT_EQ(journal.Count("Crate.OnCollisionExit(Ground)"), 1) << c.name;
    journal.Clear();
    Steps(20);
    EXPECT_TRUE(journal.Texts().empty()) << c.name << ::testing::PrintToString(journal.Texts());
}

INSTANTIATE_TEST_SUITE_P(Speeds, DriftingApart, ::testing::Values(DriftCase{"Slow", 0.5f}, DriftCase{"Fast", 50.0f}),
                         [](const ::testing::TestParamInfo<DriftCase>& i) { return std::string(i.param.name); });

struct WhereCase {
    const char* name;
    int steps;            // flown before the queries
    bool teleportedBack;  // then moved 40 m back along its path by its transform
    bool burning;         // its mass and centre of mass change at each step of the first half, as fuel burning does
};

class QueriesFindFastParts : public BroadphaseBoundsTest, public ::testing::WithParamInterface<WhereCase> {};

// A jet at 300 m/s along z with a wing (x 1 to 9 m) and a sensor (a trigger 5 m to the left). Rays and overlaps
// find each part where it is now, and not where its box may still reach.
TEST_P(QueriesFindFastParts, WhereTheyAre) {
    const WhereCase& c = GetParam();
    physics().SetGravity(Vector3::zero());
    const auto [jet, wing, ball] = MakeWingedJet();
    auto* body = jet->GetComponent<Rigidbody>();
    for (int i = 0; i < c.steps; ++i) {
        if (c.burning && i < c.steps / 2) {
            body->mass -= 1.0f;
            body->SetCenterOfMass({0, 0, 0.01f * static_cast<float>(i % 7)});
        }
        Steps(1);
    }
    if (c.teleportedBack) {
        jet->transform()->SetPosition(jet->transform()->position() - Vector3(0, 0, 40));
        physics().SyncTransforms();  // queries bring poses up once a frame; this is the same frame
    }
    const float z = jet->transform()->position().z;
    ASSERT_GT(z, 40.0f);
    // Here, where it was five steps ago, and 40 m ahead (inside its box; where it was before a teleport).
    for (const float back : {0.0f, 30.0f, -40.0f}) {
        const bool here = back == 0.0f;
        const std::string where = std::string(c.name) + " at " + std::to_string(back) + " m back";
        RaycastHit hit;
        const bool ray = physics().Raycast({5, 990, z - back}, Vector3::up(), hit, 20.0f);
        EXPECT_EQ(ray, here) << where;
        if (ray) {
            EXPECT_EQ(hit.collider->gameObject(), wing) << where;
        }
        const std::vector<Collider*> wings = physics().OverlapSphere({5, 1000, z - back}, 0.5f);
        EXPECT_EQ(wings.size(), here ? 1u : 0u) << where;
        const std::vector<Collider*> sensors =
            physics().OverlapSphere({-5, 1000, z - back}, 0.2f, kAllLayers, QueryTriggerInteraction::Collide);
        EXPECT_EQ(sensors.size(), here ? 1u : 0u) << where;
        if (sensors.size() == 1) {
            EXPECT_EQ(sensors[0], ball) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Flights, QueriesFindFastParts,
                         ::testing::Values(WhereCase{"AfterOneBox", 10, false, false},
                                           WhereCase{"AfterSeveral", 60, false, false},
                                           WhereCase{"TeleportedBack", 60, true, false},
                                           WhereCase{"Burning", 10, false, true},
                                           WhereCase{"BurningLong", 60, false, true}),
                         [](const ::testing::TestParamInfo<WhereCase>& i) { return std::string(i.param.name); });

// A jet whose centre of mass moves at each step for a while (its parts re-posed between steps), then flies on
// past a row of short static triggers end to end beside its path, which its wing and its sensor pass through:
// each is met once, at one step end at least, and every one is reported.
TEST_F(BroadphaseBoundsTest, PartsMeetEveryTriggerAlongThePath) {
    physics().SetGravity(Vector3::zero());
    const auto [jet, wing, ball] = MakeWingedJet();
    jet->AddComponent<ContactProbe>();
    // Pieces 8 m long (more than a step's 6 m): the sensor's on the left, the wing's on the right.
    constexpr int kPieces = 100;
    for (int i = 0; i < kPieces; ++i) {
        const float z = 24.0f + 8.0f * static_cast<float>(i);
        BoxAt("Left" + std::to_string(i), {-5, 1000, z}, {0.6f, 0.6f, 7.9f}, false)
            ->GetComponent<Collider>()
            ->isTrigger = true;
        BoxAt("Right" + std::to_string(i), {9, 1000, z}, {0.6f, 0.2f, 7.9f}, false)
            ->GetComponent<Collider>()
            ->isTrigger = true;
    }
    auto* body = jet->GetComponent<Rigidbody>();
    for (int i = 0; i < 160; ++i) {
        if (i % 40 < 20) {
            body->mass -= 1.0f;
            body->SetCenterOfMass({0, 0, 0.01f * static_cast<float>(i % 7)});
        }
        Steps(1);
    }
    ASSERT_GT(jet->transform()->position().z, 24.0f + 8.0f * kPieces);
    int missed = 0;
    for (int i = 0; i < kPieces; ++i)
        for (const char* side : {"Left", "Right"}) {
            const std::string piece = side + std::to_string(i);
            if (journal.Count("Jet.OnTriggerEnter(" + piece + ")") != 1) {
                ++missed;
                ADD_FAILURE() << piece << " entered " << journal.Count("Jet.OnTriggerEnter(" + piece + ")");
            }
        }
    EXPECT_EQ(missed, 0);
}

// The jet number a name starts with ("J12Wing" is 12), or -1.
int JetOf(const std::string& name) {
    if (name.size() < 2 || name[0] != 'J' || !std::isdigit(static_cast<unsigned char>(name[1]))) return -1;
    return std::stoi(name.substr(1));
}

// 64 jets in pairs flying side by side, each with a wing, a sensor that reaches the other of its pair, and a
// carried store with a fuse: the sensors report the other jet of their pair, and no jet ever meets its own parts.
TEST_F(BroadphaseBoundsTest, SixtyFourJetsNeverMeetTheirOwnParts) {
    physics().SetGravity(Vector3::zero());
    for (int i = 0; i < 64; ++i) {
        const std::string name = "J" + std::to_string(i);
        const int pair = i / 2;
        const Vector3 at(static_cast<float>(pair % 8) * 300.0f + static_cast<float>(i % 2) * 6.0f, 2000,
                         static_cast<float>(pair / 8) * 300.0f);
        GameObject* jet = Make(name);
        FastJet(jet, at, {0, 0, 1});
        jet->AddComponent<ContactProbe>();
        GameObject* wing = Make(name + "Wing", jet);
        wing->transform()->SetLocalPosition({0, 0, -3});
        wing->AddComponent<BoxCollider>()->size = {5, 0.3f, 3};
        GameObject* sensor = Make(name + "Sensor", jet);
        auto* ball = sensor->AddComponent<SphereCollider>();
        ball->radius = 5.0f;
        ball->isTrigger = true;
        GameObject* store = Make(name + "Store", jet);
        store->transform()->SetLocalPosition({0, -2, 0});
        store->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 3};
        auto* rb = store->AddComponent<Rigidbody>();
        rb->mass = 200.0f;
        rb->detectCollisions = false;
        rb->useGravity = false;
        GameObject* fuse = Make(name + "Fuse", store);
        auto* f = fuse->AddComponent<SphereCollider>();
        f->radius = 1.0f;
        f->isTrigger = true;
        store->AddComponent<FixedJoint>()->connectedBody = jet->GetComponent<Rigidbody>();
    }
    Steps(50);
    int withPartner = 0;
    for (const std::string& t : journal.Texts()) {
        const std::size_t open = t.find('('), dot = t.find('.');
        ASSERT_NE(open, std::string::npos) << t;
        const int self = JetOf(t.substr(0, dot));
        const int other = JetOf(t.substr(open + 1, t.size() - open - 2));
        EXPECT_NE(self, other) << t;
        if (self >= 0 && other == (self ^ 1)) ++withPartner;
    }
    EXPECT_GE(withPartner, 64) << ::testing::PrintToString(journal.Texts());
}

}  // namespace
}  // namespace sortie::engine::test
