#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

using FloatingOriginTest = PhysicsTest;

TEST_F(FloatingOriginTest, ShiftMovesEverythingAndKeepsVelocitiesAndContacts) {
    Ground();
    GameObject* crate = BoxAt("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    crate->AddComponent<ContactProbe>();
    Rigidbody* flyer = Body("Flyer", {0, 50, 0});
    flyer->useGravity = false;
    flyer->SetVelocity({100, 0, 20});
    GameObject* lamp = BoxAt("Lamp", {10, 5, 0}, {0.2f, 0.2f, 0.2f}, true);
    lamp->AddComponent<FixedJoint>();        // held to the world
    GameObject* gear = Make("Gear", crate);  // children ride along with their root
    gear->transform()->SetLocalPosition({0, -0.5f, 0});
    Steps(20);
    const Vector3 offset(-5000, 0, 3000);
    const Vector3 crateBefore = crate->transform()->position();
    const Vector3 flyerBefore = flyer->position();
    const int enters = journal.Count("Crate.OnCollisionEnter(Ground)");
    physics().ShiftOrigin(offset);
    EXPECT_TRUE(VectorNear(crate->transform()->position(), crateBefore + offset, 1e-3f));
    EXPECT_TRUE(VectorNear(gear->transform()->position(), crateBefore + offset + Vector3(0, -0.5f, 0), 1e-3f));
    EXPECT_TRUE(VectorNear(flyer->position(), flyerBefore + offset, 1e-3f));
    Steps(20);
    EXPECT_TRUE(VectorNear(flyer->velocity(), {100, 0, 20}, 1e-4f)) << Show(flyer->velocity());
    EXPECT_TRUE(VectorNear(flyer->position(), flyerBefore + offset + Vector3(100, 0, 20) * (20 * kDt), 0.01f));
    // The crate still rests where it was, without a kick and without leaving the ground.
    EXPECT_TRUE(VectorNear(crate->transform()->position(), crateBefore + offset, 0.01f));
    EXPECT_LT(crate->GetComponent<Rigidbody>()->velocity().magnitude(), 0.01f);
    EXPECT_EQ(journal.Count("Crate.OnCollisionEnter(Ground)"), enters);
    EXPECT_EQ(journal.Count("Crate.OnCollisionExit(Ground)"), 0);
    // A joint to the world holds at the shifted place.
    EXPECT_TRUE(VectorNear(lamp->transform()->position(), Vector3(10, 5, 0) + offset, 0.01f))
        << Show(lamp->transform()->position());
}

TEST_F(FloatingOriginTest, RootsOnAKeptLayerStayWithTheirBodiesAndColliders) {
    GameObject* overlay = BoxAt("Overlay", {3, 2, 1}, {1, 1, 1}, false);
    overlay->SetLayer(5);
    GameObject* marker = BoxAt("Marker", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);  // a body inside the kept tree
    marker->transform()->SetParent(overlay->transform(), false);
    marker->GetComponent<Rigidbody>()->useGravity = false;
    marker->GetComponent<Rigidbody>()->isKinematic = true;
    Rigidbody* flyer = Body("Flyer", {0, 50, 0});
    flyer->useGravity = false;
    Steps(2);
    const Vector3 offset(-700, -50, 300);
    physics().ShiftOrigin(offset, 1 << 5);
    EXPECT_TRUE(VectorNear(overlay->transform()->position(), {3, 2, 1}, 1e-4f));
    EXPECT_TRUE(VectorNear(marker->transform()->position(), {3, 2, 1}, 1e-4f));
    EXPECT_TRUE(VectorNear(flyer->position(), Vector3(0, 50, 0) + offset, 1e-3f));
    Steps(5);
    // The simulation agrees: the kept collider is still hit where it stands, and the kept body did not jump.
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({3, 10, 1}, Vector3::down(), hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject(), overlay);
    EXPECT_TRUE(VectorNear(marker->transform()->position(), {3, 2, 1}, 1e-4f));
    EXPECT_TRUE(VectorNear(flyer->position(), Vector3(0, 50, 0) + offset, 1e-3f));
}

}  // namespace
}  // namespace sortie::engine::test
