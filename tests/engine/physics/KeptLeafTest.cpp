#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// The broadphase keeps a box's tree leaf while it still holds the box it is given, and sets one it no longer
// holds looser, ahead along the object's motion (keepLooseBoxes). These cases fly a body past a static trigger (a
// gate), a static solid (a post) and a resting ball, each way: with kept leaves the same pairs meet at the same
// steps as with Bullet's own boxes, queries find the body where its transform is after every step, and a body
// carried at speed gets a new box only now and then.
class KeptLeafTest : public PhysicsTest {
protected:
    // Trigger and collision enters and exits seen by one object, as "step Hook(other)".
    class Log : public Component {
    public:
        std::vector<std::string>* lines = nullptr;
        const int* step = nullptr;
        void OnTriggerEnter(Collider* c) override { Note("TriggerEnter", c); }
        void OnTriggerExit(Collider* c) override { Note("TriggerExit", c); }
        void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c.collider); }
        void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }

    private:
        void Note(const char* hook, const Collider* other) {
            lines->push_back(std::to_string(*step) + " " + gameObject()->name + "." + hook + "(" +
                             other->gameObject()->name + ")");
        }
    };

    enum class Mover { Carried, Flying };
    struct Case {
        const char* name;
        Mover mover;
        float speed;  // m/s along +z
        bool burns;   // its mass changes every step
    };
    struct Run {
        std::vector<std::string> events;
        std::uint64_t boxes = 0;
        int raysMissed = 0;
    };

    // A ray down onto the hand finds it on its surface where its transform has it (turned, once it hit the ball,
    // which it may push ahead on top of it).
    bool FoundWhereItIs(GameObject* hand) {
        const Transform* t = hand->transform();
        bool found = false;
        for (const RaycastHit& hit : physics().RaycastAll(t->position() + Vector3(0, 0.25f, 0), Vector3::down(), 1.0f,
                                                          kDefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
            if (hit.collider != hand->GetComponent<Collider>()) continue;
            const Vector3 local = t->InverseTransformPoint(hit.point);
            const float out = std::max({std::fabs(local.x), std::fabs(local.y), std::fabs(local.z)}) - 0.1f;
            found = std::fabs(out) < 1e-3f;
        }
        return found;
    }

    // The scene at x, flown for steps fixed steps: the mover (a 0.2 m box with a 0.1 m trigger sphere on a child
    // 0.3 m above it) starts at z = 0 and passes a gate (static 1 m trigger), a post (static solid 1 m box raised
    // so that only the mover's sphere meets it) and a resting ball (0.3 m radius, 1 kg).
    Run Fly(const Case& c, float x, int steps) {
        Run run;
        int step = 0;
        const float gateZ = 0.75f + c.speed * kDt * 6.5f;
        const float postZ = gateZ + c.speed * kDt * 5.0f + 1.5f;
        const float ballZ = c.speed * kDt * 18.0f + 0.05f;  // the mover's pose at step 18 is in it
        auto logOn = [&](GameObject* go) {
            Log* log = go->AddComponent<Log>();
            log->lines = &run.events;
            log->step = &step;
        };
        GameObject* gate = BoxAt("Gate", {x, 100, gateZ}, {1, 1, 1}, false);
        gate->GetComponent<BoxCollider>()->isTrigger = true;
        logOn(gate);
        GameObject* post = BoxAt("Post", {x, 100.55f, postZ}, {1, 0.4f, 1}, false);
        logOn(post);
        GameObject* ball = SphereAt("Ball", {x, 100, ballZ}, 0.3f, true);
        ball->GetComponent<Rigidbody>()->useGravity = false;
        logOn(ball);
        const Vector3 start(x, 100, 0);
        GameObject* hand = BoxAt("Hand", start, {0.2f, 0.2f, 0.2f}, true, 50.0f);
        logOn(hand);
        GameObject* grip = Make("Grip", hand);
        grip->transform()->SetLocalPosition({0, 0.3f, 0});
        grip->AddComponent<SphereCollider>()->radius = 0.1f;
        grip->GetComponent<SphereCollider>()->isTrigger = true;
        logOn(grip);
        Rigidbody* rb = hand->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->drag = 0.0f;
        rb->angularDrag = 0.0f;
        rb->isKinematic = c.mover == Mover::Carried;
        Steps(1);
        if (c.mover == Mover::Flying) rb->SetVelocity({0, 0, c.speed});
        const std::uint64_t boxesBefore = physics().boxesSet();
        for (step = 1; step <= steps; ++step) {
            if (c.mover == Mover::Carried) {
                hand->transform()->SetPosition(start + Vector3(0, 0, c.speed * kDt * step));
                // Moved by its transform, it is found there before the step as well once the simulation is
                // brought up to date.
                physics().SyncTransforms();
                if (!FoundWhereItIs(hand)) ++run.raysMissed;
            }
            if (c.burns) rb->mass = 50.0f - 0.1f * step;
            Steps(1);
            if (!FoundWhereItIs(hand)) ++run.raysMissed;
        }
        run.boxes = physics().boxesSet() - boxesBefore;
        for (GameObject* go : {gate, post, ball, hand})
            world.DestroyImmediate(go);
        return run;
    }
};

