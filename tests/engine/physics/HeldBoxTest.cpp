/*
 * Replays a table of small physics scenes with one optimisation switch on and then off, and
 * compares the two runs exactly. A scene is data: callbacks that build it and act on it by step
 * index, a step count and the events to look for. Fly hands it to the shared runner and gathers
 * poses, events and two counters into a BoxRun. The test walks through the switches and, for each,
 * the scenes, so a new scene is covered under both switches once it is in the table.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PairScene.h"

namespace sortie::engine::test {
namespace {

using Scene = PairScene;

// The bounds passes look at whether a box just measured is held by its leaf before working out the object's motion
// (holdKeptBoxes), a collider's object first asking the box its record keeps as held (keepHoldsInRecord): each scene
// below is stepped with each look and without it, and must give the same contact and trigger events and the same
// poses at every step, and hand Bullet as many boxes.
class HeldBoxTest : public PhysicsTest {};

// What one run leaves behind for comparison. It holds plain copies, so the on and off runs can be
// compared after their worlds are out of reach.
struct BoxRun {
    std::vector<std::string> events;
    std::vector<std::vector<float>> poses;  // after each step
    std::uint64_t boxesSet = 0;
    std::uint64_t held = 0;
};

// Each entry ties a switch to the counter that shows it at work and to a label for failure
// messages. The members are pointers, so the same code can drive either switch.
const PairCut kCuts[] = {
    {&PhysicsWorld::holdKeptBoxes, &PhysicsWorld::keptBoxesHeld, "boxes held"},
    {&PhysicsWorld::keepHoldsInRecord, &PhysicsWorld::holdsFoundInRecord, "holds found in records"},
};

BoxRun Fly(const PairCutScene& c, const PairCut& cut, bool hold, Journal& journal) {
    BoxRun run;
    // The scene is only within reach inside this callback, so whatever is wanted from its world
    // has to be copied out here.
    const PairCutOutcome out = RunPairCutScene(c, cut, hold, journal, [&run](const PairScene& s) {
        run.poses.push_back(ScenePoses(s));
        // Overwritten at each call rather than summed, so the value left at the end is the world's
        // count as of the last one.
        run.boxesSet = PhysicsWorld::Of(s.w).boxesSet();
    });
    run.events = out.events;
    run.held = out.leftOut;
    return run;
}

// A dart fired past a post along x, 0.1 m beside it.
void Dart(Scene& s, const Vector3& at, const Vector3& velocity) {
    GameObject* dart = s.Object("Dart", at);
    s.Capsule(dart, 0.1f, 1.0f, 0);
    Rigidbody* rb = s.Body(dart);
    rb->useGravity = false;
    rb->SetVelocity(velocity);
}

// The start is used both to build the hand and as the base of its path in Creep. If the two
// differed, the hand would jump at its first move.
const Vector3 kHandFrom{-3, 1, 0};
const Vector3 kHandStep{0.2f, 0, 0};

TEST_F(HeldBoxTest, EventsPosesAndBoxesAreTheSameStepByStep) {
    const std::vector<PairCutScene> cases = {
        {"a body flies past a post and through a trigger",
         [](Scene& s) {
             // The dart flies at z 0.75 with radius 0.1, so its near side is at 0.65 while the
             // post ends at 0.1: they don't touch. The gate spans z -0.6 to 1.4, so the dart goes
             // through it.
             s.Box(s.Object("Post", {0, 0, 0}), {0.2f, 4, 0.2f});
             s.Box(s.Object("Gate", {6, 0, 0.4f}), {0.5f, 2, 2}, true);
             Dart(s, {-8, 0, 0.75f}, {30, 0, 0});
         },
         {},
         40,
         true,
         {"Gate.OnTriggerEnter(Dart)"},
         {"Dart.OnCollisionEnter(Post)"}},
        {"bodies creep past a post and into a trigger, boxes left to Bullet's own tree moves",
         [](Scene& s) {
             // Set while building, so the on and off runs both have it and still differ in the
             // switch under test alone.
             PhysicsWorld::Of(s.w).keepMoversDynamic = false;
             s.Box(s.Object("Post", {0, 0, 0}), {0.2f, 2, 0.2f});
             s.Box(s.Object("Pad", {1.2f, 0, 0}), {0.5f, 2, 2}, true);
             // The dart's tip starts at x -1 and the pad begins at 0.95, so at 0.6 m/s it needs
             // 3.25 s. The puck's front has 1.65 m to go at 0.45 m/s, about 3.7 s. Cutting the
             // step count could end the run before either enters.
             Dart(s, {-1.5f, 0, 0.7f}, {0.6f, 0, 0});
             GameObject* puck = s.Object("Puck", {-1, 0, -0.6f});
             s.Sphere(puck, 0.3f);
             Rigidbody* rb = s.Body(puck);
             rb->useGravity = false;
             rb->SetVelocity({0.45f, 0, 0.02f});
         },
         {},
         200,
         true,
         {"Pad.OnTriggerEnter(Dart)", "Pad.OnTriggerEnter(Puck)"},
         {"Dart.OnCollisionEnter(Post)"}},
        {"a store carrying a trigger is let go inside a zone, its carrier flying on",
         [](Scene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* carrier = s.Object("Carrier", {0, 0, 0});
             s.Box(carrier, {2, 1, 4});
             Rigidbody* crb = s.Body(carrier);
             crb->mass = 1000.0f;
             crb->SetVelocity({0, 0, 1});
             GameObject* store = s.Object("Store", {0, -1.2f, 0}, carrier);
             Rigidbody* srb = s.Body(store);
             srb->mass = 100.0f;
             s.Sphere(s.Object("Fuse", {0, -1.2f, 0.5f}, store), 0.4f, true);
             // Without a connected body the joint would hold the store to the world instead of to
             // the carrier.
             store->AddComponent<FixedJoint>()->connectedBody = crb;
             s.Box(s.Object("Zone", {0, -1.2f, 1}), {3, 1, 3}, true);
         },
         [](Scene& s, int i) {
             // Destroyed at once rather than queued, so the joint is gone as soon as this call
             // returns.
             if (i == 10) s.w.DestroyImmediate(s.Named("Store")->GetComponent<FixedJoint>());
         },
         40,
         true,
         {"Fuse.OnTriggerEnter(Zone)"},
         {}},
        {"bodies collide on the ground and come to rest",
         [](Scene& s) { CrateBallLid(s); },
         {},
         120,
         true,
         {"Ball.OnCollisionEnter(Crate)", "Lid.OnCollisionEnter(Ball)", "Crate.OnCollisionStay(Ground)"},
         {}},
        {"a hand's trigger passes through a free body's compound and the trigger it carries",
         [](Scene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             s.Sphere(Hand(s, kHandFrom), 0.3f, true);
             GameObject* jet = s.Object("Jet", {0, 1, 0});
             s.Body(jet)->mass = 1000.0f;
             // Fuselage and wing have no body of their own, so both belong to the jet's. Events
             // still name the child that has the collider, which is why the expected ones speak of
             // Fuselage and Wing.
             s.Box(s.Object("Fuselage", {0, 1, 0}, jet), {1, 1, 4});
             s.Box(s.Object("Wing", {0, 1, 0.5f}, jet), {4, 0.2f, 1});
             s.Sphere(s.Object("Heat", {0, 1, -2.5f}, jet), 0.5f, true);
         },
         [](Scene& s, int i) { MoveHand(s, Creep(kHandFrom, kHandStep, 30, 5, i)); },
         70,
         true,
         {"Palm.OnTriggerEnter(Fuselage)", "Palm.OnTriggerExit(Wing)"},
         {}},
        {"a box falls asleep on the ground and is woken by a push",
         [](Scene& s) {
             s.Ground();
             GameObject* box = s.Object("Box", {0, 0.6f, 0});
             s.Box(box, {1, 1, 1});
             s.Body(box);
         },
         [](Scene& s, int i) {
             auto* rb = s.Named("Box")->GetComponent<Rigidbody>();
             if (i == 150) {
                 // Makes sure the scene still tests waking: a box that never slept would give
                 // matching runs and prove nothing about it.
                 EXPECT_TRUE(rb->IsSleeping()) << "the box fell asleep";
                 rb->SetVelocity({3, 0, 0});
             }
         },
         200,
         true,
         {"Box.OnCollisionEnter(Ground)", "Box.OnCollisionStay(Ground)"},
         {}},
        {"bodies added and removed while others fly",
         [](Scene& s) {
             s.Ground();
             Dart(s, {-6, 1, 0}, {10, 0, 0});
         },
         [](Scene& s, int i) {
             if (i == 5) {
                 GameObject* ball = s.Object("Ball", {0, 3, 0});
                 s.Sphere(ball, 0.5f);
                 s.Body(ball);
             }
             if (i == 20) s.Remove("Dart");
             if (i == 30) {
                 // Only 0.2 m off the ball's line, so the crate comes down on the ball and not
                 // beside it.
                 GameObject* crate = s.Object("Crate", {0.2f, 5, 0});
                 s.Box(crate, {1, 1, 1});
                 s.Body(crate);
             }
         },
         80,
         true,
         {"Ball.OnCollisionEnter(Ground)", "Crate.OnCollisionEnter(Ball)"},
         {}},
        {"a body's mass and centre of mass change every step as it slides",
         [](Scene& s) {
             s.Ground();
             GameObject* sled = s.Object("Sled", {0, 0.5f, 0});
             s.Box(sled, {2, 1, 1});
             s.Box(s.Object("Tank", {0.5f, 0.5f, 0}, sled), {0.5f, 0.5f, 0.5f});
             s.Sphere(s.Object("Sniff", {-1, 0.5f, 0}, sled), 0.4f, true);
             s.Body(sled)->SetVelocity({4, 0, 0});
             s.Box(s.Object("Cone", {0, 0.5f, 0.3f}), {0.3f, 1, 0.3f}, true);
         },
         [](Scene& s, int i) {
             auto* rb = s.Named("Sled")->GetComponent<Rigidbody>();
             // Stays positive for the whole run: at the last step, 59, the mass is 10 - 2.95 =
             // 7.05. A longer run must keep it above zero.
             rb->mass = 10.0f - 0.05f * static_cast<float>(i);
             rb->SetCenterOfMass({0.3f - 0.005f * static_cast<float>(i), 0, 0});
         },
         60,
         true,
         {"Sled.OnCollisionEnter(Ground)", "Cone.OnTriggerEnter(Sniff)"},
         {}},
        {"a trigger on a moving body grows and shrinks",
         [](Scene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* probe = s.Object("Probe", {-4, 0, 0});
             s.Box(probe, {0.5f, 0.5f, 0.5f});
             s.Sphere(s.Object("Reach", {-4, 0, 0}, probe), 0.3f, true);
             s.Body(probe)->SetVelocity({5, 0, 0});
             s.Box(s.Object("Pillar", {0, 0, 1.5f}), {0.5f, 3, 0.5f});
         },
         [](Scene& s, int i) {
             auto* reach = s.Named("Reach")->GetComponent<SphereCollider>();
             // The pillar's near face is at z 1.25 and the trigger passes along z 0. A radius of
             // 0.3 can't reach it but 1.6 can, so the enter event depends on this growth.
             if (i == 20) reach->radius = 1.6f;
             if (i == 50) reach->radius = 0.3f;
         },
         80,
         true,
         {"Reach.OnTriggerEnter(Pillar)", "Reach.OnTriggerExit(Pillar)"},
         {}},
        {"the origin shifts under bodies in flight and at rest, and again with Bullet's own tree moves",
         [](Scene& s) {
             PhysicsWorld::Of(s.w).keepMoversDynamic = false;
             CrateBallLid(s);
             Dart(s, {-8, 2, 3}, {12, 0, 0});
             s.Box(s.Object("Gate", {0, 2, 3}), {0.5f, 2, 2}, true);
         },
         [](Scene& s, int i) {
             // A shift adds the same offset to bodies and colliders and keeps velocities, so the
             // dart still meets the gate although both now have other coordinates.
             if (i == 25) PhysicsWorld::Of(s.w).ShiftOrigin({100, 0, -40});
             if (i == 60) PhysicsWorld::Of(s.w).ShiftOrigin({-3000, 5, 2000});
         },
         90,
         true,
         {"Gate.OnTriggerEnter(Dart)", "Lid.OnCollisionEnter(Ball)"},
         {}},
        {"bodies teleported onto a trigger and beside a box, with and without Bullet's own tree moves",
         [](Scene& s) {
             s.Ground();
             GameObject* crate = s.Object("Crate", {-5, 0.5f, 0});
             s.Box(crate, {1, 1, 1});
             s.Body(crate);
             s.Sphere(Hand(s, {-5, 2, 3}), 0.3f, true);
             s.Box(s.Object("Zone", {5, 1, 0}), {2, 2, 2}, true);
         },
         [](Scene& s, int i) {
             auto* rb = s.Named("Crate")->GetComponent<Rigidbody>();
             if (i == 20) rb->transform()->SetPosition({5, 0.6f, 0});
             if (i == 40) rb->transform()->SetPosition({-5, 0.6f, 0});
             // Falls between the crate's two visits to the zone, steps 20 to 40 and from 50 on, so
             // the second teleport is made with this switch off.
             if (i == 45) PhysicsWorld::Of(s.w).keepMoversDynamic = false;
             if (i == 50) rb->transform()->SetPosition({5, 0.6f, 0});
             if (i == 30 || i == 55) MoveHand(s, {5, 1.5f, 0});
             if (i == 35) MoveHand(s, {-5, 2, 3});
         },
         70,
         true,
         {"Zone.OnTriggerEnter(Crate)", "Zone.OnTriggerExit(Crate)", "Palm.OnTriggerEnter(Zone)"},
         {}},
    };
    // The scenes' callbacks capture nothing, so a scene can be built again for each run without
    // carrying state over.
    for (const PairCut& cut : kCuts) {
        std::uint64_t held = 0;
        for (const PairCutScene& c : cases) {
            const BoxRun on = Fly(c, cut, true, journal);
            const BoxRun off = Fly(c, cut, false, journal);
            const std::string name = std::string(c.name) + " (" + cut.what + ")";
            EXPECT_EQ(on.events, off.events) << name;
            // Must stop the test on a mismatch, since the loop below indexes both lists by the
            // length of the first. The poses are then compared for exact equality, with no
            // tolerance.
            ASSERT_EQ(on.poses.size(), off.poses.size()) << name;
            for (std::size_t i = 0; i < on.poses.size(); ++i)
                EXPECT_EQ(on.poses[i], off.poses[i]) << name << ", step " << i;
            // A hold may save work but must not change how many boxes are handed over, even where
            // poses and events agree.
            EXPECT_EQ(on.boxesSet, off.boxesSet) << name;
            // Every scene's boxes are held at times; the records' holds serve the colliders' own objects alone.
            if (cut.on == &PhysicsWorld::holdKeptBoxes) {
                EXPECT_EQ(on.held > 0, c.cuts) << name << ": " << on.held;
            }
            // With the switch off the counter must stay at zero, or a count from the other run
            // would not show that the switch did anything.
            EXPECT_EQ(off.held, 0u) << name;
            // Two runs in which nothing happened would also be equal, so the scene's own events
            // are checked too. One run is enough, as the lists were compared above.
            ExpectSceneEvents(c, on.events);
            held += on.held;
        }
        // For the record switch a single scene may count no holds, so only the sum over the scenes
        // has to be above zero.
        EXPECT_GT(held, 0u) << cut.what;
    }
}

}  // namespace
}  // namespace sortie::engine::test
