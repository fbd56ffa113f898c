#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/RayAnswer.h"

namespace sortie::engine::test {
namespace {

constexpr int kGround = 8;
constexpr int kVehicles = 9;
constexpr int kGroundMask = 1 << kGround;
constexpr QueryTriggerInteraction kSolids = QueryTriggerInteraction::Ignore;  // the tower is no ground

using Answer = RayAnswer;

enum class Kind { Ray, RayIgnoring, RayAll, Down };

struct RayCase {
    const char* name;
    Kind kind;
    Vector3 origin;
    Vector3 direction;
    float reach;
    int mask;
    QueryTriggerInteraction triggers;
};

// Rolling ground on three tiles: "Hills" with its corner at the origin (cells of 25 m), "Turned" a quarter turn
// about the vertical (x 800..1200, z -400..0), "Steep" west of Hills with cells of 10 m by 13 m and higher hills;
// a runway slab on Hills, a trigger tower and a vehicle (a body) standing on it.
const RayCase kCases[] = {
    {"down from high",
     Kind::Ray,
     {130.3f, 3000, 170.9f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down from low", Kind::Ray, {130.3f, 80, 170.9f}, {0, -1, 0}, 50000, kGroundMask, QueryTriggerInteraction::Ignore},
    {"down, short of the ground",
     Kind::Ray,
     {130.3f, 300, 170.9f},
     {0, -1, 0},
     100,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down, not normalised",
     Kind::Ray,
     {77.7f, 900, 33.3f},
     {0, -7, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"up from below the ground",
     Kind::Ray,
     {130.3f, -50, 170.9f},
     {0, 1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down onto a cell's diagonal",
     Kind::Ray,
     {137.5f, 400, 137.5f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down onto a cell's edge",
     Kind::Ray,
     {125, 400, 160.2f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down just off a cell's edge",
     Kind::Ray,
     {125.01f, 400, 160.2f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down onto a sample", Kind::Ray, {150, 400, 175}, {0, -1, 0}, 50000, kGroundMask, QueryTriggerInteraction::Ignore},
    {"down along the border of two tiles",
     Kind::Ray,
     {400, 400, 217.3f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down on the turned tile",
     Kind::Ray,
     {933.1f, 400, -91.7f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down on the steep tile",
     Kind::Ray,
     {-211.4f, 400, 63.2f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down by the field's corner",
     Kind::Ray,
     {0.4f, 400, 0.4f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down off every tile",
     Kind::Ray,
     {-900, 400, -900},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down onto the runway",
     Kind::Ray,
     {60.2f, 400, 300.1f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down from inside the runway",
     Kind::Ray,
     {60.2f, 15.2f, 300.1f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down onto the tower, triggers ignored",
     Kind::Ray,
     {250.3f, 400, 250.6f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down onto the tower, triggers taken",
     Kind::Ray,
     {250.3f, 400, 250.6f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Collide},
    {"down onto the tower as the world says",
     Kind::Ray,
     {250.3f, 400, 250.6f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::UseGlobal},
    {"down onto the vehicle, its layer asked",
     Kind::Ray,
     {320.2f, 400, 80.3f},
     {0, -1, 0},
     50000,
     kGroundMask | (1 << kVehicles),
     QueryTriggerInteraction::Ignore},
    {"down past the vehicle",
     Kind::Ray,
     {320.2f, 400, 80.3f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"down, every layer",
     Kind::Ray,
     {320.2f, 400, 80.3f},
     {0, -1, 0},
     50000,
     kAllLayers,
     QueryTriggerInteraction::Collide},
    {"slanted", Kind::Ray, {20, 300, 20}, {1, -0.6f, 0.8f}, 50000, kGroundMask, QueryTriggerInteraction::Ignore},
    {"grazing", Kind::Ray, {10, 40, 180}, {1, -0.02f, 0.001f}, 5000, kGroundMask, QueryTriggerInteraction::Ignore},
    {"all but vertical",
     Kind::Ray,
     {130.3f, 400, 170.9f},
     {1e-6f, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Ignore},
    {"of no length", Kind::Ray, {130.3f, 400, 170.9f}, {0, -1, 0}, 0, kGroundMask, QueryTriggerInteraction::Ignore},
    {"the vehicle's own ray past it",
     Kind::RayIgnoring,
     {320.2f, 400, 80.3f},
     {0, -1, 0},
     50000,
     kGroundMask | (1 << kVehicles),
     QueryTriggerInteraction::Ignore},
    {"every hit down through the tower",
     Kind::RayAll,
     {250.3f, 400, 250.6f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::Collide},
    {"down as the core asks, near",
     Kind::Down,
     {130.3f, 20, 170.9f},
     {0, -1, 0},
     50000,
     kGroundMask,
     QueryTriggerInteraction::UseGlobal},
};

class TerrainRayTest : public PhysicsTest {
protected:
    void SetUp() override {
        Tile("Hills", {0, 0, 0}, {400, 60, 400}, 17, Quaternion::identity());
        Tile("Turned", {800, 0, 0}, {400, 60, 400}, 17, Quaternion::Euler(0, 90, 0));
        Tile("Steep", {-400, -20, 0}, {300, 150, 400}, 31, Quaternion::identity());
        Static(BoxAt("Runway", {60, 15, 300}, {30, 1, 120}, false));
        GameObject* tower = Static(BoxAt("Tower", {250, 40, 250}, {6, 60, 6}, false));
        tower->GetComponent<Collider>()->isTrigger = true;
        GameObject* vehicle = BoxAt("Vehicle", {320, 40, 80}, {4, 2, 6}, true, 3000);
        vehicle->SetLayer(kVehicles);
        vehicle->GetComponent<Rigidbody>()->isKinematic = true;
        vehicle_ = vehicle->GetComponent<Rigidbody>();
        Steps(2);
    }

    GameObject* Static(GameObject* go) {
        go->SetLayer(kGround);
        return go;
    }
    void Tile(const char* name, const Vector3& at, const Vector3& size, int samples, const Quaternion& turn) {
        GameObject* t = Static(Make(name));
        if (hills_ == nullptr) hills_ = t;
        t->transform()->SetPosition(at);
        t->transform()->SetRotation(turn);
        auto* terrain = t->AddComponent<TerrainCollider>();
        terrain->size = size;
        terrain->Generate(samples, [](float u, float v) {
            return 0.5f + 0.25f * std::sin(9.0f * u) * std::cos(7.0f * v) + 0.2f * u * v;
        });
    }

    Answer Ask(const RayCase& c) {
        PhysicsWorld& p = physics();
        Answer a;
        RaycastHit hit;
        switch (c.kind) {
            case Kind::Ray:
                if (p.Raycast(c.origin, c.direction, hit, c.reach, c.mask, c.triggers)) a.Add(hit);
                break;
            case Kind::RayIgnoring:
                if (p.RaycastIgnoring(c.origin, c.direction, hit, c.reach, c.mask, vehicle_)) a.Add(hit);
                break;
            case Kind::RayAll:
                for (const RaycastHit& h : p.RaycastAll(c.origin, c.direction, c.reach, c.mask, c.triggers))
                    a.Add(h);
                break;
            case Kind::Down:
                if (p.RaycastDown(c.origin, hit, c.reach, Mathf::Infinity, c.mask, c.triggers) == DownRay::Hit)
                    a.Add(hit);
                break;
        }
        return a;
    }

    // Every case with the terrains tested directly and by Bullet's walk: the same to the bit. Returns the cases
    // that tested a terrain directly.
    std::vector<std::string> CheckAll(const std::string& when) {
        PhysicsWorld& p = physics();
        std::vector<std::string> direct;
        for (const RayCase& c : kCases) {
            p.directTerrainRays = false;
            const std::uint64_t before = p.terrainRaysDirect();
            const Answer walked = Ask(c);
            EXPECT_EQ(p.terrainRaysDirect(), before) << when << ": " << c.name;
            p.directTerrainRays = true;
            const Answer tested = Ask(c);
            if (p.terrainRaysDirect() != before) direct.push_back(c.name);
            EXPECT_TRUE(tested == walked) << when << ": " << c.name << " (" << tested.colliders.size() << " against "
                                          << walked.colliders.size() << " hits)";
        }
        return direct;
    }

    Rigidbody* vehicle_ = nullptr;
    GameObject* hills_ = nullptr;
};

// The rays along the up axis inside a cell take the direct test; the others (near an edge, slanted, asking for
// every hit, off the tiles, and on the turned tile those its turn takes off the axis by a rounding) take Bullet's
// walk. Either way the answer is the walk's, ties on a cell's diagonal included.
TEST_F(TerrainRayTest, DirectTestsAnswerAsBulletsWalkDoes) {
    const std::vector<std::string> direct = CheckAll("as built");
    const auto took = [&](const char* name) { return std::find(direct.begin(), direct.end(), name) != direct.end(); };
    for (const char* name : {"down from high", "down from low", "up from below the ground", "down on the steep tile",
                             "down onto the runway", "down as the core asks, near"})
        EXPECT_TRUE(took(name)) << name;
    for (const char* name :
         {"down onto a cell's edge", "down onto a sample", "down along the border of two tiles", "slanted", "grazing",
          "all but vertical", "every hit down through the tower", "down off every tile", "of no length"})
        EXPECT_FALSE(took(name)) << name;
}

// A grid of rays straight down over every tile, through cell centres, near edges and across the diagonals.
TEST_F(TerrainRayTest, AGridOfRaysDownAnswersAsBulletsWalkDoes) {
    PhysicsWorld& p = physics();
    int direct = 0, cases = 0;
    for (float x = -420.0f; x <= 1220.0f; x += 7.31f) {
        for (float z = -410.0f; z <= 410.0f; z += 11.37f) {
            RaycastHit walkedHit, testedHit;
            p.directTerrainRays = false;
            const bool walked = p.Raycast({x, 500, z}, Vector3::down(), walkedHit, 50000, kGroundMask);
            p.directTerrainRays = true;
            const std::uint64_t before = p.terrainRaysDirect();
            const bool tested = p.Raycast({x, 500, z}, Vector3::down(), testedHit, 50000, kGroundMask);
            direct += p.terrainRaysDirect() != before ? 1 : 0;
            ++cases;
            ASSERT_EQ(tested, walked) << x << ", " << z;
            if (!walked) continue;
            Answer a, b;
            a.Add(testedHit);
            b.Add(walkedHit);
            ASSERT_TRUE(a == b) << x << ", " << z << ": " << testedHit.distance << " against " << walkedHit.distance
                                << "; " << testedHit.point.x << " " << testedHit.point.y << " " << testedHit.point.z
                                << " n " << testedHit.normal.x << " " << testedHit.normal.y << " " << testedHit.normal.z
                                << " against " << walkedHit.point.x << " " << walkedHit.point.y << " "
                                << walkedHit.point.z << " n " << walkedHit.normal.x << " " << walkedHit.normal.y << " "
                                << walkedHit.normal.z << " " << testedHit.collider->gameObject()->name << " "
                                << walkedHit.collider->gameObject()->name;
        }
    }
    // About half the grid lies over the tiles; most of that takes the direct test.
    EXPECT_GT(direct, cases / 4);
}

// Rays down that need a hit only within a reach, over the hills from just above them to high: a hit is the plain
// ray's to the bit, a miss is one, and nothing within reach is a miss or a hit farther. Over a valley, below the
// highest hill of its tile, the cells under the line answer without a cast.
TEST_F(TerrainRayTest, RaysDownWithinAReachAnswerAsPlainRaysDo) {
    PhysicsWorld& p = physics();
    int bounded = 0;
    for (float x = -420.0f; x <= 1220.0f; x += 23.7f) {
        for (float z = -410.0f; z <= 410.0f; z += 31.3f) {
            for (float y : {20.0f, 45.0f, 70.0f, 110.0f, 400.0f}) {
                for (float reach : {5.0f, 30.0f}) {
                    RaycastHit plain, hit;
                    const bool plainHit = p.Raycast({x, y, z}, Vector3::down(), plain, 50000, kGroundMask, kSolids);
                    const std::uint64_t before = p.downRaysBounded();
                    const DownRay got = p.RaycastDown({x, y, z}, hit, 50000, reach, kGroundMask, kSolids);
                    bounded += p.downRaysBounded() != before ? 1 : 0;
                    if (got == DownRay::Hit) {
                        ASSERT_TRUE(plainHit) << x << ", " << y << ", " << z;
                        Answer a, b;
                        a.Add(hit);
                        b.Add(plain);
                        ASSERT_TRUE(a == b) << x << ", " << y << ", " << z;
                    } else if (got == DownRay::Miss) {
                        ASSERT_FALSE(plainHit) << x << ", " << y << ", " << z << ": " << plain.distance;
                    } else {
                        ASSERT_TRUE(!plainHit || plain.distance > reach) << x << ", " << y << ", " << z;
                    }
                }
            }
        }
    }
    EXPECT_GT(bounded, 0);
    // A valley of Hills near 16 m, its tile's highest hill near 57 m: 70 m up, 30 m of reach.
    RaycastHit hit;
    ASSERT_TRUE(p.Raycast({209.4f, 70, 8}, Vector3::down(), hit, 50000, kGroundMask, kSolids));
    EXPECT_GT(hit.distance, 45.0f);
    // The tile's highest hill lies within the reach and its room: its box alone could not tell.
    float highest = -1e9f;
    for (float hx = 1; hx < 400; hx += 5)
        for (float hz = 1; hz < 400; hz += 5)
            if (p.Raycast({hx, 200, hz}, Vector3::down(), hit, 50000, 1 << kGround, kSolids) &&
                hit.collider->gameObject() == hills_)
                highest = std::max(highest, hit.point.y);
    EXPECT_GT(highest, 70.0f - 30.0f - 7.0f);
    const std::uint64_t before = p.downRaysBounded();
    EXPECT_EQ(p.RaycastDown({209.4f, 70, 8}, hit, 50000, 30, kGroundMask, kSolids), DownRay::Beyond);
    EXPECT_EQ(p.downRaysBounded(), before + 1);
}

// The terrains moved, turned and re-shaped: the direct test follows them as the walk does.
TEST_F(TerrainRayTest, MovedTerrainsAnswerAsBulletsWalkDoes) {
    CheckAll("as built");
    GameObject* hills = hills_;
    hills->transform()->SetPosition({12.5f, 30, -7.25f});
    Steps(1);
    CheckAll("the hills moved");
    hills->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    Steps(1);
    CheckAll("the hills turned about the vertical");
    hills->transform()->SetRotation(Quaternion::Euler(3, 30, 0));
    Steps(1);
    CheckAll("the hills tilted");
    hills->GetComponent<TerrainCollider>()->Generate(9, [](float u, float v) { return u * (1.0f - v); });
    Steps(1);
    CheckAll("the hills re-shaped");
}

}  // namespace
}  // namespace sortie::engine::test
