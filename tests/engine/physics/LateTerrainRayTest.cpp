#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/RayAnswer.h"

namespace sortie::engine::test {
namespace {

constexpr int kGround = 8;
constexpr int kGroundMask = 1 << kGround;

// The ground: 160 m square of 10 m cells, flat at 4 m for z below 80, rolling beyond.
float GroundHeight01(float u, float v) {
    return v < 0.5f ? 0.5f : 0.5f + 0.3f * std::sin(7.0f * u) * std::cos(5.0f * v);
}

// Where a mesh of 4 by 4 cells of 10 m lies against the ground under it.
enum class Lay { Above, Touching, Beneath, Draped };

struct MeshPlace {
    const char* name;
    Lay lay;
    Vector3 corner;  // of the mesh's grid
};

const MeshPlace kMeshes[] = {
    {"Above", Lay::Above, {0, 4.5f, 0}},       // half a metre over the flat ground
    {"Touching", Lay::Touching, {40, 4, 0}},   // in the flat ground's plane: the same hits, to the bit
    {"Beneath", Lay::Beneath, {80, 3, 0}},     // a metre under it
    {"Draped", Lay::Draped, {40, 0, 80}},      // on the rolling ground's own corners
    {"Floating", Lay::Above, {100, 12, 100}},  // high over the rolling ground
};

enum class Kind { Ray, RayIgnoring };

class LateTerrainRayTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject* ground = Make("Ground");
        ground->SetLayer(kGround);
        auto* terrain = ground->AddComponent<TerrainCollider>();
        terrain->size = {160, 8, 160};
        terrain->Generate(17, GroundHeight01);
        for (const MeshPlace& m : kMeshes) {
            GameObject* go = Make(m.name);
            go->SetLayer(kGround);
            go->transform()->SetPosition(m.corner);
            const Vector3 at = m.corner;
            FillGridMesh(*go->AddComponent<MeshCollider>(), 5, 10.0f, 8.0f, [&](float u, float v) {
                return m.lay == Lay::Draped ? GroundHeight01((at.x + 40 * u) / 160, (at.z + 40 * v) / 160) : 0.0f;
            });
        }
        GameObject* crate = BoxAt("Crate", {15, 5.5f, 15}, {2, 1, 2}, true);
        crate->SetLayer(kGround);
        crate_ = crate->GetComponent<Rigidbody>();
        crate_->isKinematic = true;
        SphereAt("Ball", {125, 4.5f, 25}, 0.5f, false)->SetLayer(kGround);
        // Capsules (Bullet's convex ray test): half sunk in the ground, under it by the mesh beneath, over the rolling
        // ground.
        for (const Vector3& at :
             {Vector3(38, 4, 18), Vector3(96, 2, 12), Vector3(62, 4.5f, 98), Vector3(112, 12, 112)}) {
            GameObject* pole = Make("Pole");
            pole->SetLayer(kGround);
            pole->transform()->SetPosition(at);
            auto* capsule = pole->AddComponent<CapsuleCollider>();
            capsule->radius = 1.5f;
            capsule->height = 6.0f;
            capsule->direction = 0;
        }
        Steps(1);
    }

    // Rays from a grid of points over a mesh, slanted down along eight headings (as a jet's ground rays run), and
    // a few up from under the ground.
    std::vector<std::pair<Vector3, Vector3>> RaysOver(const MeshPlace& m) const {
        std::vector<std::pair<Vector3, Vector3>> rays;
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k) {
                const Vector3 origin = m.corner + Vector3(5.0f + 10.0f * i + 0.3f * k, 2.5f, 5.0f + 10.0f * k);
                for (int h = 0; h < 8; ++h) {
                    const float a = 0.785398f * static_cast<float>(h) + 0.1f;
                    rays.emplace_back(origin, Vector3(std::cos(a), -0.6f - 0.1f * static_cast<float>(i), std::sin(a)));
                }
                rays.emplace_back(origin - Vector3(0, 9, 0), Vector3(0.3f, 1, 0.2f));
            }
        return rays;
    }

    RayAnswer Ask(Kind kind, const Vector3& origin, const Vector3& direction, float reach) {
        PhysicsWorld& p = physics();
        RayAnswer a;
        RaycastHit hit;
        if (kind == Kind::Ray ? p.Raycast(origin, direction, hit, reach, kGroundMask)
                              : p.RaycastIgnoring(origin, direction, hit, reach, kGroundMask, crate_))
            a.Add(hit);
        return a;
    }

    // The ray cast with the terrain late and in the walk's order: the same answer to the bit. Returns whether the
    // late test passed the terrain by.
    bool Check(Kind kind, const Vector3& origin, const Vector3& direction, float reach, const std::string& what) {
        PhysicsWorld& p = physics();
        PhysicsWorld::lateTerrainRays = false;
        const std::uint64_t before = p.terrainRaysPassed();
        const RayAnswer walked = Ask(kind, origin, direction, reach);
        EXPECT_EQ(p.terrainRaysPassed(), before) << what;
        PhysicsWorld::lateTerrainRays = true;
        const RayAnswer late = Ask(kind, origin, direction, reach);
        EXPECT_TRUE(late == walked) << what << ": " << late.Names() << "against " << walked.Names();
        return p.terrainRaysPassed() != before;
    }

    Rigidbody* crate_ = nullptr;
};

// Over every mesh, near and far rays, nearest and ignoring the crate: the walk's answers. The terrain is passed by
// over the meshes above the ground and never where the ground or the mesh in its plane is hit first.
TEST_F(LateTerrainRayTest, LateTerrainAnswersAsTheWalkDoes) {
    for (const MeshPlace& m : kMeshes) {
        int passed = 0, rays = 0;
        std::vector<std::string> hits;
        for (Kind kind : {Kind::Ray, Kind::RayIgnoring})
            for (float reach : {4.0f, 30.0f, 400.0f})
                for (const auto& [origin, direction] : RaysOver(m)) {
                    const std::string what = std::string(m.name) + " reach " + std::to_string(reach);
                    passed += Check(kind, origin, direction, reach, what) ? 1 : 0;
                    ++rays;
                }
        if (m.lay == Lay::Above) {
            EXPECT_GT(passed, rays / 4) << m.name;
        } else if (m.lay == Lay::Beneath) {
            EXPECT_EQ(passed, 0) << m.name;
        }
    }
}

// The mesh in the ground's plane and the ground hit at the same distance: whichever the walk meets first wins,
// late or not, step after step.
TEST_F(LateTerrainRayTest, TiesGoAsInTheWalk) {
    PhysicsWorld& p = physics();
    int ties = 0;
    for (int step = 0; step < 3; ++step) {
        for (int i = 0; i <= 16; ++i) {
            const Vector3 origin(40.0f + 2.5f * static_cast<float>(i), 6, 2.5f * static_cast<float>(i % 5) + 10);
            const Vector3 direction(0.4f, -1, 0.25f);
            Check(Kind::Ray, origin, direction, 20, "tie " + std::to_string(i));
            const std::vector<RaycastHit> all = p.RaycastAll(origin, direction, 20, kGroundMask);
            if (all.size() >= 2 && all[0].distance == all[1].distance) ++ties;
        }
        Steps(1);
    }
    EXPECT_GT(ties, 0);
}

}  // namespace
}  // namespace sortie::engine::test
