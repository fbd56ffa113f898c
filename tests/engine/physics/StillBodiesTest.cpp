/*
 * Steps a table of small scenes around kinematic bodies that are left still, teleported, carried
 * by a parent, resized, given and robbed of colliders, or switched to free and back. A row builds
 * its scene, then its step function acts at chosen step numbers, finding objects by name. The
 * helpers ahead of the table make the recurring bodies, and one comparison at the end takes every
 * row through both settings of the switch. The events listed in a row show that its disturbance
 * really mattered.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "tests/engine/physics/CutSteps.h"

namespace sortie::engine::test {
namespace {

// A kinematic body's broadphase box is kept by the sync that posed it and by the bounds passes around each step;
// one whose frame and shapes have not changed since its box was last kept, and which was given no box since, is
// passed over by those passes (skipStillBodies). Each scene below is stepped with the switch on and off and must give
// the same contact and trigger events and the same poses of every object to the bit, step by step.
class StillBodiesTest : public PhysicsTest {};

// Destroys an object of the scene with its children.
void Remove(PairScene& s, const char* name) {
    GameObject* go = s.Named(name);
    const Transform* root = go->transform();
    // The list is pruned before the destruction, because the test for children reads the
    // transforms of the listed objects, and those of the removed branch are gone afterwards.
    std::erase_if(s.objects,
                  [root](GameObject* o) { return o->transform() == root || o->transform()->IsChildOf(root); });
    s.w.DestroyImmediate(go);
}

// A free ball dropped from `at`.
GameObject* Ball(PairScene& s, const char* name, const Vector3& at, float radius = 0.5f) {
    GameObject* ball = s.Object(name, at);
    s.Sphere(ball, radius);
    s.Body(ball);
    return ball;
}

// A kinematic slab of one box, centred at `at`.
GameObject* Slab(PairScene& s, const char* name, const Vector3& at, const Vector3& size) {
    GameObject* slab = s.Object(name, at);
    s.Box(slab, size);
    s.Body(slab, true);
    return slab;
}

// A free box flying along +x from `at`, without gravity.
GameObject* Dart(PairScene& s, const char* name, const Vector3& at) {
    // Starts at rest; a scene gives it its speed at step 0. Without gravity it keeps its height,
    // so it meets whatever is put in its way along x.
    GameObject* dart = s.Object(name, at);
    s.Box(dart, {0.4f, 0.4f, 0.4f});
    Rigidbody* rb = s.Body(dart);
    rb->useGravity = false;
    rb->mass = 5.0f;
    return dart;
}

// Whether the run of the scene being stepped started with the switch on (a scene turns it off for a while).
bool startedOn = false;

Rigidbody* BodyOf(PairScene& s, const char* name) {
    return s.Named(name)->GetComponent<Rigidbody>();
}

TEST_F(StillBodiesTest, EventsAndPosesAreTheSameStepByStepWithStillKinematicBodiesPassedOver) {
    // A row holds its name, the builder, the function run with each step's number (empty when
    // nothing is to be done), the number of steps, whether a still body gets passed over, the
    // events that must occur and those that must not.
    const std::vector<PairCutScene> cases = {
        {"a hand carried in a flying body reaches its trigger onto a button of the body and back",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* jet = s.Object("Jet", {0, 0, 0});
             s.Body(jet)->mass = 1000.0f;
             s.Box(s.Object("Fuselage", {0, 0, 0}, jet), {1, 1, 4});
             s.Sphere(s.Object("Button", {0, 0.8f, 1.2f}, jet), 0.1f, true);
             GameObject* hand = s.Object("Hand", {0, 0.8f, 0}, jet);
             s.Body(hand, true);
             s.Sphere(s.Object("Palm", {0, 0.8f, 0}, hand), 0.15f, true);
         },
         [](PairScene& s, int i) {
             if (i == 0) BodyOf(s, "Jet")->SetVelocity({40, 0, 5});
             // The hand goes out and back: k rises to 25 at step 25 and is 0 again from step 50.
             // The palm and button radii add up to 0.25, so with the button at z = 1.2 they
             // overlap clearly at k = 20, where the hand is at z = 1.0. From step 50 the local
             // position no longer changes, yet the flying body still carries the hand through the
             // world.
             const int k = i < 25 ? i : std::max(0, 50 - i);
             s.Named("Hand")->transform()->SetLocalPosition({0, 0.8f, 0.05f * static_cast<float>(k)});
         },
         60,
         true,
         {"Palm.OnTriggerEnter(Button)", "Button.OnTriggerExit(Palm)"},
         {"Palm.OnTriggerEnter(Fuselage)"}},
        {"a ball falls onto a still tilted slab and rolls off onto the ground",
         [](PairScene& s) {
             s.Ground();
             GameObject* slab = Slab(s, "Slab", {0, 1, 0}, {3, 0.2f, 3});
             // Posed once while building and never touched again: the plain case of a still body
             // that a falling ball must nevertheless find.
             slab->transform()->SetEulerAngles({0, 0, 20});
             Ball(s, "Ball", {0.2f, 3, 0});
         },
         {},
         120,
         true,
         {"Ball.OnCollisionEnter(Slab)", "Ball.OnCollisionExit(Slab)", "Ball.OnCollisionEnter(Ground)"},
         {}},
        {"a still slab is teleported under a falling ball",
         [](PairScene& s) {
             s.Ground();
             Slab(s, "Slab", {10, 1, 0}, {2, 0.2f, 2});
             Ball(s, "Ball", {0, 4, 0});
         },
         [](PairScene& s, int i) {
             // The slab covered x from 9 to 11 and the ball falls at x = 0. With its box left at
             // the old place the slab would be missed and the ball would reach the ground, which
             // the row forbids.
             if (i == 10) s.Named("Slab")->transform()->SetPosition({0, 1, 0});
         },
         80,
         true,
         {"Ball.OnCollisionEnter(Slab)", "Ball.OnCollisionStay(Slab)"},
         {"Ball.OnCollisionEnter(Ground)"}},
        {"a still wall's box grows into a ball resting beside it",
         [](PairScene& s) {
             s.Ground();
             Slab(s, "Wall", {0, 1, 0}, {1, 2, 1});
             Ball(s, "Ball", {2, 0.5f, 0});
         },
         [](PairScene& s, int i) {
             // Just the shape changes here, the transform does not. The wall's face goes from x =
             // 0.5 to 2.25, into a ball that spans 1.5 to 2.5, so a check of the pose alone would
             // miss it.
             if (i == 30) s.Named("Wall")->GetComponent<BoxCollider>()->size = {4.5f, 2, 1};
         },
         70,
         true,
         {"Ball.OnCollisionEnter(Wall)", "Ball.OnCollisionStay(Ground)"},
         {}},
        {"a solid is put on a shapeless kinematic body in a dart's way and taken off after it struck",
         [](PairScene& s) {
             GameObject* post = s.Object("Post", {10, 0, 0});
             s.Body(post, true);
             Dart(s, "Dart", {0, 0, 0});
         },
         [](PairScene& s, int i) {
             if (i == 0) BodyOf(s, "Dart")->SetVelocity({20, 0, 0});
             // Until now the body had no shape to bound. The block arrives as a child while its
             // body stays put, so the gain of a collider alone must give the body a box before the
             // dart comes.
             if (i == 5) s.Box(s.Object("Block", {10, 0, 0}, s.Named("Post")), {0.5f, 2, 2});
             if (i == 40) Remove(s, "Block");
         },
         60,
         true,
         {"Dart.OnCollisionEnter(Block)"},
         {}},
        {"a trigger is put on a still kinematic body as darts fly through it, and taken off",
         [](PairScene& s) {
             GameObject* post = s.Object("Post", {10, 0, 0});
             s.Body(post, true);
             Dart(s, "First", {0, 0, 0});
             Dart(s, "Second", {-20, 0.1f, 0});
         },
         [](PairScene& s, int i) {
             if (i == 0) {
                 BodyOf(s, "First")->SetVelocity({20, 0, 0});
                 BodyOf(s, "Second")->SetVelocity({20, 0, 0});
             }
             if (i == 5) s.Sphere(s.Object("Sensor", {10, 0, 0}, s.Named("Post")), 1.0f, true);
             // The second dart starts 20 m behind the first at the same speed, so it crosses the
             // spot after the sensor is gone. An enter event from it would mean that the removed
             // trigger was still being found.
             if (i == 40) Remove(s, "Sensor");
         },
         90,
         true,
         {"Sensor.OnTriggerEnter(First)", "Sensor.OnTriggerExit(First)"},
         {"Sensor.OnTriggerEnter(Second)"}},
        {"a kinematic pusher moved to its target at every step shoves a ball",
         [](PairScene& s) {
             s.Ground();
             Slab(s, "Pusher", {-2, 0.5f, 0}, {1, 1, 1});
             Ball(s, "Ball", {0, 0.5f, 0});
         },
         [](PairScene& s, int i) {
             // Moves 0.05 a step from x = -2 and stops at 0 from step 40 on, so the body goes from
             // moving to still although it is given a target at every step. The gap to the ball is
             // 1, closed after about 20 steps.
             const float x = -2 + 0.05f * static_cast<float>(std::min(i, 40));
             BodyOf(s, "Pusher")->MovePosition({x, 0.5f, 0});
         },
         70,
         true,
         {"Ball.OnCollisionEnter(Pusher)", "Ball.OnCollisionStay(Ground)"},
         {}},
        {"a box falls asleep beside a still wall and is woken to slide into it",
         [](PairScene& s) {
             s.Ground();
             Slab(s, "Wall", {3, 1, 0}, {1, 2, 3});
             GameObject* box = s.Object("Box", {0, 0.6f, 0});
             s.Box(box, {1, 1, 1});
             s.Body(box);
         },
         [](PairScene& s, int i) {
             // Both bodies are at rest by now, the box asleep and the wall still. The velocity
             // given ten steps later must wake the box and let it find a wall that nothing has
             // moved since the start.
             if (i == 100) {
                 EXPECT_TRUE(BodyOf(s, "Box")->IsSleeping()) << "the box fell asleep";
             }
             if (i == 110) BodyOf(s, "Box")->SetVelocity({6, 0, 0});
         },
         160,
         true,
         {"Box.OnCollisionEnter(Wall)", "Box.OnCollisionStay(Ground)"},
         {}},
        {"the origin shifts under a ball resting on a still slab",
         [](PairScene& s) {
             Slab(s, "Slab", {0, 1, 0}, {3, 0.2f, 3});
             Ball(s, "Ball", {0.3f, 2, 0});
         },
         [](PairScene& s, int i) {
             // The shift changes the coordinates of a slab that has not moved relative to the
             // ball. Were its box to stay behind, the ball would lose its support, hence the
             // forbidden exit.
             if (i == 40) PhysicsWorld::Of(s.w).ShiftOrigin({-500, 0, 200});
         },
         70,
         true,
         {"Ball.OnCollisionEnter(Slab)", "Ball.OnCollisionStay(Slab)"},
         {"Ball.OnCollisionExit(Slab)"}},
        {"a still slab's centre of mass is moved under a resting ball",
         [](PairScene& s) {
             Slab(s, "Slab", {0, 1, 0}, {3, 0.2f, 3});
             Ball(s, "Ball", {1, 2, 0});
         },
         [](PairScene& s, int i) {
             // Neither the slab's transform nor its shape is touched, just the point its body is
             // reckoned from. The ball must keep its contact throughout.
             if (i == 30) BodyOf(s, "Slab")->SetCenterOfMass({1.2f, 0, 0.4f});
         },
         60,
         true,
         {"Ball.OnCollisionEnter(Slab)", "Ball.OnCollisionStay(Slab)"},
         {"Ball.OnCollisionExit(Slab)"}},
        {"a still block is let fall onto the ground, then held again",
         [](PairScene& s) {
             s.Ground();
             Slab(s, "Block", {0, 2, 0}, {1, 1, 1});
         },
         [](PairScene& s, int i) {
             // While free, the block is no longer a still kinematic body and its box has to follow
             // the fall; held again at step 60, it must not go back to a box kept from before the
             // drop.
             if (i == 10) BodyOf(s, "Block")->isKinematic = false;
             if (i == 60) BodyOf(s, "Block")->isKinematic = true;
         },
         80,
         true,
         {"Block.OnCollisionEnter(Ground)"},
         {}},
        {"the passes refit every body for a while, the slab under a resting ball nudged meanwhile",
         [](PairScene& s) {
             // Noted while building, before the step function below changes the switch.
             startedOn = PhysicsWorld::Of(s.w).skipStillBodies;
             Slab(s, "Slab", {0, 1, 0}, {3, 0.2f, 3});
             Ball(s, "Ball", {0.3f, 2, 0});
         },
         [](PairScene& s, int i) {
             if (i == 30) PhysicsWorld::Of(s.w).skipStillBodies = false;
             // Nudged while the passes refit everything, so that what was remembered of the slab
             // before step 30 is out of date when skipping resumes at step 45.
             if (i == 35) s.Named("Slab")->transform()->SetPosition({0, 1.01f, 0});
             // Puts back the run's own setting, not plain true, which would turn skipping on in
             // the run that is meant to go without it.
             if (i == 45) PhysicsWorld::Of(s.w).skipStillBodies = startedOn;
         },
         60,
         true,
         {"Ball.OnCollisionEnter(Slab)", "Ball.OnCollisionStay(Slab)"},
         {}},
        {"free bodies alone: nothing is passed over",
         [](PairScene& s) { CrateBallLid(s); },
         {},
         60,
         false,
         {"Ball.OnCollisionEnter(Crate)"},
         {}},
    };
    // Takes the switch and its counter as member pointers, so the comparison can set the one and
    // read the other on the world of each run. The last row, with free bodies alone, is marked as
    // one where nothing is passed over.
    ExpectCutChangesNothingStepByStep(
        cases, {&PhysicsWorld::skipStillBodies, &PhysicsWorld::stillBodiesSkipped, "passes over a still body"},
        journal);
}

}  // namespace
}  // namespace sortie::engine::test
