/*
 * Checks that a BodyPose, bound once to a part and the body above it, yields the same world
 * position and rotation as the part's own transform. The fixture builds a chain of body, wing and
 * part with offsets, rotations and an uneven scale, then binds the pose. The tests move links of
 * that chain and compare again without rebinding, or bind a part that is not under the body.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/aircraft/flightmodel/BodyPose.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Quaternion;
using engine::Vector3;

class BodyPoseTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        body = Make("Jet");
        wing = Make("Wings", body);
        part = Make("WingLeft", wing);
        body->transform()->SetPositionAndRotation(Vector3(100, 2000, -50), Quaternion::Euler(5, 30, -20));
        wing->transform()->SetLocalPosition(Vector3(0, -1, 0.5f));
        wing->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 3));
        // The uneven scale stretches the part's offset: its local y of 0.25 counts as 0.5 in the
        // body's axes before the wing's rotation.
        wing->transform()->SetLocalScale(Vector3(1, 2, 1));
        part->transform()->SetLocalPosition(Vector3(-2, 0.25f, -0.3f));
        part->transform()->SetLocalRotation(Quaternion::Euler(2, 0, 0));
        pose.Bind(part->transform(), body->transform());
    }
    // The pose agrees with the part's own world pose.
    void Agrees() {
        // Get is called anew at each comparison, so a pose remembered from Bind or an earlier call
        // would show up as a difference.
        Quaternion q;
        Vector3 p;
        pose.Get(q, p);
        EXPECT_TRUE(engine::test::VectorNear(p, part->transform()->position(), 1e-3f));
        EXPECT_TRUE(engine::test::SameRotation(q, part->transform()->rotation(), 1e-3f));
    }

    engine::GameObject* body = nullptr;
    engine::GameObject* wing = nullptr;
    engine::GameObject* part = nullptr;
    BodyPose pose;
};

TEST_F(BodyPoseTest, FollowsTheBodyAndEveryLocalPoseInBetween) {
    Agrees();
    body->transform()->SetPositionAndRotation(Vector3(-3000, 500, 20), Quaternion::Euler(-40, 170, 85));
    Agrees();
    wing->transform()->SetLocalRotation(Quaternion::Euler(0, 20, 0));  // a swing wing
    Agrees();
    part->transform()->SetLocalPosition(Vector3(-3, 0, 0));
    Agrees();
    // Halves the part's sideways offset from 3 to 1.5, so scale changes after Bind must count too.
    wing->transform()->SetLocalScale(Vector3(0.5f, 1, 1));
    Agrees();
}

TEST_F(BodyPoseTest, APartOutsideTheBodyReadsItsOwnPose) {
    engine::GameObject* loose = Make("Loose");
    loose->transform()->SetPositionAndRotation(Vector3(7, 8, 9), Quaternion::Euler(10, 20, 30));
    // Replaces the binding made in SetUp. The loose object has no parent, so no chain leads from
    // it to the body.
    pose.Bind(loose->transform(), body->transform());
    Quaternion q;
    Vector3 p;
    pose.Get(q, p);
    EXPECT_EQ(p, loose->transform()->position());
    EXPECT_TRUE(engine::test::SameRotation(q, loose->transform()->rotation()));
}

}  // namespace
}  // namespace sortie
