#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/RayAnswer.h"

namespace sortie::engine::test {
namespace {

constexpr int kGround = 8;
constexpr int kGroundMask = 1 << kGround;

enum class Kind { Ray, RayIgnoring, RayAll };

// A ray from origin + step × creep, cast at each of a case's steps.
struct RayCase {
    const char* name;
    Kind kind;
    Vector3 origin;
    Vector3 direction;
    float reach;
    Vector3 creep;
};

float Rough(float u, float v) {
    return 0.5f + 0.3f * std::sin(u * 9.0f + v * 4.0f) * std::cos(v * 5.0f);
}
float Tilted(float u, float v) {
    return 0.3f * u + 0.55f * v;
}

// "Rough": rolling ground of 2 m cells from the origin, 60 m square, turned a little about the vertical. "Flat": a
// tilted plane of 1 m cells east of it, 3 m up (its triangles meet in edges a ray straight down can hit on both
// sides at the same distance). A slab stands on
// the rough ground and a vehicle (a body with a box) above it.
const RayCase kCases[] = {
    {"down, in place", Kind::Ray, {13.3f, 20, 17.9f}, {0, -1, 0}, 100, {0, 0, 0}},
    {"down, creeping", Kind::Ray, {21.1f, 20, 9.4f}, {0, -1, 0}, 100, {1e-4f, -2e-5f, 3e-5f}},
    {"down, creeping out of its window", Kind::Ray, {30.2f, 5, 30.7f}, {0, -1, 0}, 40, {0.21f, 0, -0.13f}},
    {"slanted, creeping", Kind::Ray, {5.5f, 6, 40.2f}, {0.6f, -0.4f, 0.3f}, 12, {3e-4f, 1e-4f, -2e-4f}},
    {"long and slanted", Kind::Ray, {-5, 30, -5}, {1, -0.9f, 1.1f}, 200, {0.01f, 0, 0}},
    {"along the ground", Kind::Ray, {0.1f, 1.2f, 5}, {1, 0, 0.02f}, 70, {0, 1e-3f, 0}},
    {"up from below", Kind::Ray, {25.5f, -3, 25.5f}, {0, 1, 0}, 10, {1e-3f, 0, 1e-3f}},
    {"short of the ground", Kind::Ray, {25.5f, 30, 25.5f}, {0, -1, 0}, 5, {0, 0, 0}},
    {"off the meshes", Kind::Ray, {-40, 10, -40}, {0, -1, 0}, 50, {0, 0, 0}},
    {"down onto the flat mesh's edges", Kind::Ray, {80, 10, 4}, {0, -1, 0}, 30, {0.25f, 0, 0.25f}},
    {"down onto the slab", Kind::Ray, {10.2f, 9, 10.4f}, {0, -1, 0}, 20, {2e-4f, 0, 0}},
    {"ignoring the vehicle", Kind::RayIgnoring, {40.3f, 12, 12.1f}, {0, -1, 0}, 30, {1e-4f, 0, 0}},
    {"every hit, through the vehicle", Kind::RayAll, {40.3f, 12, 12.1f}, {0, -1, 0}, 30, {1e-4f, 0, 0}},
    {"every hit, slanted across both meshes", Kind::RayAll, {50, 20, 10}, {1, -0.7f, 0.1f}, 60, {1e-3f, 0, 0}},
};

class MeshRayTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject* rough = Make("Rough");
        rough->SetLayer(kGround);
        rough->transform()->SetEulerAngles({0, -8, 0});
        FillGridMesh(*rough->AddComponent<MeshCollider>(), 31, 2.0f, 3.0f, Rough);
        GameObject* flat = Make("Flat");
        flat->SetLayer(kGround);
        flat->transform()->SetPosition({70, 3, 0});
        FillGridMesh(*flat->AddComponent<MeshCollider>(), 21, 1.0f, 3.0f, Tilted);
        BoxAt("Slab", {10, 2, 10}, {4, 0.5f, 6}, false)->SetLayer(kGround);
        GameObject* vehicle = BoxAt("Vehicle", {40, 6, 12}, {2, 1, 3}, true);
        vehicle->SetLayer(kGround);
        vehicle_ = vehicle->GetComponent<Rigidbody>();
        vehicle_->isKinematic = true;
        Steps(1);
    }

