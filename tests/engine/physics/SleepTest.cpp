/*
 * Checks when rigid bodies fall asleep, what wakes them, and what must stay true while they sleep:
 * exact poses, running contact events, wheel loads and query results. Most tests first step a body
 * until it sleeps, with a limit on the steps, then assert that it does, since the rest would prove
 * nothing on a body still awake. After that they act on it and step again. A step is 0.02 s, so 50
 * steps make one second. Vehicles on wheels have their own fixture further down.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

class SleepTest : public PhysicsTest {
protected:
    // A 1 m box dropped from half a metre onto the ground, stepped until it sleeps (at most 5 s).
    Rigidbody* RestingBox(const std::string& name = "Crate", const Vector3& at = {0.0f, 1.0f, 0.0f}) {
        Rigidbody* rb = BoxAt(name, at, {1, 1, 1}, true, 10.0f)->GetComponent<Rigidbody>();
        // The loop also ends when the limit is reached, so the body returned may still be awake;
        // callers assert IsSleeping before they rely on it.
        for (int i = 0; i < 250 && !rb->IsSleeping(); ++i)
            Steps(1);
        return rb;
    }
};

TEST_F(SleepTest, ABodyAtRestSleepsAndStaysPut) {
    Ground();
    Rigidbody* rb = BoxAt("Crate", {0, 1.0f, 0}, {1, 1, 1}, true, 10.0f)->GetComponent<Rigidbody>();
    // In 0.2 s the box falls about 0.2 m of the 0.5 m below it, so it can't have landed yet.
    Steps(10);
    EXPECT_FALSE(rb->IsSleeping()) << "still falling";
    Steps(140);
    ASSERT_TRUE(rb->IsSleeping());
    // Compared exactly, not within a tolerance: falling asleep sets the velocities to zero, and
    // the position must not creep by even one bit over the next 100 steps.
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
    const Vector3 at = rb->position();
    EXPECT_NEAR(at.y, 0.5f, 0.05f);
    Steps(100);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->position(), at);
}

TEST_F(SleepTest, AMovingBodyOrAZeroThresholdNeverSleeps) {
    Ground();
    Rigidbody* sliding = BoxAt("Sliding", {0, 0.5f, 0}, {1, 1, 1}, true, 10.0f)->GetComponent<Rigidbody>();
    // Without gravity and 5 m up, the box touches nothing, so neither a fall nor friction changes
    // its speed.
    sliding->useGravity = false;
    sliding->transform()->SetPosition({0, 5, 0});
    sliding->SetVelocity({0.5f, 0, 0});  // 0.125 J/kg, above the threshold
    Steps(100);
    EXPECT_FALSE(sliding->IsSleeping());
    EXPECT_NEAR(sliding->velocity().x, 0.5f, 1e-4f);

    // Even a box lying still, with no energy at all, is not below a threshold of zero. The value
    // is set before the box is made, so it holds for the whole run.
    physics().sleepThreshold = 0.0f;
    Rigidbody* box = BoxAt("Crate", {5, 1.0f, 0}, {1, 1, 1}, true, 10.0f)->GetComponent<Rigidbody>();
    Steps(250);
    EXPECT_FALSE(box->IsSleeping());
}

TEST_F(SleepTest, TheThresholdComesFromTheSettings) {
    // Made inactive so that the threshold is already set when SetActive(true) puts the settings
    // into effect.
    GameObject* settings = Make("Settings", nullptr, false);
    settings->AddComponent<PhysicsSettings>()->sleepThreshold = 0.25f;
    settings->SetActive(true);
    EXPECT_FLOAT_EQ(physics().sleepThreshold, 0.25f);
    // At 0.5 m/s a body carries 0.125 J/kg: below this threshold it sleeps though it moves.
    Rigidbody* rb = Body("Drifting", {0, 5, 0});
    rb->useGravity = false;
    rb->SetVelocity({0.5f, 0, 0});
    Steps(40);
    EXPECT_TRUE(rb->IsSleeping());
    // The 0.5 m/s it still had is dropped when it falls asleep, not kept for its waking.
    EXPECT_EQ(rb->velocity(), Vector3::zero());

    // A negative threshold is refused: one error is logged and the 0.25 set earlier stays in
    // force.
    GameObject* bad = Make("Bad", nullptr, false);
    bad->AddComponent<PhysicsSettings>()->sleepThreshold = -1.0f;
    bad->SetActive(true);
    EXPECT_EQ(log.Count(LogLevel::Error, "sleepThreshold"), 1);
    EXPECT_FLOAT_EQ(physics().sleepThreshold, 0.25f);
}

TEST_F(SleepTest, EachWakeCauseWakesASleepingBody) {
    Ground();
    struct Case {
        const char* name;
        std::function<void(Rigidbody*)> cause;
        bool moves;  // the body leaves its place within half a second
    };
    const std::vector<Case> cases = {
        {"force",
         [](Rigidbody* rb) {
             // On 10 kg, 5000 N over one step of 0.02 s gives about 10 m/s, far more than the
             // weight of 98 N can hold down.
             rb->AddForce({0, 5000, 0});
         },
         true},
        {"force at a position",
         [](Rigidbody* rb) {
             rb->AddForceAtPosition({0, 5000, 0}, rb->position());
         },
         true},
        {"impulse",
         [](Rigidbody* rb) {
             // 30 N s on 10 kg gives 3 m/s upwards.
             rb->AddForce({0, 30, 0}, ForceMode::Impulse);
         },
         true},
        {"torque",
         [](Rigidbody* rb) {
             rb->AddTorque({0, 50, 0}, ForceMode::Impulse);
         },
         true},
        {"velocity",
         [](Rigidbody* rb) {
             rb->SetVelocity({2, 0, 0});
         },
         true},
        {"angular velocity",
         [](Rigidbody* rb) {
             // The box turns on the spot, so its position hardly changes; the test on its rotation
             // is what counts this as moving.
             rb->SetAngularVelocity({0, 3, 0});
         },
         true},
        {"teleport", [](Rigidbody* rb) { rb->SetPosition(rb->position() + Vector3(0, 2, 0)); }, true},
        {"transform moved",
         [](Rigidbody* rb) {
             // Goes through the transform, not the body, so the change must reach the sleeping
             // body from outside its own methods.
             rb->transform()->SetPosition({3, 3, 0});
         },
         true},
        {"constraints changed", [](Rigidbody* rb) { rb->constraints = RigidbodyConstraints::FreezeRotationY; }, false},
        {"joint made", [](Rigidbody* rb) { rb->gameObject()->AddComponent<HingeJoint>(); }, false},
        {"WakeUp", [](Rigidbody* rb) { rb->WakeUp(); }, false},
    };
    // Each cause gets a fresh box that has fallen asleep, so no cause can profit from the wake of
    // the one before.
    for (const Case& c : cases) {
        Rigidbody* rb = RestingBox();
        ASSERT_TRUE(rb->IsSleeping()) << c.name;
        const Vector3 at = rb->position();
        const Quaternion turn = rb->rotation();
        c.cause(rb);
        Steps(1);
        EXPECT_FALSE(rb->IsSleeping()) << c.name;
        // With the step above this makes 25 steps, the half second that Case::moves speaks of.
        Steps(24);
        const bool moved = (rb->position() - at).magnitude() > 0.05f || Quaternion::Angle(turn, rb->rotation()) > 1.0f;
        EXPECT_EQ(moved, c.moves) << c.name << " " << Show(rb->position() - at);
        // The next box is dropped on the same spot and would otherwise land on this one.
        world.DestroyImmediate(rb->gameObject());
    }
}

TEST_F(SleepTest, BreakingOrRemovingAJointWakesItsBody) {
    // The joint can go in two ways, by breaking under load or by being destroyed; both must wake a
    // body that had been held still.
    for (bool breaks : {true, false}) {
        // A lamp held still by a fixed joint to the world sleeps where it hangs.
        GameObject* go = BoxAt("Lamp", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, true, 1.0f);
        auto* rb = go->GetComponent<Rigidbody>();
        auto* joint = go->AddComponent<FixedJoint>();
        for (int i = 0; i < 250 && !rb->IsSleeping(); ++i)
            Steps(1);
        ASSERT_TRUE(rb->IsSleeping());
        if (breaks)
            joint->breakForce = 1.0f;  // below the weight it holds
        else
            world.DestroyImmediate(joint);
        Steps(1);
        EXPECT_FALSE(rb->IsSleeping()) << (breaks ? "broken" : "removed");
        // Some 0.4 s of free fall is about 0.8 m, which takes the lamp from 5 m to near 4.2 m,
        // clearly under the 4.5 m limit.
        Steps(20);
        EXPECT_LT(rb->position().y, 4.5f) << "falls once free";
        world.DestroyImmediate(go);
    }
}

TEST_F(SleepTest, SleepAndWakeUpOnRequest) {
    Ground();
    Rigidbody* rb = BoxAt("Crate", {0, 0.5f, 0}, {1, 1, 1}, true, 10.0f)->GetComponent<Rigidbody>();
    Steps(2);
    ASSERT_FALSE(rb->IsSleeping());
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Steps(5);
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());

    // A force given after Sleep wakes it at once.
    rb->Sleep();
    // 1 N can't lift a box that weighs 98 N, so it is the call that wakes the body, not any motion
    // that follows.
    rb->AddForce({0, 1, 0});
    EXPECT_FALSE(rb->IsSleeping());

    // Kinematic bodies are never asleep.
    Rigidbody* lift = BoxAt("Lift", {5, 0.5f, 0}, {1, 1, 1}, true)->GetComponent<Rigidbody>();
    lift->isKinematic = true;
    Steps(60);
    lift->Sleep();
    EXPECT_FALSE(lift->IsSleeping());
}

TEST_F(SleepTest, ASleepingStackWakesWhenHitAndTopples) {
    Ground();
    std::vector<Rigidbody*> stack;
    for (int i = 0; i < 3; ++i)
        stack.push_back(
            BoxAt("Box" + std::to_string(i), {0, 0.5f + 1.0f * static_cast<float>(i), 0}, {1, 1, 1}, true, 10.0f)
                ->GetComponent<Rigidbody>());
    // Only the top box is waited for; the loop below checks that the others sleep as well.
    for (int i = 0; i < 250 && !stack.back()->IsSleeping(); ++i)
        Steps(1);
    for (Rigidbody* rb : stack)
        ASSERT_TRUE(rb->IsSleeping()) << rb->gameObject()->name;
    const Vector3 top = stack.back()->position();

    // A heavy ball thrown at the bottom box.
    Rigidbody* ball = SphereAt("Ball", {-4, 0.5f, 0}, 0.4f, true, 50.0f)->GetComponent<Rigidbody>();
    ball->SetVelocity({12, 0, 0});
    // The ball starts 3.5 m from the face of the bottom box and covers that in about 0.3 s at 12
    // m/s, so half a second is enough for the hit to wake the boxes above too.
    Steps(25);
    for (Rigidbody* rb : stack)
        EXPECT_FALSE(rb->IsSleeping()) << rb->gameObject()->name;
    Steps(100);
    EXPECT_GT((stack.back()->position() - top).magnitude(), 0.3f) << "the top box moved";
}

TEST_F(SleepTest, AKinematicMoverWakesASleepingBodyItPushes) {
    Ground();
    Rigidbody* paddle = BoxAt("Paddle", {-3, 0.5f, 0}, {1, 1, 3}, true)->GetComponent<Rigidbody>();
    paddle->isKinematic = true;
    // Despite its name this is the 1 m box from RestingBox.
    Rigidbody* ball = RestingBox("Ball", {0, 1.0f, 0});
    ASSERT_TRUE(ball->IsSleeping());
    for (int i = 0; i < 100; ++i) {
        // The paddle advances 0.05 m a step, or 2.5 m/s. Its face starts at x = -2.5 and meets the
        // box's face at -0.5 at i = 40; it ends at 2.45, so a box pushed ahead of it must be well
        // past 1.9.
        paddle->MovePosition({-3.0f + 0.05f * static_cast<float>(i), 0.5f, 0});
        Steps(1);
    }
    EXPECT_FALSE(ball->IsSleeping());
    EXPECT_GT(ball->position().x, 1.9f) << "pushed ahead of the paddle's face";
}

TEST_F(SleepTest, ASleepingBodyKeepsItsContactsAndFollowsAnOriginShift) {
    Ground();
    GameObject* go = BoxAt("Crate", {0, 1.0f, 0}, {1, 1, 1}, true, 10.0f);
    go->AddComponent<ContactProbe>();
    auto* rb = go->GetComponent<Rigidbody>();
    for (int i = 0; i < 250 && !rb->IsSleeping(); ++i)
        Steps(1);
    ASSERT_TRUE(rb->IsSleeping());
    // Drops the events of the fall and the landing, so the counts below cover only the ten steps
    // spent asleep: one stay a step and no exit.
    journal.Clear();
    Steps(10);
    EXPECT_EQ(journal.Count("Crate.OnCollisionExit(Ground)"), 0);
    EXPECT_EQ(journal.Count("Crate.OnCollisionStay(Ground)"), 10);

    physics().ShiftOrigin({100, 0, 0});
    EXPECT_TRUE(rb->IsSleeping()) << "the shift moves everything and wakes nothing";
    RaycastHit hit;
    // Cast with no step after the shift, so the sleeping crate must already be found at its new
    // place, x = 100.
    ASSERT_TRUE(physics().Raycast({100, 5, 0}, Vector3::down(), hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject(), go) << "its bounds moved with it";
}

// A three-wheeled 3 t vehicle parked on the ground.
class ParkedSleepTest : public PhysicsTest {
protected:
    void SetUp() override {
        Ground();
        GameObject* car = Make("Jet");
        car->transform()->SetPosition({0, 1.5f, 0});
        car->AddComponent<BoxCollider>()->size = {2, 1, 6};
        body_ = car->AddComponent<Rigidbody>();
        body_->mass = 3000.0f;
        // One wheel ahead and two behind. Their offsets add up to zero in x and z, so the centre
        // lies evenly between them and each carries a third of the weight, about 9810 N. The order
        // matters: tests use indices 1 and 2 for the rear pair.
        for (Vector3 at : {Vector3(0, -0.5f, 2), Vector3(-1.5f, -0.5f, -1), Vector3(1.5f, -0.5f, -1)}) {
            GameObject* go = Make("Wheel", car);
            go->transform()->SetLocalPosition(at);
            auto* w = go->AddComponent<WheelCollider>();
            w->radius = 0.4f;
            w->suspensionDistance = 0.5f;
            w->suspensionSpring = {35000.0f, 6000.0f, 0.2f};
            wheels_.push_back(w);
        }
    }
    Rigidbody* body_ = nullptr;
    std::vector<WheelCollider*> wheels_;
};

TEST_F(ParkedSleepTest, ParkedItSleepsOnItsWheelsAndThrottleUpItRolls) {
    for (int i = 0; i < 500 && !body_->IsSleeping(); ++i)
        Steps(1);
    ASSERT_TRUE(body_->IsSleeping());
    const float height = body_->position().y;
    Steps(50);
    // Exact on purpose: springs still being worked out for a sleeping vehicle would make its
    // height tremble.
    EXPECT_EQ(body_->position().y, height) << "asleep on its springs";
    for (WheelCollider* w : wheels_) {
        EXPECT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, 3000.0f * 9.81f / 3.0f, 150.0f) << "still carries its share";
    }

    // Only fields are written here, with no call on the body, so the next step has to notice the
    // torque and wake it. Together the rear wheels push with 2 x 2000 / 0.4 = 10000 N, about 3.3
    // m/s² for 3 t, which leaves ample room over the 3 m asked for after 3 s.
    wheels_[1]->motorTorque = 2000.0f;
    wheels_[2]->motorTorque = 2000.0f;
    const Vector3 at = body_->position();
    Steps(1);
    EXPECT_FALSE(body_->IsSleeping());
    Steps(150);
    EXPECT_GT(body_->position().z - at.z, 3.0f) << "rolls forward";
    EXPECT_NEAR(body_->position().y, height, 0.05f) << "on its wheels";
    EXPECT_FALSE(body_->IsSleeping()) << "a driving wheel keeps it awake";
}

TEST_F(ParkedSleepTest, ItStaysAwakeOnMovingGround) {
    // The vehicle parked, brakes on, on a loose deck; the deck is then pushed along and carries the vehicle.
    GameObject* deck = BoxAt("Deck", {0, 0.25f, 0}, {10, 0.5f, 20}, true, 50000.0f);
    // The deck's top is at 0.5 m, so the vehicle is raised by the same amount and starts as high
    // above it as SetUp placed it above the ground.
    body_->transform()->SetPosition({0, 2.0f, 0});
    auto* deckBody = deck->GetComponent<Rigidbody>();
    // With the wheels locked the deck drags the vehicle along; free wheels would let it roll away
    // beneath.
    for (WheelCollider* w : wheels_)
        w->brakeTorque = 5000.0f;
    for (int i = 0; i < 500 && !body_->IsSleeping(); ++i)
        Steps(1);
    ASSERT_TRUE(body_->IsSleeping());
    deckBody->SetVelocity({0, 0, 1.0f});
    deckBody->useGravity = false;
    // With gravity off, the vehicle's weight must not sink or tip the deck, so its height and
    // rotation are frozen and it can only slide.
    deckBody->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    deckBody->drag = 0.0f;
    const Vector3 at = body_->position();
    for (int i = 0; i < 100; ++i) {
        // Set again at each step, because friction with the ground and the load of the vehicle
        // would otherwise slow the deck.
        deckBody->SetVelocity({0, 0, 1.0f});
        Steps(1);
        EXPECT_FALSE(body_->IsSleeping()) << "step " << i;
    }
    // The deck travels 2 m in these 2 s; half of that allows for the vehicle starting from rest.
    EXPECT_GT(body_->position().z - at.z, 1.0f) << "carried along";
}

}  // namespace
}  // namespace sortie::engine::test
