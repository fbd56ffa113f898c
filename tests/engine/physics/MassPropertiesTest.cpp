#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

using MassPropertiesTest = PhysicsTest;

// What was given explicitly stays; what was not follows the colliders. A box added 3 m out moves the computed
// centre of mass toward it and raises the computed moments about y.
TEST_F(MassPropertiesTest, OnlyTheGivenPropertiesStayWhenAColliderIsAdded) {
    struct Case {
        const char* name;
        bool giveCom, giveInertia;
    };
    for (const Case c : {Case{"neither", false, false}, Case{"centre of mass", true, false},
                         Case{"inertia", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = BoxAt("Body", {0, 5, 0}, {1, 1, 1}, true, 10.0f);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->useGravity = false;
        if (c.giveCom) rb->SetCenterOfMass({0, 0.25f, 0});
        if (c.giveInertia) rb->SetInertiaTensor({2, 3, 4});
        Steps(1);
        const Vector3 com0 = rb->centerOfMass();
        const Vector3 inertia0 = rb->inertiaTensor();
        GameObject* pod = Make("Pod", go);
        pod->transform()->SetLocalPosition({3, 0, 0});
        pod->AddComponent<BoxCollider>()->size = {1, 1, 1};
        Steps(1);
        if (c.giveCom)
            EXPECT_TRUE(VectorNear(rb->centerOfMass(), {0, 0.25f, 0}, 0.0f)) << Show(rb->centerOfMass());
        else
            EXPECT_NEAR(rb->centerOfMass().x, com0.x + 1.5f, 1e-3f);  // halfway, the boxes being alike
        if (c.giveInertia)
            EXPECT_TRUE(VectorNear(rb->inertiaTensor(), {2, 3, 4}, 0.0f)) << Show(rb->inertiaTensor());
        else
            EXPECT_GT(rb->inertiaTensor().y, inertia0.y * 2.0f)
                << Show(inertia0) << " -> " << Show(rb->inertiaTensor());
        world.DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace sortie::engine::test