TEST_F(KeptLeafTest, PairsMeetAtTheStepsBulletsOwnBoxesGiveAndQueriesFindTheMover) {
    const std::vector<Case> cases = {
        {"carried slowly, within its leaf's margin", Mover::Carried, 1.0f, false},
        {"carried at speed (a hand in a cockpit)", Mover::Carried, 300.0f, false},
        {"flying at speed", Mover::Flying, 300.0f, false},
        {"flying as its fuel burns", Mover::Flying, 150.0f, true},
    };
    constexpr int kSteps = 40;
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        physics().keepLooseBoxes = false;
        const Run bullet = Fly(c, x, kSteps);
        physics().keepLooseBoxes = true;
        const Run kept = Fly(c, x + 50.0f, kSteps);
        x += 100.0f;
        EXPECT_EQ(kept.events, bullet.events);
        EXPECT_EQ(kept.raysMissed, 0);
        EXPECT_EQ(bullet.raysMissed, 0);
        // What the flight meets, whatever the boxes: the mover enters the gate (and the fast ones leave it), its
        // sphere touches the post, and it runs into the ball.
        std::string all;
        for (const std::string& e : kept.events)
            all += e + "; ";
        SCOPED_TRACE(all);
        auto seen = [&](const std::string& what) {
            for (const std::string& e : kept.events)
                if (e.find(what) != std::string::npos) return true;
            return false;
        };
        EXPECT_TRUE(seen("Gate.TriggerEnter(Hand)"));
        if (c.speed > 100.0f) {
            EXPECT_TRUE(seen("Gate.TriggerExit(Hand)"));
            EXPECT_TRUE(seen("Grip.TriggerEnter(Post)"));
            EXPECT_TRUE(seen("Ball.CollisionEnter(Hand)"));
        }
    }
}

// A hand carried at speed left Bullet's fitted leaf at every step; a kept leaf reaching ahead lasts many steps.
TEST_F(KeptLeafTest, ABodyCarriedAtSpeedGetsANewBoxOnlyNowAndThen) {
    const Case carried{"carried", Mover::Carried, 300.0f, false};
    constexpr int kSteps = 64;
    physics().keepLooseBoxes = false;
    const Run bullet = Fly(carried, 0.0f, kSteps);
    physics().keepLooseBoxes = true;
    const Run kept = Fly(carried, 100.0f, kSteps);
    // The hand and its sphere, each at least once a step with Bullet's boxes; at most one in four with kept ones.
    EXPECT_GE(bullet.boxes, 2u * kSteps);
    EXPECT_LE(kept.boxes, 2u * kSteps / 4);
}

