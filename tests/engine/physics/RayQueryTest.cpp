/*
 * Compares the world's ray queries with a plain loop that asks each collider by itself. SetUp
 * builds one scene with many shapes and records its colliders, a table of rays is run through both
 * ways, and the two answers must agree exactly. The table also names the object each ray should
 * hit, so the loop itself is checked as well. The list of recorded colliders has to match the
 * scene: one that is left out could be hit by the world query but not by the loop.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// A layer number, not a mask; the queries shift it, 1 << 8.
constexpr int kGround = 8;

// Every kind of thing a world query walks past: rolling terrain on the ground layer, a tilted triangle mesh, a
// long thin slab, a sphere, a trigger in front of a wall, and a body of several parts (a hull, a capsule, trigger
// spheres) high above the terrain, as an aircraft carries them.
class RayQueryTest : public PhysicsTest {
protected:
    // Heights are spaced so that a ray can single out one thing: the terrain's size allows 50 m,
    // the mesh, ball, gate and wall are at 60 to 70, and the jet is at 200. The slab's top is at
    // 45.25.
    void SetUp() override {
        GameObject* t = Make("Terrain");
        t->SetLayer(kGround);
        t->transform()->SetPosition({-500, 0, -500});
        auto* terrain = t->AddComponent<TerrainCollider>();
        terrain->size = {1000, 50, 1000};
        terrain->Generate(65, [](float u, float v) { return 0.5f + 0.3f * std::sin(u * 11.0f) * std::cos(v * 13.0f); });
        Keep(terrain);

        GameObject* m = Make("Mesh");
        m->transform()->SetPosition({100, 60, 0});
        auto* mesh = m->AddComponent<MeshCollider>();
        mesh->vertices = {{-10, 0, -10}, {10, 3, -10}, {10, 5, 10}, {-10, 2, 10}};
        mesh->triangles = {0, 2, 1, 0, 3, 2};
        Keep(mesh);

        Keep(BoxAt("Slab", {0, 45, 200}, {300, 0.5f, 4}, false)->GetComponent<Collider>());
        Keep(SphereAt("Ball", {-100, 70, 0}, 5, false)->GetComponent<Collider>());
        GameObject* gate = BoxAt("Gate", {0, 60, -50}, {10, 10, 1}, false);
        gate->GetComponent<Collider>()->isTrigger = true;
        Keep(gate->GetComponent<Collider>());
        Keep(BoxAt("Wall", {0, 60, -60}, {10, 10, 1}, false)->GetComponent<Collider>());

        // The jet's own box is around the point where several rays start. A ray that starts inside
        // a box does not hit it, so these rays go on to the parts below.
        GameObject* jet = BoxAt("Jet", {3, 200, 7}, {2, 1, 12}, false);
        Keep(jet->GetComponent<Collider>());
        GameObject* wing = Make("Wing", jet);
        wing->transform()->SetLocalPosition({0, -1.5f, 0});
        auto* capsule = wing->AddComponent<CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 9.0f;
        capsule->direction = 0;
        Keep(capsule);
        // The parts sit on a slant, 1 m apart in x and 3 m in z, so only Part1 is straight under
        // the jet's centre. Its top is 0.3 m below that centre and the wing's is 1.1 m below,
        // which is why Part1 comes first when triggers count and Wing when they do not.
        for (int k = 0; k < 3; ++k) {
            GameObject* part = Make("Part" + std::to_string(k), jet);
            part->transform()->SetLocalPosition({static_cast<float>(k) - 1.0f, -0.9f, static_cast<float>(k) * 3 - 3});
            auto* s = part->AddComponent<SphereCollider>();
            s->radius = 0.6f;
            s->isTrigger = true;
            Keep(s);
        }
        // Added after the child colliders, which must still end up attached to it: the ignore
        // filter and the rigidbody in a hit depend on that. Without gravity the jet keeps its
        // height through the step.
        jet_ = jet->AddComponent<Rigidbody>();
        jet_->mass = 12000.0f;
        jet_->useGravity = false;
        Steps(1);
    }

    // Call this for every collider added to the scene, or BruteForce and the RaycastAll test will
    // not know of it.
    void Keep(Collider* c) { colliders_.push_back(c); }

    // Each collider on its own, the nearest that the query's filters let through.
    std::optional<RaycastHit> BruteForce(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
                                         bool triggers, const Rigidbody* ignore) const {
        std::optional<RaycastHit> best;
        for (Collider* c : colliders_) {
            // The filters run before the ray, so a collider that is masked off can never hide one
            // behind it.
            if ((mask & (1 << c->gameObject()->layer())) == 0 || (c->isTrigger && !triggers)) continue;
            if (ignore != nullptr && c->attachedRigidbody() == ignore) continue;
            RaycastHit h;
            // Each collider gets the full maxDistance, not the best distance so far, so its
            // numbers do not depend on the order of the list. On a tie the earlier collider stays.
            if (c->Raycast(origin, direction, h, maxDistance) && (!best || h.distance < best->distance)) best = h;
        }
        return best;
    }

    std::vector<Collider*> colliders_;
    Rigidbody* jet_ = nullptr;
};

// Takes the query's hit first and the reference second. EXPECT_EQ compares floats without
// tolerance, so a query that worked out the point or normal in another way would fail on the last
// digit.
void ExpectSameHit(const RaycastHit& got, const RaycastHit& want, const std::string& name) {
    EXPECT_EQ(got.collider, want.collider) << name;
    EXPECT_EQ(got.rigidbody, want.rigidbody) << name;
    EXPECT_EQ(got.transform, want.transform) << name;
    // Bit for bit: the query reports what the collider itself finds.
    EXPECT_EQ(got.distance, want.distance) << name;
    EXPECT_EQ(got.point.x, want.point.x) << name;
    EXPECT_EQ(got.point.y, want.point.y) << name;
    EXPECT_EQ(got.point.z, want.point.z) << name;
    EXPECT_EQ(got.normal.x, want.normal.x) << name;
    EXPECT_EQ(got.normal.y, want.normal.y) << name;
    EXPECT_EQ(got.normal.z, want.normal.z) << name;
}

// One row of the table. Directions need not have unit length, such as {1, -1, 0.5}; the query and
// the colliders are handed the same raw vector and must treat it alike.
struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    int mask;
    bool triggers;         // hit triggers (Collide) or not (Ignore)
    bool ignoreOwnParts;   // the jet's own colliders are skipped
    const char* expected;  // the object that must be hit, nullptr for none
};

// Rows worth checking by hand: the ray from far outside drops 0.15 m per metre, so it crosses the
// field's edge at x = -500 at height 400 - 375 = 25, within the terrain's 50 m. The short vertical
// ray ends at y = 90, still above the ground. Towards the wall, the gate's face is 19.5 m away and
// the wall's 29.5. The slab is met 4.75 m down, or 250 m along its length.
const RayCase kRays[] = {
    {"long height ray from inside the jet to the ground",
     {3, 200, 7},
     {0, -1, 0},
     50000,
     1 << kGround,
     false,
     false,
     "Terrain"},
    {"long height ray from inside the jet, every layer",
     {3, 200, 7},
     {0, -1, 0},
     50000,
     kAllLayers,
     false,
     false,
     "Wing"},
    {"the same ray ignoring the jet's own parts", {3, 200, 7}, {0, -1, 0}, 50000, kAllLayers, false, true, "Terrain"},
    {"the jet's trigger parts when triggers count", {3, 200, 7}, {0, -1, 0}, 50000, kAllLayers, true, false, "Part1"},
    {"infinite ray down", {3, 200, 7}, {0, -1, 0}, Mathf::Infinity, 1 << kGround, false, false, "Terrain"},
    {"short vertical ray stopping above the ground", {300, 100, 300}, {0, -1, 0}, 10, kAllLayers, true, false, nullptr},
    {"slanted long ray to the terrain", {0, 300, 0}, {1, -1, 0.5f}, 50000, kAllLayers, false, false, "Terrain"},
    {"slanted ray from far outside the terrain",
     {-3000, 400, 100},
     {1, -0.15f, 0.02f},
     50000,
     1 << kGround,
     false,
     false,
     "Terrain"},
    {"vertical ray onto the thin slab", {120, 50, 201}, {0, -1, 0}, 50000, kAllLayers, false, false, "Slab"},
    {"ray along the slab's length onto its end", {-400, 45, 200}, {1, 0, 0}, 1000, kAllLayers, false, false, "Slab"},
    {"vertical ray onto the sphere", {-101, 100, 1}, {0, -1, 0}, 500, kAllLayers, false, false, "Ball"},
    {"vertical ray onto the mesh", {101, 100, 1}, {0, -1, 0}, 500, kAllLayers, false, false, "Mesh"},
    {"slanted ray onto the mesh", {80, 90, -5}, {0.5f, -1, 0.2f}, 500, kAllLayers, false, false, "Mesh"},
    {"wall behind a trigger, triggers ignored", {0, 60, -30}, {0, 0, -1}, 500, kAllLayers, false, false, "Wall"},
    {"the trigger in front of the wall", {0, 60, -30}, {0, 0, -1}, 500, kAllLayers, true, false, "Gate"},
    {"starting inside the wall", {0, 60, -60}, {0, 0.2f, -1}, 100, kAllLayers, false, false, nullptr},
    {"starting inside the sphere, going down to the ground",
     {-100, 70, 0},
     {0, -1, 0},
     500,
     kAllLayers,
     false,
     false,
     "Terrain"},
    {"up from under the terrain", {10, -20, 10}, {0, 1, 0}, 100, 1 << kGround, false, false, "Terrain"},
    {"horizontal ray above everything", {0, 1000, 0}, {1, 0, 0}, 50000, kAllLayers, true, false, nullptr},
    {"masked off: the ground layer only, above the slab",
     {120, 50, 201},
     {0, -1, 0},
     50000,
     1 << kGround,
     false,
     false,
     "Terrain"},
};

TEST_F(RayQueryTest, EveryRayHitsWhatTheCollidersThemselvesFind) {
    for (const RayCase& c : kRays) {
        const auto want =
            BruteForce(c.origin, c.direction, c.maxDistance, c.mask, c.triggers, c.ignoreOwnParts ? jet_ : nullptr);
        RaycastHit got;
        bool hit;
        // RaycastIgnoring takes a body instead of a trigger policy, so c.triggers reaches only
        // BruteForce on this path. The row that uses it has triggers off.
        if (c.ignoreOwnParts)
            hit = physics().RaycastIgnoring(c.origin, c.direction, got, c.maxDistance, c.mask, jet_);
        else
            hit = physics().Raycast(c.origin, c.direction, got, c.maxDistance, c.mask,
                                    c.triggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit) << c.name;
            EXPECT_FALSE(want.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(want.has_value()) << c.name;
        // Checks the reference before the query: if this fails, the scene or a collider's own ray
        // test has changed, not the world query.
        EXPECT_EQ(want->collider->gameObject()->name, c.expected) << c.name;
        ASSERT_TRUE(hit) << c.name;
        ExpectSameHit(got, *want, c.name);
    }
}

TEST_F(RayQueryTest, RaycastAllFindsEachColliderOnceAtItsOwnNearestHit) {
    for (const RayCase& c : kRays) {
        // RaycastAll is given no body to leave out, so such a row has nothing to compare with.
        if (c.ignoreOwnParts) continue;
        const auto all =
            physics().RaycastAll(c.origin, c.direction, c.maxDistance, c.mask,
                                 c.triggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore);
        std::vector<RaycastHit> want;
        for (Collider* col : colliders_) {
            if ((c.mask & (1 << col->gameObject()->layer())) == 0 || (col->isTrigger && !c.triggers)) continue;
            RaycastHit h;
            // Each collider adds at most one hit, so terrain that a slanted ray crosses several
            // times must still appear once, at its nearest crossing. Rows that expect nothing must
            // give two empty lists.
            if (col->Raycast(c.origin, c.direction, h, c.maxDistance)) want.push_back(h);
        }
        // The sort looks at distance alone and is not stable, so a new row should not hit two
        // colliders at exactly the same distance: their order here would be undefined.
        std::sort(want.begin(), want.end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        ASSERT_EQ(all.size(), want.size()) << c.name;
        for (std::size_t i = 0; i < all.size(); ++i)
            ExpectSameHit(all[i], want[i], std::string(c.name) + " #" + std::to_string(i));
    }
}

// The jet moves between queries: the rays follow it without a step in between.
TEST_F(RayQueryTest, RaysFollowABodyMovedSinceTheLastStep) {
    // The first place is where the jet already stands; the others take it away from there, the
    // last to above the mesh, whose surface is at about 62.75 under that point.
    for (const Vector3& at : {Vector3(3, 200, 7), Vector3(-250, 90, 120), Vector3(101, 75, 1)}) {
        jet_->transform()->SetPosition(at);
        const Vector3 from = at + Vector3(0, 20, 0);
        const auto want = BruteForce(from, Vector3::down(), 50000, kAllLayers, false, nullptr);
        RaycastHit got;
        ASSERT_TRUE(want.has_value());
        // Makes sure the reference hit is the jet, about 19.5 m below the start. If the jet had
        // stayed behind, both ways could agree on the ground and the comparison would prove
        // nothing.
        EXPECT_EQ(want->rigidbody, jet_);
        ASSERT_TRUE(physics().Raycast(from, Vector3::down(), got, 50000, kAllLayers, QueryTriggerInteraction::Ignore));
        ExpectSameHit(got, *want, "jet at " + std::to_string(at.x));
    }
}

}  // namespace
}  // namespace sortie::engine::test
