#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

constexpr int kWater = 4;
constexpr int kGround = 8;
constexpr int kVehicles = 9;
constexpr int kBeacons = 10;
constexpr int kGroundMask = (1 << kWater) | (1 << kGround);

// A hit field by field, to the bit.
std::vector<std::uint32_t> Bits(const RaycastHit& h) {
    std::vector<std::uint32_t> bits;
    for (float f : {h.distance, h.point.x, h.point.y, h.point.z, h.normal.x, h.normal.y, h.normal.z}) {
        std::uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        bits.push_back(b);
    }
    return bits;
}

struct DownCase {
    const char* name;
    Vector3 origin;
    float maxDistance;
    float reach;
    int mask;
    QueryTriggerInteraction triggers;
    bool bounded;  // in the world as built, answered from the bounds without casting
};

// The ground lies at 10 m on two terrain tiles meeting along x = 0; a water slab east of them, a runway slab on the
// west tile, a trigger fence on the east one, a beacon on a layer of its own, a vehicle (a body) on another, and
// nothing beyond x = 800.
const DownCase kCases[] = {
    {"from high, looking only near", {-200, 5000, 100}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, true},
    {"from high, looking all the way",
     {-200, 5000, 100},
     50000,
     Mathf::Infinity,
     kGroundMask,
     QueryTriggerInteraction::Ignore,
     false},
    {"from low", {-200, 12, 100}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, false},
    {"from just above the reach", {-200, 45, 100}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, false},
    {"grazing the ground", {-200, 10.0001f, 100}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, false},
    {"from under the ground", {-200, 5, 100}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, true},
    {"along the border of two tiles", {0, 200, 37}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, true},
    {"along the border, low", {0, 11, 37}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, false},
    {"on a tile's corner", {-500, 14, -500}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, false},
    {"onto the runway", {-300, 13, -300}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, false},
    {"from inside the runway", {-300, 10.9f, -300}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, false},
    {"onto the water", {700, 14, 0}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, false},
    {"high over the water", {700, 3000, 0}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, true},
    {"onto the water, its layer only", {700, 14, 0}, 50000, 30, 1 << kWater, QueryTriggerInteraction::Ignore, false},
    {"over nothing", {900, 14, 0}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, true},
    {"over nothing, looking all the way",
     {900, 14, 0},
     50000,
     Mathf::Infinity,
     kGroundMask,
     QueryTriggerInteraction::Ignore,
     true},
    {"too short to reach the ground",
     {-200, 300, 100},
     100,
     Mathf::Infinity,
     kGroundMask,
     QueryTriggerInteraction::Ignore,
     true},
    {"of no length", {-200, 300, 100}, 0, Mathf::Infinity, kGroundMask, QueryTriggerInteraction::Ignore, false},
    {"over the fence, triggers ignored", {200, 16, 50}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, false},
    {"over the fence, triggers taken", {200, 16, 50}, 50000, 30, kGroundMask, QueryTriggerInteraction::Collide, false},
    {"over the fence as the world says",
     {200, 16, 50},
     50000,
     30,
     kGroundMask,
     QueryTriggerInteraction::UseGlobal,
     false},
    {"high over the fence, triggers taken",
     {200, 900, 50},
     50000,
     30,
     kGroundMask,
     QueryTriggerInteraction::Collide,
     false},
    {"onto the vehicle, its layer asked",
     {150, 300, -150},
     50000,
     30,
     kGroundMask | (1 << kVehicles),
     QueryTriggerInteraction::Ignore,
     false},
    {"past the vehicle, ground only", {150, 300, -150}, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore, true},
    {"onto the beacon", {-150, 60, -150}, 50000, 30, 1 << kBeacons, QueryTriggerInteraction::Ignore, false},
    {"high over the beacon", {-150, 900, -150}, 50000, 30, 1 << kBeacons, QueryTriggerInteraction::Ignore, true},
    {"every layer", {-200, 300, 100}, 50000, 30, kAllLayers, QueryTriggerInteraction::Ignore, false},
};

class DownRayTest : public PhysicsTest {
protected:
    void SetUp() override {
        Tile("TerrainWest", {-500, 0, -500});
        Tile("TerrainEast", {0, 0, -500});
        Static(BoxAt("Water", {700, 9, 0}, {100, 2, 100}, false), kWater);
        Static(BoxAt("Runway", {-300, 10.5f, -300}, {45, 1, 300}, false), kGround);
        GameObject* fence = Static(BoxAt("Fence", {200, 14, 50}, {1, 8, 40}, false), kGround);
        fence->GetComponent<Collider>()->isTrigger = true;
        Static(SphereAt("Beacon", {-150, 40, -150}, 3, false), kBeacons);
        GameObject* vehicle = BoxAt("Vehicle", {150, 11, -150}, {4, 2, 6}, true, 3000);
        vehicle->SetLayer(kVehicles);
        vehicle->GetComponent<Rigidbody>()->isKinematic = true;
        objects_.push_back(vehicle);
        Steps(2);
    }

public:
    using PhysicsTest::BoxAt;
    using PhysicsTest::physics;

