/*
 * Checks that hands on a cockpit rig reach the grips they are attached to while the aircraft, the
 * stick and the rig move. The first fixture flies a single cockpit and compares hand and grip in
 * world space within a tolerance. The second builds two identical worlds, one driven by the game's
 * component and one by a follower that writes the pose every frame, and compares the hands bit for
 * bit. In both, the edits of a frame come first, then the step, then the checks, which read what
 * the step left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Bits.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/interaction/vr/VR_Cockpit_Hands_Player_Init.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Quaternion;
using engine::SameBits;
using engine::Transform;
using engine::Vector3;
using engine::test::SameRotation;
using engine::test::VectorNear;

// The pilot's hands in a cockpit that flies and turns: a hand attached to a grip takes the grip's world pose each
// frame, whatever moves above either of them; a hand with nothing to follow stays where it is on the rig.
class CockpitHands : public engine::test::EngineTest {
protected:
    // Hands and grip share the aircraft as an ancestor but sit on different branches: the hands
    // under the rig, the grip under the stick. Flying alone therefore keeps the distance between
    // them, and it takes a stick deflection to tell a following hand from one that merely rides
    // along.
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
        // Only the left hand gets a pose to follow. The right one is the control: it starts at a
        // non-zero local offset, so a hand wrongly reset to the rig's origin would show.
        hands->leftHandAttachTransform = grip;
    }

    // Frame k: the aircraft far from the origin, climbing and rolling; the stick deflected.
    void Fly(int k) {
        // For k = 6 this gives the position (13500, 3042, -8000) and the Euler angles (12, 30,
        // -90), so both large coordinates and a steep roll are covered.
        aircraft->SetPositionAndRotation(Vector3(12000.0f + 250.0f * k, 3000.0f + 7.0f * k, -8000.0f),
                                         Quaternion::Euler(2.0f * k, 30.0f, -15.0f * k));
        stick->SetLocalRotation(Quaternion::Euler(4.0f * k, 0.0f, -3.0f * k));
        // The step comes after both writes, so the checks that follow a call see hands that had
        // this frame's poses to work from.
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
    // Read before the first frame, so that a change made in frame 1 is caught as well.
    const Vector3 rightLocal = right->localPosition();
    for (int k = 1; k <= 6; ++k) {
        Fly(k);
        // Near 12000 neighbouring floats are about 0.001 apart, and the hand's world position goes
        // through the rig while the grip's goes through the stick. The two round differently, so
        // the tolerance is 0.02 and not zero.
        EXPECT_TRUE(VectorNear(left->position(), grip->position(), 2e-2f)) << "frame " << k;
        EXPECT_TRUE(SameRotation(left->rotation(), grip->rotation())) << "frame " << k;
        EXPECT_EQ(right->localPosition(), rightLocal) << "frame " << k;
    }
}

TEST_F(CockpitHands, AReleasedHandStopsFollowingTheGrip) {
    Fly(1);
    hands->HandReleaseAction(grip, true);
    // The pose held is that of frame 1 and is kept in rig space: the released hand still travels
    // with the aircraft, so its world position goes on changing while this value must not.
    const Vector3 held = left->localPosition();
    for (int k = 2; k <= 4; ++k) {
        Fly(k);
        EXPECT_EQ(left->localPosition(), held) << "frame " << k;
        // Shows that the grip really moved away. From frame 1 to 2 the stick turns by 4 and 3
        // degrees about two axes, which swings the grip, 0.25 above its pivot, by about 0.25 *
        // 0.087 = 0.022, more than the 0.01 allowed here.
        EXPECT_FALSE(VectorNear(left->position(), grip->position(), 1e-2f)) << "frame " << k;
    }
}

// Follows a pose every frame, whatever moved: what the hands must come to, frame by frame and bit for bit.
class PlainHandFollower : public engine::Component {
public:
    engine::Ref<Transform> hand, pose;
    void Update() override {
        // An empty reference leaves the hand where it is in its parent's space.
        if (!hand || !pose) return;
        // Written without asking whether anything changed, which is what makes this follower the
        // reference for the game's component.
        hand->SetPositionAndRotation(pose->position(), pose->rotation());
    }
};

// The same cockpit in two worlds: in one the hands follow as the game has them, in the other a plain follower
// takes each hand to its pose every frame. The edits of each case between frames must leave both alike.
class HandsAgainstPlainFollow : public ::testing::Test {
protected:
    struct Cockpit {
        // Both variants build the same hierarchy with the same numbers in the same order; only the
        // components at the end differ. A value changed for one world alone would break the bit
        // comparison.
        explicit Cockpit(bool plain) {
            auto make = [&](const char* name, Transform* parent) {
                return world.CreateGameObject(name, parent, true)->transform();
            };
            aircraft = make("Aircraft", nullptr);
            rig = make("Rig", aircraft);
            rig->SetLocalPosition(Vector3(0.2f, 1.1f, 3.5f));
            rig->SetLocalRotation(Quaternion::Euler(5.0f, -10.0f, 0.0f));
            left = make("LeftHand", rig);
            right = make("RightHand", rig);
            stick = make("Stick", aircraft);
            stick->SetLocalPosition(Vector3(0.0f, 0.6f, 3.9f));
            grip = make("Grip", stick);
            grip->SetLocalPosition(Vector3(0.0f, 0.25f, 0.0f));
            throttle = make("Throttle", aircraft);
            throttle->SetLocalPosition(Vector3(-0.4f, 0.5f, 3.7f));
            if (plain) {
                leftFollower = rig->gameObject()->AddComponent<PlainHandFollower>();
                leftFollower->hand = left;
                leftFollower->pose = grip;
                rightFollower = rig->gameObject()->AddComponent<PlainHandFollower>();
                rightFollower->hand = right;
                rightFollower->pose = throttle;
            } else {
                hands = rig->gameObject()->AddComponent<VR_Cockpit_Hands_Player_Init>();
                hands->leftPlayerHand = left;
                hands->rightPlayerHand = right;
                hands->leftHandAttachTransform = grip;
                hands->rightHandAttachTransform = throttle;
            }
        }
        // Either hands or the two followers are set, never both, so the null checks pick the
        // variant and an edit can be written once for both worlds.
        void SetEnabled(bool on) {
            if (hands) hands->SetEnabled(on);
            if (leftFollower) leftFollower->SetEnabled(on);
            if (rightFollower) rightFollower->SetEnabled(on);
        }
        void AttachLeft(Transform* to) {
            if (hands) hands->leftHandAttachTransform = to;
            if (leftFollower) leftFollower->pose = to;
        }

        engine::World world;
        // These have no initialisers, so the constructor must assign each of them in both variants
        // before anything reads them.
        Transform *aircraft, *rig, *left, *right, *stick, *grip, *throttle;
        VR_Cockpit_Hands_Player_Init* hands = nullptr;
        PlainHandFollower* leftFollower = nullptr;
        PlainHandFollower* rightFollower = nullptr;
    };
};

TEST_F(HandsAgainstPlainFollow, TheHandsComeToTheirPosesBitForBitWhateverMovedOrNot) {
    using Edit = std::function<void(Cockpit&, int frame)>;
    struct Case {
        const char* name;
        Edit edit;  // between frames, in both worlds
    };
    auto fly = [](Cockpit& c, int k) {
        c.aircraft->SetPositionAndRotation(Vector3(12000.0f + 250.0f * k, 3000.0f + 7.0f * k, -8000.0f),
                                           Quaternion::Euler(2.0f * k, 30.0f, -15.0f * k));
    };
    const std::vector<Case> cases = {
        {"nothing moves", [](Cockpit&, int) {}},
        {"the aircraft flies every other frame",
         [&](Cockpit& c, int k) {
             // Moves on frames 2, 4, 6 and 8. The frames between leave everything still, so moving
             // and resting frames alternate.
             if (k % 2 == 0) fly(c, k);
         }},
        {"only a pose moves",
         [](Cockpit& c, int k) {
             if (k % 3 == 1) c.stick->SetLocalRotation(Quaternion::Euler(4.0f * k, 0, -3.0f * k));
         }},
        {"only the hands' parent moves",
         [](Cockpit& c, int k) {
             if (k % 3 == 2) c.rig->SetLocalPosition(Vector3(0.2f, 1.1f + 0.01f * k, 3.5f));
         }},
        {"a hand is moved by another writer",
         [](Cockpit& c, int k) {
             // The pose is at rest here, so looking only for a moved pose would miss this: the
             // hand itself was displaced and must be back on its pose after the step.
             if (k == 4 || k == 5) c.left->SetLocalPosition(Vector3(1, 2, 3));
         }},
        {"a pose is written its own values again",
         [](Cockpit& c, int k) {
             if (k > 2) c.grip->SetLocalPosition(c.grip->localPosition());
         }},
        {"a hand changes parent",
         [](Cockpit& c, int k) {
             // From frame 4 the same world pose needs another local pose, since it is now
             // expressed against the aircraft and no longer against the rig.
             if (k == 4) c.left->SetParent(c.aircraft, true);
         }},
        {"the hands are disabled and enabled",
         [&](Cockpit& c, int k) {
             // The aircraft flies on frames 4 and 5 while following is off, so frame 6 has to
             // catch up with movement that happened in the meantime.
             if (k == 3) c.SetEnabled(false);
             if (k == 4 || k == 5) fly(c, k);
             if (k == 6) c.SetEnabled(true);
         }},
        {"a hand is attached to another pose and back",
         [](Cockpit& c, int k) {
             if (k == 3) c.AttachLeft(c.throttle);
             if (k == 6) c.AttachLeft(c.grip);
         }},
        {"a pose is destroyed mid-frame",
         [&](Cockpit& c, int k) {
             // Later frames of this case touch only the aircraft; c.grip must not be used in an
             // edit once its object is destroyed.
             if (k == 3) engine::Object::Destroy(c.grip->gameObject());
             fly(c, k);
         }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Fresh worlds for each case, so that a destroyed pose or a changed parent does not carry
        // over into the next one.
        auto game = std::make_unique<Cockpit>(false);
        auto plain = std::make_unique<Cockpit>(true);
        for (int k = 1; k <= 9; ++k) {
            tc.edit(*game, k);
            tc.edit(*plain, k);
            game->world.Step(1.0f / 60.0f);
            plain->world.Step(1.0f / 60.0f);
            for (auto [g, p] : {std::pair{game->left, plain->left}, std::pair{game->right, plain->right}}) {
                // Local values are compared besides world ones because a small local difference,
                // say 0.0001, can be rounded away once 12000 is added to it.
                EXPECT_TRUE(SameBits(g->localPosition(), p->localPosition()))
                    << g->gameObject()->name << " frame " << k;
                EXPECT_TRUE(SameBits(g->localRotation(), p->localRotation()))
                    << g->gameObject()->name << " frame " << k;
                EXPECT_TRUE(SameBits(g->position(), p->position())) << g->gameObject()->name << " frame " << k;
                EXPECT_TRUE(SameBits(g->rotation(), p->rotation())) << g->gameObject()->name << " frame " << k;
            }
        }
    }
}

}  // namespace
}  // namespace sortie

using sortie::PlainHandFollower;
// The using line above brings the class out of its unnamed namespace, so that the macro can be
// given the bare name at global scope.
SORTIE_REGISTER(PlainHandFollower) {
    c.Field("hand", &PlainHandFollower::hand);
    c.Field("pose", &PlainHandFollower::pose);
}
