#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// The sweeps leave out the moving bodies carried in a swept body's tree or carrying it. With carriedByCarrier a
// body whose topmost carrier is the other is known to be one without a walk up the trees; these scenes fly an
// aircraft with hands moving in its cockpit (one on a seat of its own, itself a body under the aircraft: its topmost
// carrier is the aircraft, not the seat), past darts that cross the hands' triggers, a few movers and many, and
// compare every body's state and every trigger event at every step with the walks up the trees.
class CarriedSweepTest : public PhysicsTest {
protected:
    struct Case {
        const char* name;
        bool seat;   // the second hand sits on a kinematic seat under the aircraft
        int darts;   // fast free bodies crossing the cockpit (more than eight movers take the sorted search)
        float lift;  // the darts' height above the hands: 0 crosses their triggers
    };
    struct Run {
        std::vector<std::vector<std::string>> states;  // by step
        std::vector<std::string> events;
    };

    GameObject* Hand(const char* name, GameObject* parent, const Vector3& at) {
        GameObject* hand = Make(name, parent);
        hand->transform()->SetLocalPosition(at);
        hand->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* palm = Make(std::string(name) + "Palm", hand);
        auto* ball = palm->AddComponent<SphereCollider>();
        ball->radius = 0.3f;
        ball->isTrigger = true;
        palm->AddComponent<ContactProbe>();
        return hand;
    }

    Run Fly(const Case& c, int steps) {
        journal.Clear();
        physics().SetGravity(Vector3::zero());
        Run run;
        GameObject* plane = BoxAt("Plane", {0, 100, 0}, {1.5f, 1.5f, 15}, true, 20000.0f);
        plane->GetComponent<Rigidbody>()->SetVelocity({0, 0, 250});
        GameObject* left = Hand("Left", plane, {-0.5f, 2, 1});
        GameObject* holder = plane;
        if (c.seat) {
            holder = Make("Seat", plane);
            holder->transform()->SetLocalPosition({0.5f, 1, 0});
            holder->AddComponent<Rigidbody>()->isKinematic = true;
        }
        GameObject* right = Hand("Right", holder, c.seat ? Vector3(0, 1, 1) : Vector3(0.5f, 2, 1));
        std::vector<GameObject*> darts;
        for (int i = 0; i < c.darts; ++i) {
            // 20 m a step across the cockpit (long enough not to be left to the discrete test with a palm), each a
            // step after the last, where the hands pass halfway through that
            // step (a kinematic body moves from its last pose, the aircraft's end of the step before).
            const float x = -30.0f - 20.0f * static_cast<float>(i);
            const float z = 1 + 250 * kDt * (static_cast<float>(i) + 0.5f);
            GameObject* dart = BoxAt("Dart" + std::to_string(i), {x, 102 + c.lift, z}, {1.2f, 0.2f, 0.2f}, true);
            dart->GetComponent<Rigidbody>()->SetVelocity({1000, 0, 0});
            darts.push_back(dart);
        }
        for (int step = 0; step < steps; ++step) {
            // The hands move inside the cockpit, as a player's do.
            const float reach = 0.02f * static_cast<float>(step % 7);
            left->transform()->SetLocalPosition({-0.5f + reach, 2, 1});
            right->transform()->SetLocalPosition(c.seat ? Vector3(-reach, 1, 1) : Vector3(0.5f - reach, 2, 1));
            Steps(1);
            run.states.push_back(BodyStates(world));
        }
        run.events = journal.Texts();
        world.DestroyImmediate(plane);
        for (GameObject* dart : darts)
            world.DestroyImmediate(dart);
        Steps(1);
        return run;
    }
};

TEST_F(CarriedSweepTest, TheSameBodiesAreLeftOutWithoutWalkingUpTheTrees) {
    const std::vector<Case> cases = {
        {"two hands in a fast aircraft", false, 0, 0.0f},       {"a hand on a seat of its own", true, 0, 0.0f},
        {"darts crossing the hands", false, 2, 0.0f},           {"darts crossing a hand on a seat", true, 2, 0.0f},
        {"many darts crossing, sorted along x", true, 9, 0.0f}, {"many darts passing above", false, 9, 3.0f},
    };
    constexpr int kSteps = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld::carriedByCarrier = false;
        const Run walked = Fly(c, kSteps);
        PhysicsWorld::carriedByCarrier = true;
        const Run known = Fly(c, kSteps);
        ASSERT_EQ(known.states.size(), walked.states.size());
        for (std::size_t i = 0; i < known.states.size(); ++i)
            EXPECT_EQ(known.states[i], walked.states[i]) << "step " << i + 1;
        EXPECT_EQ(known.events, walked.events);
        // The scenes do what they are for: a dart at the hands' height crosses a palm and is reported there.
        if (c.darts > 0 && c.lift == 0.0f) {
            const int crossed =
                journal.Count("LeftPalm.OnTriggerEnter(Dart0)") + journal.Count("RightPalm.OnTriggerEnter(Dart0)");
            EXPECT_GE(crossed, 1) << ::testing::PrintToString(known.events);
        }
    }
}

}  // namespace
}  // namespace sortie::engine::test
