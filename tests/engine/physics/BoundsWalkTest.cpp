#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PairScene.h"

namespace sortie::engine::test {
namespace {

using Scene = PairScene;

// The bounds pass of a step walks a list of the objects left in the simulation (walkSimulatedBounds): each scene
// below is stepped with it and without it, and must give the same contact and trigger events and the same poses at
// every step, and by the end of every step hand Bullet as many boxes, find as many held by their leaves and pass
// over as many triggers still kept: the objects that pass visits and what it makes of them.
class BoundsWalkTest : public PhysicsTest {};

struct WalkRun {
    std::vector<std::string> events;
    std::vector<std::vector<float>> poses;  // after each step
    std::vector<std::uint64_t> boxes;       // after each step: boxes set, boxes held, triggers still kept
    std::uint64_t passedOver = 0;
};

WalkRun Fly(const PairCutScene& c, bool walk, Journal& journal) {
    WalkRun run;
    const PairCut cut{&PhysicsWorld::walkSimulatedBounds, &PhysicsWorld::boundsPassedOver, "objects passed over"};
    const PairCutOutcome out = RunPairCutScene(c, cut, walk, journal, [&run](const PairScene& s) {
        run.poses.push_back(ScenePoses(s));
        const PhysicsWorld& p = PhysicsWorld::Of(s.w);
        run.boxes.insert(run.boxes.end(), {p.boxesSet(), p.keptBoxesHeld(), p.stillTriggersSkipped()});
    });
    run.events = out.events;
    run.passedOver = out.leftOut;
    return run;
}

// A carrier flying along z with a store welded under it (a store takes no contacts while it hangs), the store carrying
// a trigger.
void CarrierWithStore(Scene& s, const Vector3& velocity) {
    PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
    GameObject* carrier = s.Object("Carrier", {0, 0, 0});
    s.Box(carrier, {2, 1, 4});
    Rigidbody* crb = s.Body(carrier);
    crb->mass = 1000.0f;
    crb->SetVelocity(velocity);
    GameObject* store = s.Object("Store", {0, -1.2f, 0}, carrier);
    s.Box(store, {0.4f, 0.4f, 2});
    Rigidbody* srb = s.Body(store);
    srb->mass = 100.0f;
    srb->detectCollisions = false;
    s.Sphere(s.Object("Fuse", {0, -1.2f, 0.5f}, store), 0.4f, true);
    store->AddComponent<FixedJoint>()->connectedBody = crb;
}

// The store's joint goes, and it takes contacts from then on.
void LetGo(Scene& s) {
    GameObject* store = s.Named("Store");
    s.w.DestroyImmediate(store->GetComponent<FixedJoint>());
    store->GetComponent<Rigidbody>()->detectCollisions = true;
}

TEST_F(BoundsWalkTest, EventsPosesAndBoxesAreTheSameStepByStep) {
    const std::vector<PairCutScene> cases = {
        {"a store is let go inside a zone, its carrier flying on",
         [](Scene& s) {
             CarrierWithStore(s, {0, 0, 1});
             s.Box(s.Object("Zone", {0, -1.2f, 1.5f}), {3, 1, 3}, true);
         },
         [](Scene& s, int i) {
             if (i == 10) LetGo(s);
         },
         50,
         true,
         {"Fuse.OnTriggerEnter(Zone)"},
         {}},
        {"a store let go falls past a post and is welded again",
         [](Scene& s) {
             CarrierWithStore(s, {0, 0, 2});
             s.Box(s.Object("Post", {0, -2.2f, 3}), {0.3f, 0.3f, 0.3f});
         },
         [](Scene& s, int i) {
             if (i == 5) {
                 LetGo(s);
                 s.Named("Store")->GetComponent<Rigidbody>()->SetVelocity({0, -1, 2});
             }
             if (i == 75) {
                 GameObject* store = s.Named("Store");
                 store->GetComponent<Rigidbody>()->detectCollisions = false;
                 store->AddComponent<FixedJoint>()->connectedBody = s.Named("Carrier")->GetComponent<Rigidbody>();
             }
         },
         100,
         true,
         {"Store.OnCollisionEnter(Post)"},
         {}},
        {"a body put to sleep by hand and woken beside a carrier and its store",
         [](Scene& s) {
             CarrierWithStore(s, {0, 0, 0.5f});
             PhysicsWorld::Of(s.w).SetGravity({0, -9.81f, 0});
             s.Named("Carrier")->GetComponent<Rigidbody>()->useGravity = false;
             s.Ground();
             GameObject* box = s.Object("Box", {10, 0.6f, 0});
             s.Box(box, {1, 1, 1});
             s.Body(box);
             s.Box(s.Object("Post", {6, 1, 0}), {0.3f, 2, 0.3f});
         },
         [](Scene& s, int i) {
             auto* rb = s.Named("Box")->GetComponent<Rigidbody>();
             if (i == 10) PhysicsWorld::Of(s.w).Sleep(*rb);
             if (i == 30) PhysicsWorld::Of(s.w).WakeUp(*rb);
             if (i == 31) rb->SetVelocity({-15, 0, 0});  // its box reaches ahead of it in the step's bounds pass
         },
         80,
         true,
         {"Box.OnCollisionEnter(Ground)", "Box.OnCollisionEnter(Post)"},
         {}},
        {"bodies added and removed while a carrier flies with its store",
         [](Scene& s) {
             CarrierWithStore(s, {0, 0, 1});
             PhysicsWorld::Of(s.w).SetGravity({0, -9.81f, 0});
             s.Named("Carrier")->GetComponent<Rigidbody>()->useGravity = false;
             s.Ground();
         },
         [](Scene& s, int i) {
             if (i == 5) {
                 GameObject* ball = s.Object("Ball", {4, 3, 0});
                 s.Sphere(ball, 0.5f);
                 s.Body(ball);
             }
             if (i == 50) s.Remove("Ball");
             if (i == 55) s.Remove("Store");
             if (i == 60) {
                 GameObject* crate = s.Object("Crate", {4, 2, 0});
                 s.Box(crate, {1, 1, 1});
                 s.Body(crate);
             }
         },
         100,
         true,
         {"Ball.OnCollisionEnter(Ground)", "Crate.OnCollisionEnter(Ground)"},
         {}},
        {"the walk switched off and on mid-run, the origin shifted, a store teleported with its carrier",
         [](Scene& s) {
             CarrierWithStore(s, {0, 0, 3});
             s.Sphere(s.Object("Nose", {0, 0, 2.2f}, s.Named("Carrier")), 0.4f, true);
             s.Box(s.Object("Gate", {0, 0, 5}), {3, 3, 0.5f}, true);
         },
         [flipped = std::make_shared<bool>(false)](Scene& s, int i) {
             // Off for a while in the run that has it on.
             PhysicsWorld& p = PhysicsWorld::Of(s.w);
             if (i == 0) *flipped = p.walkSimulatedBounds;
             if (i == 10 && *flipped) p.walkSimulatedBounds = false;
             if (i == 20 && *flipped) p.walkSimulatedBounds = true;
             if (i == 25) p.ShiftOrigin({50, 0, -20});
             if (i == 35) s.Named("Carrier")->transform()->SetPosition({50, 0, -18});
         },
         60,
         true,
         {"Nose.OnTriggerEnter(Gate)"},
         {}},
        {"bodies collide and rest with nothing welded",
         [](Scene& s) { CrateBallLid(s); },
         {},
         100,
         false,
         {"Ball.OnCollisionEnter(Crate)", "Lid.OnCollisionEnter(Ball)"},
         {}},
    };
    for (const PairCutScene& c : cases) {
        const WalkRun on = Fly(c, true, journal);
        const WalkRun off = Fly(c, false, journal);
        EXPECT_EQ(on.events, off.events) << c.name;
        EXPECT_EQ(on.boxes, off.boxes) << c.name;
        ASSERT_EQ(on.poses.size(), off.poses.size()) << c.name;
        for (std::size_t i = 0; i < on.poses.size(); ++i)
            EXPECT_EQ(on.poses[i], off.poses[i]) << c.name << ", step " << i;
        EXPECT_EQ(on.passedOver > 0, c.cuts) << c.name << ": " << on.passedOver << " objects passed over";
        EXPECT_EQ(off.passedOver, 0u) << c.name;
        ExpectSceneEvents(c, on.events);
    }
}

}  // namespace
}  // namespace sortie::engine::test
