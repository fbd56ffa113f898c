#include <string>
#include <vector>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// A moving centre of mass (fuel burning) on a jointed body: the joint must hold as one made anew would.
struct JointCase {
    const char* name;
    bool hinge;
    bool toBody;  // connected to a second body, else to the world
};

std::string CaseName(const ::testing::TestParamInfo<JointCase>& info) {
    return info.param.name;
}

// A door on a frame (or on the world), swinging under gravity, and a spare body far away that a joint can be
// pointed at for a while to have it made again.
struct Pair {
    Rigidbody* door = nullptr;
    Rigidbody* frame = nullptr;
    Rigidbody* spare = nullptr;
    Joint* joint = nullptr;
};

Pair MakePair(World& w, const JointCase& c) {
    Pair p;
    auto box = [&w](const char* name, const Vector3& at, const Vector3& size, float mass) {
        GameObject* go = w.CreateGameObject(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->size = size;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    };
    p.door = box("Door", {0.5f, 3, 0}, {1, 2, 0.1f}, 10.0f);
    p.door->transform()->SetRotation(Quaternion::Euler(0, 0, 30));  // starts off its rest: it swings
    p.door->SetAngularVelocity({0.5f, 1.0f, 0.2f});
    if (c.toBody) {
        p.frame = box("Frame", {-1.6f, 3, 0}, {0.5f, 0.5f, 0.5f}, 40.0f);  // clear of the door's swing
        p.frame->useGravity = false;
    }
    p.spare = box("Spare", {500, 0, 0}, {1, 1, 1}, 1.0f);
    p.spare->useGravity = false;
    p.spare->isKinematic = true;
    Joint* joint = nullptr;
    if (c.hinge) {
        auto* hinge = p.door->gameObject()->AddComponent<HingeJoint>();
        hinge->axis = {0, 1, 0};
        joint = hinge;
    } else {
        joint = p.door->gameObject()->AddComponent<FixedJoint>();
    }
    joint->anchor = {-0.5f, 0, 0};
    joint->connectedBody = p.frame;
    p.joint = joint;
    return p;
}

void StepWorld(World& w, int steps) {
    for (int i = 0; i < steps; ++i)
        w.Step(0.02f);
}

class CentreOfMassJointTest : public PhysicsTest, public ::testing::WithParamInterface<JointCase> {};

// Both worlds move the door's centre of mass; the second also has the joint made again from scratch (pointed at
// the spare body and back), as every such move once did. The two must then move alike to the last bit.
TEST_P(CentreOfMassJointTest, AMovedCentreOfMassHoldsAsAJointMadeAgain) {
    const JointCase& c = GetParam();
    World other;
    Pair moved = MakePair(world, c);
    Pair remade = MakePair(other, c);
    StepWorld(world, 10);
    StepWorld(other, 10);
    for (int round = 0; round < 3; ++round) {
        const Vector3 com(0.1f * static_cast<float>(round + 1), -0.2f, 0.05f);
        moved.door->SetCenterOfMass(com);
        remade.door->SetCenterOfMass(com);
        PhysicsWorld::Of(world).SyncTransforms();
        PhysicsWorld::Of(world).SyncTransforms();
        remade.joint->connectedBody = remade.spare;
        PhysicsWorld::Of(other).SyncTransforms();
        remade.joint->connectedBody = remade.frame;
        PhysicsWorld::Of(other).SyncTransforms();
        StepWorld(world, 15);
        StepWorld(other, 15);
        auto same = [&](const Rigidbody* a, const Rigidbody* b, const char* what) {
            const Vector3 pa = a->position(), pb = b->position();
            const Quaternion qa = a->rotation(), qb = b->rotation();
            const Vector3 va = a->velocity(), vb = b->velocity();
            const Vector3 wa = a->angularVelocity(), wb = b->angularVelocity();
            const std::vector<float> x{pa.x, pa.y, pa.z, qa.x, qa.y, qa.z, qa.w, va.x, va.y, va.z, wa.x, wa.y, wa.z};
            const std::vector<float> y{pb.x, pb.y, pb.z, qb.x, qb.y, qb.z, qb.w, vb.x, vb.y, vb.z, wb.x, wb.y, wb.z};
            EXPECT_EQ(x, y) << what << " after round " << round;
        };
        same(moved.door, remade.door, "door");
        if (c.toBody) same(moved.frame, remade.frame, "frame");
    }
    // And the joint held: the door's anchor is where the frame (or the world) has it.
    const Vector3 anchorOnDoor = moved.door->transform()->TransformPoint(moved.joint->anchor);
    const Vector3 anchorOnFrame = c.toBody ? moved.frame->transform()->TransformPoint(moved.joint->connectedAnchor)
                                           : moved.joint->connectedAnchor;
    EXPECT_TRUE(VectorNear(anchorOnDoor, anchorOnFrame, 0.02f)) << Show(anchorOnDoor) << " vs " << Show(anchorOnFrame);
}

INSTANTIATE_TEST_SUITE_P(Joints, CentreOfMassJointTest,
                         ::testing::Values(JointCase{"HingeToWorld", true, false}, JointCase{"HingeToBody", true, true},
                                           JointCase{"FixedToWorld", false, false},
                                           JointCase{"FixedToBody", false, true}),
                         CaseName);

// A collider added rebuilds the body, its compound and its centre of mass: the joint is made again on it and
// still holds the door on its hinge line while it swings.
TEST_F(PhysicsTest, AColliderAddedToAHingedBodyRebuildsItsJoint) {
    Pair p = MakePair(world, JointCase{"HingeToWorld", true, false});
    const Vector3 hingePoint = p.door->transform()->TransformPoint(p.joint->anchor);
    Steps(10);
    GameObject* weight = Make("Weight", p.door->gameObject());
    weight->transform()->SetLocalPosition({0.4f, -0.8f, 0});
    weight->AddComponent<SphereCollider>()->radius = 0.2f;
    Steps(60);
    const Vector3 anchorWorld = p.door->transform()->TransformPoint(p.joint->anchor);
    EXPECT_TRUE(VectorNear(anchorWorld, hingePoint, 0.02f)) << Show(anchorWorld) << " vs " << Show(hingePoint);
    // Turned only about the hinge's vertical axis, whatever it started with about the others.
    const Vector3 axisWorld = p.door->transform()->TransformDirection(Vector3::up());
    EXPECT_TRUE(VectorNear(axisWorld, Quaternion::Euler(0, 0, 30) * Vector3::up(), 0.02f)) << Show(axisWorld);
    EXPECT_GT(p.door->angularVelocity().magnitude(), 0.01f);  // still swinging, not stuck
}

}  // namespace
}  // namespace sortie::engine::test