    RayAnswer Ask(const RayCase& c, int step) {
        PhysicsWorld& p = physics();
        const Vector3 origin = c.origin + c.creep * static_cast<float>(step);
        RayAnswer a;
        RaycastHit hit;
        switch (c.kind) {
            case Kind::Ray:
                if (p.Raycast(origin, c.direction, hit, c.reach, kGroundMask)) a.Add(hit);
                break;
            case Kind::RayIgnoring:
                if (p.RaycastIgnoring(origin, c.direction, hit, c.reach, kGroundMask, vehicle_)) a.Add(hit);
                break;
            case Kind::RayAll:
                for (const RaycastHit& h : p.RaycastAll(origin, c.direction, c.reach, kGroundMask))
                    a.Add(h);
                break;
        }
        return a;
    }

    Rigidbody* vehicle_ = nullptr;
};

// Every case, step after step with the world stepped between, cast with the meshes' windows and by Bullet's walk:
// the same answers to the bit. Every case that reaches a mesh's box tests it from its windows, and hits.
TEST_F(MeshRayTest, WindowsAnswerAsBulletsWalkDoes) {
    PhysicsWorld& p = physics();
    constexpr int kSteps = 12;
    for (int step = 0; step < kSteps; ++step) {
        for (const RayCase& c : kCases) {
            PhysicsWorld::keepMeshRayWindows = false;
            const std::uint64_t before = p.meshRaysKept();
            const RayAnswer walked = Ask(c, step);
            EXPECT_EQ(p.meshRaysKept(), before) << c.name;
            PhysicsWorld::keepMeshRayWindows = true;
            const RayAnswer kept = Ask(c, step);
            const std::string name = c.name;
            const bool reaches = name != "off the meshes" && name != "short of the ground";
            EXPECT_EQ(p.meshRaysKept() != before, reaches) << name;
            EXPECT_EQ(walked.colliders.empty(), !reaches) << name;
            EXPECT_TRUE(kept == walked) << c.name << " at step " << step << ": " << kept.Names() << "against "
                                        << walked.Names();
        }
        Steps(1);
    }
}

// Rays over many places in turn (more than a mesh keeps windows for, each place visited again later) and rays
// crossing the edges and corners of the flat mesh's cells: the same answers as Bullet's walk.
TEST_F(MeshRayTest, WindowsMadeOverAndTiesOnEdgesAnswerAsBulletsWalkDoes) {
    std::vector<RayCase> rays;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 40; ++i)
            rays.push_back({"over the rough ground",
                            Kind::Ray,
                            {1.5f * static_cast<float>(i) + 0.37f, 10, 57.0f - 1.4f * static_cast<float>(i)},
                            {0.05f * static_cast<float>(round), -1, 0},
                            30,
                            {0, 0, 0}});
    for (Kind kind : {Kind::Ray, Kind::RayAll})
        for (int i = 0; i <= 16; ++i)
            for (int k = 0; k <= 16; ++k)
                rays.push_back({"onto the flat mesh's grid",
                                kind,
                                {70.0f + 0.25f * static_cast<float>(i), 10, 0.25f * static_cast<float>(k)},
                                {0, -1, 0},
                                30,
                                {0, 0, 0}});
    for (const RayCase& c : rays) {
        PhysicsWorld::keepMeshRayWindows = false;
        const RayAnswer walked = Ask(c, 0);
        PhysicsWorld::keepMeshRayWindows = true;
        const RayAnswer kept = Ask(c, 0);
        EXPECT_TRUE(kept == walked) << c.name << " at " << c.origin.x << ", " << c.origin.z;
    }
}

}  // namespace
}  // namespace sortie::engine::test
