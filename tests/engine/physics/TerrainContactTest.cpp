#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// Rough ground of 5 m cells, its samples 0.8 to 3.2 m high: most bodies span cells and meet several triangles.
constexpr int kSamples = 7;
constexpr float kCell = 5.0f;
constexpr float kHeight = 4.0f;
float Height01(int x, int z) {
    return 0.5f + 0.3f * std::sin(static_cast<float>(x) * 1.7f + static_cast<float>(z) * 0.9f) *
                      std::cos(static_cast<float>(z) * 2.3f - static_cast<float>(x) * 0.4f);
}

// The terrain's contacts against those of a triangle mesh of the same triangles (the cell split the height field
// uses), which goes through Bullet's own triangle search: a triangle the terrain left out, or one it gave that
// cannot touch, shows as a contact missing or extra.
class TerrainContactTest : public PhysicsTest {
protected:
    static constexpr float kMeshOffset = 100.0f;  // the mesh copy lies this far along x

    void SetUp() override {
        // The samples' heights, at the (u, v) the terrain and the mesh are filled from.
        const auto height01 = [](float u, float v) {
            return Height01(static_cast<int>(std::lround(u * (kSamples - 1))),
                            static_cast<int>(std::lround(v * (kSamples - 1))));
        };
        GameObject* t = Make("Terrain");
        auto* terrain = t->AddComponent<TerrainCollider>();
        terrain->size = {kCell * (kSamples - 1), kHeight, kCell * (kSamples - 1)};
        terrain->Generate(kSamples, height01);
        GameObject* m = Make("Mesh");
        m->transform()->SetPosition({kMeshOffset, 0, 0});
        FillGridMesh(*m->AddComponent<MeshCollider>(), kSamples, kCell, kHeight, height01);
    }

    // The body's contacts with the ground at its first step, in the ground's frame (the terrain's origin).
    std::vector<ContactPoint> FirstContacts(GameObject* body, const Vector3& offset) {
        auto* probe = body->AddComponent<ContactProbe>();
        Steps(1);
        std::vector<ContactPoint> points;
        for (const Collision& c : probe->enters)
            for (const ContactPoint& p : c.contacts) {
                ContactPoint q = p;
                q.point -= offset;
                points.push_back(q);
            }
        return points;
    }
};

struct Placement {
    const char* what;
    int shape;  // 0 box, 1 sphere, 2 capsule
    Vector3 size;
    Vector3 at;           // in the terrain's frame; y is above the ground under it
    Vector3 eulerAngles;  // degrees
};

TEST_F(TerrainContactTest, TerrainGivesTheContactsOfTheSameTriangles) {
    const Placement cases[] = {
        {"box in a cell", 0, {2, 1, 2}, {12.5f, 0.3f, 7.5f}, {0, 0, 0}},
        {"box across an edge along z", 0, {3, 1, 1}, {10.0f, 0.4f, 12.5f}, {0, 30, 0}},
        {"box over the corner of four cells", 0, {2, 1, 2}, {10.0f, 0.4f, 10.0f}, {0, 45, 0}},
        {"box on a cell's diagonal, tilted", 0, {3, 0.5f, 1}, {17.0f, 0.4f, 17.0f}, {20, 45, 10}},
        {"long box over three cells", 0, {12, 1, 1}, {15.0f, 0.3f, 22.5f}, {0, 10, 0}},
        {"sphere on a diagonal", 1, {1, 0, 0}, {7.0f, 0.9f, 7.0f}, {0, 0, 0}},
        {"sphere on an edge", 1, {2, 0, 0}, {20.0f, 1.6f, 12.0f}, {0, 0, 0}},
        {"capsule lying across an edge along x", 2, {0.5f, 4, 0}, {7.5f, 0.5f, 15.0f}, {90, 0, 0}},
        {"capsule standing on a corner", 2, {0.5f, 3, 0}, {15.0f, 1.4f, 15.0f}, {0, 0, 0}},
        {"box on the terrain's border", 0, {2, 1, 2}, {0.3f, 0.4f, 20.0f}, {0, 0, 0}},
    };
    for (const Placement& c : cases) {
        std::vector<ContactPoint> found[2];
        for (int ground = 0; ground < 2; ++ground) {
            const Vector3 offset(ground == 0 ? 0.0f : kMeshOffset, 0, 0);
            RaycastHit hit;
            ASSERT_TRUE(physics().Raycast(offset + Vector3(c.at.x, 50, c.at.z), Vector3::down(), hit, 100.0f))
                << c.what;
            GameObject* go = Make(c.what);
            go->transform()->SetPositionAndRotation(offset + Vector3(c.at.x, hit.point.y + c.at.y, c.at.z),
                                                    Quaternion::Euler(c.eulerAngles));
            if (c.shape == 0) {
                go->AddComponent<BoxCollider>()->size = c.size;
            } else if (c.shape == 1) {
                go->AddComponent<SphereCollider>()->radius = c.size.x;
            } else {
                auto* capsule = go->AddComponent<CapsuleCollider>();
                capsule->radius = c.size.x;
                capsule->height = c.size.y;
            }
            go->AddComponent<Rigidbody>();
            found[ground] = FirstContacts(go, offset);
            world.DestroyImmediate(go);
        }
        ASSERT_FALSE(found[1].empty()) << c.what << ": the placement touches nothing";
        // Nearby points of one manifold replace each other in the order the triangles come, which differs
        // between the two searches: every contact of each must lie near one of the other's.
        for (int side = 0; side < 2; ++side)
            for (const ContactPoint& p : found[side]) {
                bool matched = false;
                for (const ContactPoint& q : found[1 - side])
                    matched = matched || (p.point - q.point).magnitude() < 0.1f;
                EXPECT_TRUE(matched) << c.what << ": the " << (side == 0 ? "terrain" : "mesh") << "'s contact at "
                                     << Show(p.point) << " has no counterpart";
            }
    }
}

}  // namespace
}  // namespace sortie::engine::test
