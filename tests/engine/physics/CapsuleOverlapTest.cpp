#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// Capsules laid diagonally through a scene whose objects' boxes meet the capsule's bounding box but not, mostly, the
// capsule: with trimOverlaps such objects are passed over before the narrow phase, without it each goes to Bullet.
// The colliders found must be the same, in the same order.
class CapsuleOverlapTest : public PhysicsTest {
protected:
    void SetUp() override {
        BoxAt("Crate", {4, 0, 4}, {1, 1, 1}, false);
        BoxAt("Slab", {12, -1, 2}, {6, 0.5f, 2}, false)->transform()->SetRotation(Quaternion::Euler({0, 40, 0}));
        SphereAt("Ball", {2, 3, 9}, 0.8f, false);
        GameObject* gate = BoxAt("Gate", {9, 0, 9}, {2, 2, 0.2f}, false);
        gate->GetComponent<Collider>()->isTrigger = true;
        GameObject* post = BoxAt("Post", {15, 0, 15}, {0.5f, 4, 0.5f}, false);
        post->SetLayer(9);
        // A body of several parts at rest, one of them a trigger, and a second body on layer 9.
        GameObject* cart = BoxAt("Cart", {6, 0, 12}, {2, 1, 3}, true);
        cart->GetComponent<Rigidbody>()->isKinematic = true;
        GameObject* mast = Make("Mast", cart);
        mast->transform()->SetLocalPosition({0, 2, 0});
        auto* capsule = mast->AddComponent<CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 3;
        GameObject* lamp = Make("Lamp", cart);
        lamp->transform()->SetLocalPosition({1.5f, 1, 1.5f});
        auto* glow = lamp->AddComponent<SphereCollider>();
        glow->radius = 0.6f;
        glow->isTrigger = true;
        GameObject* drone = SphereAt("Drone", {13, 2, 8}, 0.5f, true);
        drone->GetComponent<Rigidbody>()->isKinematic = true;
        drone->SetLayer(9);
        Steps(1);
    }
};

struct CapsuleCase {
    const char* what;
    Vector3 from, to;
    float radius;
    int mask;
    QueryTriggerInteraction triggers;
};

TEST_F(CapsuleOverlapTest, TrimmedOverlapsFindWhatBulletFinds) {
    const auto global = QueryTriggerInteraction::UseGlobal, ignore = QueryTriggerInteraction::Ignore,
               collide = QueryTriggerInteraction::Collide;
    const CapsuleCase cases[] = {
        {"corner to corner", {0, 0, 0}, {16, 0, 16}, 0.5f, kAllLayers, global},
        {"corner to corner, fat", {0, 0, 0}, {16, 0, 16}, 2.5f, kAllLayers, global},
        {"corner to corner, no triggers", {0, 0, 0}, {16, 0, 16}, 1.0f, kAllLayers, ignore},
        {"corner to corner, layer 9", {0, 0, 0}, {16, 0, 16}, 1.0f, 1 << 9, collide},
        {"the other diagonal", {16, 0, 0}, {0, 0, 16}, 1.0f, kAllLayers, global},
        {"rising through the cart's parts", {3, -2, 9}, {9, 5, 15}, 0.4f, kAllLayers, collide},
        {"grazing the crate's corner", {2.7f, 0, 5.3f}, {5.3f, 0, 2.7f}, 0.2f, kAllLayers, global},
        {"just past the crate's corner", {2.5f, 0, 5.5f}, {5.5f, 0, 2.5f}, 0.1f, kAllLayers, global},
        {"along the slab", {8, -0.5f, -1}, {16, -0.5f, 5}, 0.3f, kAllLayers, global},
        {"high above everything", {0, 12, 0}, {16, 12, 16}, 1.0f, kAllLayers, global},
        {"short, inside the ball", {2, 3, 9}, {2.1f, 3, 9}, 0.1f, kAllLayers, global},
        {"down the post", {15, 5, 15}, {15, -5, 15}, 0.1f, kAllLayers, global},
    };
    int found = 0;
    for (const CapsuleCase& c : cases) {
        std::vector<std::string> got[2];
        for (int trim = 0; trim < 2; ++trim) {
            physics().trimOverlaps = trim == 1;
            for (Collider* col : Physics::OverlapCapsule(c.from, c.to, c.radius, c.mask, c.triggers))
                got[trim].push_back(col->gameObject()->name);
        }
        EXPECT_EQ(got[1], got[0]) << c.what;
        found += static_cast<int>(got[1].size());
    }
    EXPECT_GT(found, 10);  // the table touches things, not only misses them
}

}  // namespace
}  // namespace sortie::engine::test