// A trigger whose box was found holding it is left alone while it stays where it was: one grown in place, moved by
// its transform, or carried by its body, or every object moved by a shifted origin (a static trigger, or one on a
// kinematic or a free body), is boxed anew where it is now.
// After each edit and a step, a ball that only the edited trigger can reach is inside it, and a point query finds
// the trigger where its transform has it.
TEST_F(KeptLeafTest, ATriggerEditedOrMovedIsBoxedWhereItIsNow) {
    struct Case {
        const char* name;
        bool onBody;  // the trigger is a child of a body, kinematic unless it flies
        bool flies;
        std::function<void(GameObject* trigger, GameObject* carrier)> edit;
        Vector3 ball;  // where the ball waits, from the trigger's first place
    };
    const std::vector<Case> cases = {
        {"grown in place",
         false,
         false,
         [](GameObject* t, GameObject*) {
             t->GetComponent<BoxCollider>()->size = {3, 3, 3};
         },
         {1.3f, 0, 0}},
        {"moved by its transform",
         false,
         false,
         [](GameObject* t, GameObject*) { t->transform()->SetPosition(t->transform()->position() + Vector3(0, 0, 4)); },
         {0, 0, 4}},
        {"carried by its body",
         true,
         false,
         [](GameObject*, GameObject* c) { c->transform()->SetPosition(c->transform()->position() + Vector3(0, 0, 4)); },
         {0, 0, 4}},
        {"carried by its body in flight",
         true,
         true,
         [](GameObject*, GameObject* c) {
             c->GetComponent<Rigidbody>()->SetVelocity({0, 0, 4 / kDt});
         },
         {0, 0, 4}},
        // The ball is on a layer the shift leaves where it is.
        {"the origin shifted",
         false,
         false,
         [this](GameObject*, GameObject*) {
             physics().ShiftOrigin({0, 0, -4}, 1 << 5);
         },
         {0, 0, -4}},
        {"the origin shifted under its body",
         true,
         false,
         [this](GameObject*, GameObject*) {
             physics().ShiftOrigin({0, 0, -4}, 1 << 5);
         },
         {0, 0, -4}},
        {"the origin shifted under its free body",
         true,
         true,
         [this](GameObject*, GameObject*) {
             physics().ShiftOrigin({0, 0, -4}, 1 << 5);
         },
         {0, 0, -4}},
    };
    physics().sleepThreshold = 0.0f;
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> events;
        int step = 0;
        const Vector3 at(x, 50, 0);
        x += 50.0f;
        GameObject* carrier = nullptr;
        GameObject* trigger = nullptr;
        if (c.onBody) {
            carrier = BoxAt("Carrier", at + Vector3(0, 5, 0), {0.2f, 0.2f, 0.2f}, true);
            Rigidbody* rb = carrier->GetComponent<Rigidbody>();
            rb->isKinematic = !c.flies;
            rb->useGravity = false;
            rb->drag = 0.0f;
            trigger = Make("Trigger", carrier);
            trigger->transform()->SetLocalPosition({0, -5, 0});
            trigger->AddComponent<BoxCollider>()->size = {1, 1, 1};
        } else {
            trigger = BoxAt("Trigger", at, {1, 1, 1}, false);
        }
        trigger->GetComponent<BoxCollider>()->isTrigger = true;
        Log* log = trigger->AddComponent<Log>();
        log->lines = &events;
        log->step = &step;
        GameObject* ball = SphereAt("Ball", at + c.ball, 0.1f, true);
        ball->GetComponent<Rigidbody>()->useGravity = false;
        ball->SetLayer(5);
        // Still for a while, the trigger's box is kept from step to step; the ball is out of reach.
        for (step = 1; step <= 5; ++step)
            Steps(1);
        EXPECT_TRUE(events.empty());
        c.edit(trigger, carrier);
        step = 6;
        Steps(1);
        EXPECT_EQ(events, std::vector<std::string>{"6 Trigger.TriggerEnter(Ball)"});
        const Vector3 centre = trigger->transform()->position();
        bool found = false;
        for (Collider* hit : physics().OverlapSphere(centre, 0.05f, kAllLayers, QueryTriggerInteraction::Collide))
            found = found || hit == trigger->GetComponent<Collider>();
        EXPECT_TRUE(found) << Show(centre);
        for (GameObject* go : {carrier != nullptr ? carrier : trigger, ball})
            world.DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace sortie::engine::test
