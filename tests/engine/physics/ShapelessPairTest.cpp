/*
 * Runs a table of small scenes through a shared check that compares stepping with a shortcut on
 * and off. An entry has a title, a function that builds the scene, one that acts on it at a given
 * step (or none), a step count, a flag, and two lists of events: those that must occur and those
 * that must not. The lists keep the comparison from passing on two runs in which nothing happened.
 * The scenes cover bodies that have no solid from the start, gain one, or lose their last one
 * midway.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PairScene.h"

namespace sortie::engine::test {
namespace {

using Scene = PairScene;

// A body without solids (one that only moves, or carries only triggers) has nothing the contact pass could find:
// each scene below is stepped with its pairs left out and with them tested, and must give the same contact and
// trigger events, step by step, and the same poses to the bit.
class ShapelessPairTest : public PhysicsTest {};

// A kinematic hand (a body with no solids) with a trigger palm, moved by its transform 0.25 m a step along x.
void SphereHand(Scene& s, const Vector3& at) {
    s.Sphere(Hand(s, at), 0.3f, true);
}
// The place is worked out from the start and the step number, not added to the last place, so
// rounding can't build up and both runs follow the same path.
void MoveHand(Scene& s, const Vector3& from, const Vector3& step, int i) {
    MoveHand(s, from + step * static_cast<float>(i));
}

// A path along x through the origin. The palm has radius 0.3, so it first overlaps a 1 m box at
// the origin at i = 9 (x = -0.75), is clear of it at i = 16 (x = 1), and reaches one at x = 3 at i
// = 21 (x = 2.25).
const Vector3 kHandFrom{-3, 0, 0};
const Vector3 kHandStep{0.25f, 0, 0};

TEST_F(ShapelessPairTest, ContactsAndTriggerEventsAreTheSameWithThosePairsLeftOut) {
    const std::vector<PairCutScene> cases = {
        {"a trigger on a body without solids meets a static box and a static trigger",
         [](Scene& s) {
             SphereHand(s, kHandFrom);
             s.Box(s.Object("Panel", {0, 0, 0}), {1, 1, 1});
             s.Box(s.Object("Zone", {3, 0, 0}), {1, 1, 1}, true);
         },
         [](Scene& s, int i) { MoveHand(s, kHandFrom, kHandStep, i); },
         40,
         true,
         {"Palm.OnTriggerEnter(Panel)", "Panel.OnTriggerExit(Palm)", "Palm.OnTriggerEnter(Zone)"},
         {"Hand.OnCollisionEnter(Panel)"}},
        {"the hand passes through a free body's compound and the trigger it carries",
         [](Scene& s) {
             // Without gravity the free jet stays in the hand's path instead of falling away from
             // it.
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             SphereHand(s, kHandFrom);
             GameObject* jet = s.Object("Jet", {0, 0, 0});
             s.Body(jet)->mass = 1000.0f;
             s.Box(s.Object("Fuselage", {0, 0, 0}, jet), {1, 1, 4});
             s.Box(s.Object("Wing", {0, 0, 0.5f}, jet), {4, 0.2f, 1});
             s.Sphere(s.Object("Heat", {0, 0, -2.5f}, jet), 0.5f, true);
         },
         [](Scene& s, int i) { MoveHand(s, kHandFrom, kHandStep, i); },
         40,
         true,
         {"Palm.OnTriggerEnter(Fuselage)", "Wing.OnTriggerExit(Palm)", "Jet.OnTriggerStay(Palm)"},
         {"Jet.OnCollisionEnter(Hand)"}},
        {"bodies without solids fall through the ground beside a ball that lands",
         [](Scene& s) {
             s.Ground();
             // These two bodies get no collider at all, so nothing can hold them up; the ball
             // beside them shows that the ground does stop a body with a solid.
             s.Body(s.Object("Ghost", {0, 2, 0}));
             s.Body(s.Object("Chaff", {0, 2.5f, 0}));
             GameObject* ball = s.Object("Ball", {2, 2, 0});
             s.Sphere(ball, 0.5f);
             s.Body(ball);
         },
         {},
         60,
         true,
         {"Ball.OnCollisionEnter(Ground)"},
         {"Ghost.OnCollisionEnter(Ground)"}},
        {"a body without solids in a static trigger gains a solid and lands",
         [](Scene& s) {
             s.Ground();
             s.Body(s.Object("Crate", {0, 3, 0}));
             s.Box(s.Object("Beam", {0, 3, 0}), {2, 2, 2}, true);
         },
         [](Scene& s, int i) {
             // Until now the crate has no collider that an event could name. After some 0.2 s of
             // falling it is still inside the 2 m beam, so the new solid must bring the enter
             // event there and then, and later the landing. A pair left out earlier must therefore
             // come back once the body has a solid.
             if (i == 10) s.Box(s.Named("Crate"), {1, 1, 1});
         },
         80,
         true,
         {"Beam.OnTriggerEnter(Crate)", "Crate.OnTriggerExit(Beam)", "Crate.OnCollisionEnter(Ground)"},
         {}},
        {"a body resting on the ground loses its only solid and falls through",
         [](Scene& s) {
             s.Ground();
             GameObject* box = s.Object("Box", {0, 0.5f, 0});
             s.Box(box, {1, 1, 1});
             s.Body(box);
         },
         [](Scene& s, int i) {
             // The opposite change: the box has been in contact with the ground, and from here on
             // its pair has no solid on the body's side. The collider is disabled, not destroyed,
             // so the object still has the component.
             if (i == 30) s.Named("Box")->GetComponent<Collider>()->SetEnabled(false);
         },
         60,
         true,
         {"Box.OnCollisionEnter(Ground)"},
         {}},
        {"a sleeping body is met by a falling trigger without solids, then woken",
         [](Scene& s) {
             s.Ground();
             GameObject* box = s.Object("Box", {0, 0.5f, 0});
             s.Box(box, {1, 1, 1});
             s.Body(box);
             // From 12 m up the eye needs about 1.5 s, some 74 steps, to reach the top of the box,
             // which gives the box time to fall asleep first.
             GameObject* sensor = s.Object("Sensor", {0, 12, 0});
             s.Body(sensor);
             s.Sphere(s.Object("Eye", {0, 12, 0}, sensor), 0.25f, true);
         },
         [](Scene& s, int i) {
             auto* box = s.Named("Box")->GetComponent<Rigidbody>();
             if (i == 170) {
                 // Checked at step 170, long after the eye has passed, so a wake caused by the
                 // trigger would have had to wear off unseen.
                 EXPECT_TRUE(box->IsSleeping()) << "the box fell asleep, the trigger passing through it";
                 box->SetVelocity({2, 0, 0});
             }
         },
         200,
         true,
         {"Eye.OnTriggerEnter(Box)", "Eye.OnTriggerEnter(Ground)", "Box.OnCollisionStay(Ground)"},
         {"Sensor.OnCollisionEnter(Ground)"}},
        {"ignored pairs and layers still keep the hand's trigger from what it would meet",
         [](Scene& s) {
             SphereHand(s, kHandFrom);
             PanelZoneAndWall(s);
         },
         [](Scene& s, int i) { MoveHand(s, kHandFrom, kHandStep, i); },
         50,
         true,
         {"Palm.OnTriggerEnter(Wall)"},
         {"Palm.OnTriggerEnter(Panel)", "Palm.OnTriggerEnter(Zone)"}},
        {"a box jointed to a body without solids lands; the other end falls through",
         [](Scene& s) {
             s.Ground();
             GameObject* box = s.Object("Box", {0, 3, 0});
             s.Box(box, {1, 1, 1});
             s.Body(box);
             // The tow has no collider, so the box is the only end of the joint that can touch the
             // ground.
             Rigidbody* tow = s.Body(s.Object("Tow", {1.5f, 3, 0}));
             box->AddComponent<FixedJoint>()->connectedBody = tow;
         },
         {},
         100,
         true,
         {"Box.OnCollisionEnter(Ground)"},
         {"Tow.OnCollisionEnter(Ground)"}},
        {"a welded store without solids rides its carrier to the ground (welded bodies pair with nothing anyway)",
         [](Scene& s) {
             s.Ground();
             GameObject* carrier = s.Object("Carrier", {0, 3, 0});
             s.Box(carrier, {2, 1, 4});
             s.Body(carrier)->mass = 1000.0f;
             GameObject* store = s.Object("Store", {0, 2.2f, 0}, carrier);
             Rigidbody* srb = s.Body(store);
             srb->mass = 200.0f;
             // The store is kept out of contacts by this switch and by having no solid; its only
             // collider is the trigger fuse below. This is the one scene whose flag is false, in
             // line with its title: welded bodies form no pairs that could be left out.
             srb->detectCollisions = false;
             s.Sphere(s.Object("Fuse", {0, 2.2f, 1}, store), 0.5f, true);
             store->AddComponent<FixedJoint>()->connectedBody = carrier->GetComponent<Rigidbody>();
         },
         {},
         80,
         false,
         {"Carrier.OnCollisionEnter(Ground)"},
         {"Store.OnCollisionEnter(Ground)"}},
    };
    // The switch and its counter go in as pointers to members, so the shared check can set the one
    // and read the other on the world of whichever scene it runs.
    ExpectCutChangesNothing(
        cases, {&PhysicsWorld::skipShapelessPairs, &PhysicsWorld::shapelessPairsSkipped, "pairs left out"}, journal);
}

}  // namespace
}  // namespace sortie::engine::test