    GameObject* Static(GameObject* go, int layer) {
        go->SetLayer(layer);
        objects_.push_back(go);
        return go;
    }
    void Tile(const char* name, const Vector3& at) {
        GameObject* t = Static(Make(name), kGround);
        t->transform()->SetPosition(at);
        auto* terrain = t->AddComponent<TerrainCollider>();
        terrain->size = {500, 40, 1000};
        terrain->Generate(33, [](float, float) { return 0.25f; });
    }
    GameObject* Object(const std::string& name) const {
        for (GameObject* go : objects_)
            if (go->name == name) return go;
        return nullptr;
    }

protected:
    // Each case asked as a ray straight down and as a plain ray: with the bounds off the two agree to the bit; with
    // them on, a hit is the plain ray's to the bit, a miss is one, and nothing within reach is a miss or a hit
    // farther than the reach. Returns the cases answered from the bounds.
    std::vector<std::string> CheckAll(const std::string& when) {
        PhysicsWorld& p = physics();
        std::vector<std::string> bounded;
        for (const DownCase& c : kCases) {
            const std::string what = when + ": " + c.name;
            RaycastHit plain;
            const bool plainHit = p.Raycast(c.origin, Vector3::down(), plain, c.maxDistance, c.mask, c.triggers);
            for (bool bounds : {false, true}) {
                p.boundDownRays = bounds;
                const std::uint64_t before = p.downRaysBounded();
                RaycastHit hit;
                const DownRay got = p.RaycastDown(c.origin, hit, c.maxDistance, c.reach, c.mask, c.triggers);
                const bool answered = p.downRaysBounded() != before;
                if (!bounds) {
                    EXPECT_FALSE(answered) << what;
                    EXPECT_NE(got, DownRay::Beyond) << what;
                } else if (answered) {
                    bounded.push_back(c.name);
                }
                if (got == DownRay::Hit) {
                    EXPECT_TRUE(plainHit) << what;
                    if (!plainHit) continue;
                    EXPECT_EQ(hit.collider, plain.collider) << what;
                    EXPECT_EQ(Bits(hit), Bits(plain)) << what;
                } else if (got == DownRay::Miss) {
                    EXPECT_FALSE(plainHit) << what << " (the plain ray hit " << plain.collider->gameObject()->name
                                           << " at " << plain.distance << ")";
                } else {
                    EXPECT_TRUE(!plainHit || plain.distance > c.reach) << what << ": " << plain.distance;
                }
            }
        }
        p.boundDownRays = true;
        return bounded;
    }

    std::vector<GameObject*> objects_;
};

TEST_F(DownRayTest, RaysDownAnswerAsPlainRaysDo) {
    const std::vector<std::string> bounded = CheckAll("as built");
    for (const DownCase& c : kCases) {
        const bool was = std::find(bounded.begin(), bounded.end(), c.name) != bounded.end();
        EXPECT_EQ(was, c.bounded) << c.name;
    }
}

// The bounds follow the world: what moves under a ray, comes, goes or changes its layer is seen by the next ray.
TEST_F(DownRayTest, TheBoundsFollowTheWorld) {
    struct Edit {
        const char* name;
        std::function<void(DownRayTest&)> apply;
    };
    const Edit edits[] = {
        {"the west tile raised under the high rays",
         [](DownRayTest& t) {
             t.Object("TerrainWest")->transform()->SetPosition({-500, 4960, -500});
         }},
        {"the water slab lifted to the high ray's reach",
         [](DownRayTest& t) {
             t.Object("Water")->transform()->SetPosition({700, 2980, 0});
         }},
        {"a slab put out over nothing",
         [](DownRayTest& t) {
             t.Static(t.BoxAt("Slab", {900, 2, 0}, {20, 2, 20}, false), kGround);
         }},
        {"the beacon moved up to the high ray",
         [](DownRayTest& t) {
             t.Object("Beacon")->transform()->SetPosition({-150, 880, -150});
         }},
        {"the vehicle put on the ground's layer", [](DownRayTest& t) { t.Object("Vehicle")->SetLayer(kGround); }},
        {"queries take triggers no more", [](DownRayTest& t) { t.physics().queriesHitTriggers = false; }},
        {"the east tile disabled",
         [](DownRayTest& t) { t.Object("TerrainEast")->GetComponent<Collider>()->SetEnabled(false); }},
        {"the world's origin shifted",
         [](DownRayTest& t) {
             t.physics().ShiftOrigin({-250, -3, 130});
         }},
    };
    for (const Edit& e : edits) {
        e.apply(*this);
        CheckAll(std::string(e.name) + ", at once");
        Steps(1);
        CheckAll(std::string(e.name) + ", a step later");
    }
}

// A ray down syncs the world where a plain ray would: the bodies moved since the step are placed by the first query
// that can meet them, whether or not the bounds answer it.
TEST_F(DownRayTest, ARayDownSyncsAsAPlainRayDoes) {
    for (bool bounds : {false, true}) {
        physics().boundDownRays = bounds;
        GameObject* vehicle = Object("Vehicle");
        vehicle->transform()->SetPosition({-200, 3000, 100});
        world.Step(0.0f);  // a frame without a physics step
        RaycastHit hit;
        // Ground only: the vehicle's layer is not asked, so only the static solids are brought up to date.
        const std::uint64_t staticSyncs = physics().staticOnlySyncs();
        physics().RaycastDown({-200, 5000, 100}, hit, 50000, 30, kGroundMask, QueryTriggerInteraction::Ignore);
        EXPECT_EQ(physics().staticOnlySyncs(), staticSyncs + 1) << bounds;
        // The vehicle's layer: the body is placed, and the ray meets it where its transform now is.
        const DownRay got = physics().RaycastDown({-200, 5000, 100}, hit, 50000, Mathf::Infinity,
                                                  kGroundMask | (1 << kVehicles), QueryTriggerInteraction::Ignore);
        ASSERT_EQ(got, DownRay::Hit) << bounds;
        EXPECT_EQ(hit.collider, vehicle->GetComponent<Collider>()) << bounds;
        vehicle->transform()->SetPosition({150, 11, -150});
        Steps(1);
    }
}

}  // namespace
}  // namespace sortie::engine::test
