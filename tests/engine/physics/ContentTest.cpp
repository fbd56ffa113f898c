/*
 * Checks that physics components built from a JSON prefab carry the values written in it and then
 * behave as one assembly in the world, and that a kinematic body pushes a dynamic one. The prefab
 * test writes its file to a temporary folder, installs a ContentLibrary on that folder,
 * instantiates the object and steps the world before it looks at which body owns which collider.
 */
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/content/ContentLibrary.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// Physics components read from a prefab with the field names designers write.
class PhysicsContentTest : public PhysicsTest {
protected:
    PhysicsContentTest() {
        // A random number in the name keeps runs at the same time from writing to, or deleting,
        // each other's folder.
        std::random_device rd;
        folder_ = std::filesystem::temp_directory_path() / ("sortie-physics-" + std::to_string(rd()));
        std::filesystem::create_directories(folder_);
    }
    ~PhysicsContentTest() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(PhysicsContentTest, PrefabFieldsReachTheComponents) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // file is therefore complete before the library loads it; a named stream still open at that
    // point might not have written everything.
    std::ofstream(folder_ / "Cart.json") << R"({"kind": "prefab", "object": {"name": "Cart", "layer": 8,
      "components": [
        {"type": "Rigidbody", "mass": 1200, "drag": 0.1, "angularDrag": 0.5, "useGravity": true,
         "isKinematic": false, "constraints": 16, "collisionDetectionMode": 1},
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [2, 1, 4], "isTrigger": false,
         "material": "Metal"}],
      "children": [
        {"name": "Wheel", "position": [1, 0, 1.5], "components": [{"type": "WheelCollider", "radius": 0.35,
          "suspensionDistance": 0.2, "suspensionSpring": {"spring": 30000, "damper": 4000, "targetPosition": 0.4},
          "forwardFriction": {"extremumSlip": 0.3, "extremumValue": 1.2, "asymptoteSlip": 0.9,
                              "asymptoteValue": 0.6, "stiffness": 1.5}}]},
        {"name": "Door", "components": [
          {"type": "Rigidbody", "mass": 20},
          {"type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "direction": 2},
          {"type": "HingeJoint", "connectedBody": {"ref": "."}, "axis": [0, 1, 0], "useLimits": true,
           "limits": {"min": -5, "max": 80}, "breakForce": 5000}]},
        {"name": "Seat", "components": [{"type": "SphereCollider", "radius": 0.3, "isTrigger": true}]}]}})";
    ContentLibrary& lib = ContentLibrary::Install(world, folder_);
    GameObject* cart = world.Instantiate(lib.Load("Cart"));
    ASSERT_NE(cart, nullptr) << log.Dump();
    auto* rb = cart->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 1200.0f);
    // Enum fields are plain numbers in the prefab: 16 must arrive as FreezeRotationX and, below, 1
    // as Continuous.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotationX);
    EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::Continuous);
    auto* box = cart->GetComponent<BoxCollider>();
    EXPECT_EQ(box->size.get().z, 4.0f);
    EXPECT_EQ(box->materialName(), "Metal (Instance)");
    auto* wheel = cart->transform()->Find("Wheel")->gameObject()->GetComponent<WheelCollider>();
    EXPECT_EQ(wheel->suspensionSpring.spring, 30000.0f);
    EXPECT_EQ(wheel->forwardFriction.stiffness, 1.5f);
    auto* hinge = cart->transform()->Find("Door")->gameObject()->GetComponent<HingeJoint>();
    // The reference "." is written on the door but resolves to the prefab's root, so the hinge
    // ties the door's body to the cart's and not to itself.
    EXPECT_EQ(hinge->connectedBody.get(), rb);
    EXPECT_EQ(hinge->limits.max, 80.0f);
    EXPECT_EQ(hinge->breakForce, 5000.0f);
    Steps(2);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(cart->transform()->Find("Seat")->gameObject()->GetComponent<Collider>()->attachedRigidbody(), rb);
    // The cart and the door have bodies of their own; the wheel and the seat have none and add no
    // more.
    EXPECT_EQ(physics().bodyCount(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(PhysicsContentTest, KinematicBodyPushesADynamicOne) {
    Ground();
    GameObject* paddle = BoxAt("Paddle", {-3, 0.5f, 0}, {1, 1, 3}, true);
    paddle->GetComponent<Rigidbody>()->isKinematic = true;
    GameObject* ball = SphereAt("Ball", {0, 0.5f, 0}, 0.5f, true);
    Steps(5);
    for (int i = 0; i < 100; ++i) {
        // The target moves 0.05 m a step and is reached within the step that follows. The paddle's
        // face meets the ball's near side at x = -0.5, when i is 40, and pushes it from there on.
        paddle->GetComponent<Rigidbody>()->MovePosition({-3.0f + 0.05f * i, 0.5f, 0});
        Steps(1);
    }
    // The last target is -3 + 0.05 * 99 = 1.95. The tight tolerance shows that the ball does not
    // hold the paddle back.
    EXPECT_NEAR(paddle->transform()->position().x, 1.95f, 1e-4f);
    EXPECT_GT(ball->transform()->position().x, 2.4f);  // ahead of the paddle's face
}

}  // namespace
}  // namespace sortie::engine::test
