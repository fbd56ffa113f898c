#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/interaction/vr/VR_Cockpit_Hands_Player_Init.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::test::SameRotation;
using engine::test::VectorNear;

// The pilot's hands in a cockpit that flies and turns: a hand attached to a grip takes the grip's world pose each
// frame, whatever moves above either of them; a hand with nothing to follow stays where it is on the rig.
class CockpitHands : public engine::test::EngineTest {
protected:
    void SetUp() override {
        aircraft = Make("Aircraft")->transform();
        Transform* rig = Make("Rig", aircraft->gameObject())->transform();
        rig->SetLocalPosition(Vector3(0.2f, 1.1f, 3.5f));
        rig->SetLocalRotation(Quaternion::Euler(5.0f, -10.0f, 0.0f));
        left = Make("LeftHand", rig->gameObject())->transform();
        right = Make("RightHand", rig->gameObject())->transform();
        right->SetLocalPosition(Vector3(0.3f, -0.1f, 0.4f));
        stick = Make("Stick", aircraft->gameObject())->transform();
        stick->SetLocalPosition(Vector3(0.0f, 0.6f, 3.9f));
        grip = Make("Grip", stick->gameObject())->transform();
        grip->SetLocalPosition(Vector3(0.0f, 0.25f, 0.0f));
        hands = rig->gameObject()->AddComponent<VR_Cockpit_Hands_Player_Init>();
        hands->leftPlayerHand = left;
        hands->rightPlayerHand = right;
        hands->leftHandAttachTransform = grip;
    }

    // Frame k: the aircraft far from the origin, climbing and rolling; the stick deflected.
    void Fly(int k) {
        aircraft->SetPositionAndRotation(Vector3(12000.0f + 250.0f * k, 3000.0f + 7.0f * k, -8000.0f),
                                         Quaternion::Euler(2.0f * k, 30.0f, -15.0f * k));
        stick->SetLocalRotation(Quaternion::Euler(4.0f * k, 0.0f, -3.0f * k));
        Step();
    }

    Transform* aircraft = nullptr;
    Transform* left = nullptr;
    Transform* right = nullptr;
    Transform* stick = nullptr;
    Transform* grip = nullptr;
    VR_Cockpit_Hands_Player_Init* hands = nullptr;
};

TEST_F(CockpitHands, AnAttachedHandTakesTheGripsWorldPoseEveryFrame) {
    const Vector3 rightLocal = right->localPosition();
    for (int k = 1; k <= 6; ++k) {
        Fly(k);
        EXPECT_TRUE(VectorNear(left->position(), grip->position(), 2e-2f)) << "frame " << k;
        EXPECT_TRUE(SameRotation(left->rotation(), grip->rotation())) << "frame " << k;
        EXPECT_EQ(right->localPosition(), rightLocal) << "frame " << k;
    }
}

TEST_F(CockpitHands, AReleasedHandStopsFollowingTheGrip) {
    Fly(1);
    hands->HandReleaseAction(grip, true);
    const Vector3 held = left->localPosition();
    for (int k = 2; k <= 4; ++k) {
        Fly(k);
        EXPECT_EQ(left->localPosition(), held) << "frame " << k;
        EXPECT_FALSE(VectorNear(left->position(), grip->position(), 1e-2f)) << "frame " << k;
    }
}

}  // namespace
}  // namespace sortie
