/*
 * Runs tables of small scenes through two shortcuts for pairs of primitives and holds each run to
 * one with the shortcut switched off. The first test covers pairs found apart, the second trigger
 * spheres found touching. A scene is a build function and an optional edit before each step, often
 * of a kinematic hand whose trigger creeps by millimetres or jumps. Each row also says whether the
 * shortcut must come into use at all and which events must show, so a scene that no longer reaches
 * its case fails.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "tests/engine/physics/CutSteps.h"

namespace sortie::engine::test {
namespace {

// A pair of two primitives (spheres, boxes, capsules) found apart is passed over unmeasured while the point its
// distance is measured from has moved by less than the room it was found with (boundPrimitivePairs). Each scene is
// stepped with that bound and with every such pair measured at every step, and must give the same contact and
// trigger events and the same poses of every object to the bit, step by step. The scenes creep through the distance
// at which contacts are kept, at faces, corners and ends, carried and turned, and leave again.
class PrimitivePairTest : public PhysicsTest {};

TEST_F(PrimitivePairTest, PairsOfPrimitivesPassedOverWhileTheyCannotHaveClosedAreTheSameAsMeasuredEachStep) {
    // The face of the unit panel at x = -0.5: a palm of 0.3 m touches it with its centre at -0.8.
    const Vector3 kFaceFrom{-0.86f, 0, 0};
    const Vector3 kCreep{0.002f, 0, 0};
    const std::vector<PairCutScene> cases = {
        {"two trigger spheres drift together, overlap and drift apart",
         [](PairScene& s) {
             s.Sphere(s.Object("Zone", {0, 0, 0}), 0.5f, true);
             s.Sphere(Hand(s, {-1.0f, 0, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             // The radii sum to 0.8, so the surfaces meet when the centre passes x = -0.8: at i =
             // 67 it is at -0.799. It gets to -0.79, stays there through step 75 and is back at
             // -1.0 by step 145.
             MoveHand(s, Creep({-1.0f, 0, 0}, {0.003f, 0, 0}, 70, 5, i));
         },
         150,
         true,
         {"Palm.OnTriggerEnter(Zone)", "Zone.OnTriggerStay(Palm)", "Palm.OnTriggerExit(Zone)"},
         {}},
        {"a trigger sphere creeps onto a face of a static box, rests touching it and creeps back",
         [&](PairScene& s) {
             s.Box(s.Object("Panel", {0, 0, 0}), {1, 1, 1});
             s.Sphere(Hand(s, kFaceFrom), 0.3f, true);
         },
         [&](PairScene& s, int i) { MoveHand(s, Creep(kFaceFrom, kCreep, 30, 20, i)); },
         80,
         true,
         {"Palm.OnTriggerEnter(Panel)", "Panel.OnTriggerStay(Palm)", "Palm.OnTriggerExit(Panel)"},
         {}},
        {"a trigger sphere creeps at the corner of a turned static box",
         [](PairScene& s) {
             GameObject* lid = s.Object("Lid", {0, 0, 0});
             lid->transform()->SetEulerAngles({20, 45, 0});
             s.Box(lid, {1, 1, 1});
             // The start is clear of the box however that is turned: the centre is 1.25 m away,
             // less the radius 0.95 m, while a corner of a unit cube is 0.87 m from its middle.
             s.Sphere(Hand(s, {-1.1f, 0.6f, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             MoveHand(s, Creep({-1.1f, 0.6f, 0}, {0.004f, -0.002f, 0}, 80, 10, i));
         },
         170,
         true,
         {"Palm.OnTriggerEnter(Lid)", "Lid.OnTriggerExit(Palm)"},
         {}},
        {"a trigger box turned on its hand creeps onto a static sphere and a capsule creeps onto a box's end",
         [](PairScene& s) {
             s.Sphere(s.Object("Buoy", {0, 0, 0}), 0.4f, true);
             s.Box(s.Object("Mast", {0, 3, 0}), {0.3f, 0.3f, 2});
             GameObject* tray = Hand(s, {-1.2f, 0, 0}, "Tray");
             // Only the tray is turned, not the hand, so the rod added to the hand below keeps its
             // own direction.
             tray->transform()->SetEulerAngles({0, 0, 30});
             s.Box(tray, {0.6f, 0.2f, 0.6f}, true);
             // Hand() gives back the palm object, so the hand itself is looked up by name. One
             // kinematic body then carries two trigger shapes, each with a pair of its own.
             s.Capsule(s.Object("Rod", {-1.2f, 3, 0}, s.Named("Hand")), 0.1f, 1.0f, 0, true);
         },
         [](PairScene& s, int i) {
             MoveHand(s, Creep({-1.2f, 0, 0}, {0.006f, 0, 0}, 90, 10, i));
         },
         190,
         true,
         {"Tray.OnTriggerEnter(Buoy)", "Buoy.OnTriggerExit(Tray)", "Rod.OnTriggerEnter(Mast)"},
         {}},
        {"a long trigger box turned about its centre sweeps its ends through a static trigger sphere",
         [](PairScene& s) {
             s.Sphere(s.Object("Bell", {0.9f, 0, 0}), 0.2f, true);
             GameObject* bar = Hand(s, {0, 0, 0}, "Bar");
             bar->transform()->SetEulerAngles({0, 90, 0});
             s.Box(bar, {2, 0.2f, 0.2f}, true);
         },
         [](PairScene& s, int i) {
             // The bar's centre stays put while its ends, 1 m out, move about 5 cm a step, so the
             // centre's movement alone says nothing of the gap. The bar already has 90 degrees
             // relative to the hand: at i = 0 it stands at 180, along x and through the bell, and
             // half a turn later, at i = 60, its other end comes by.
             s.Named("Hand")->transform()->SetEulerAngles({0, 90 + 3.0f * static_cast<float>(i), 0});
         },
         130,
         true,
         {"Bar.OnTriggerEnter(Bell)", "Bell.OnTriggerExit(Bar)"},
         {}},
        {"a hand carried in a flying, turning body reaches its trigger onto the body's triggers and back",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* jet = s.Object("Jet", {3000, 200, -4000});
             Rigidbody* rb = s.Body(jet);
             rb->mass = 1000.0f;
             s.Box(s.Object("Fuselage", {3000, 200, -4000}, jet), {1, 1, 4});
             s.Sphere(s.Object("Button", {3000, 200.8f, -3998.8f}, jet), 0.1f, true);
             s.Box(s.Object("Switch", {3000.1f, 200.8f, -3999.4f}, jet), {0.1f, 0.1f, 0.1f}, true);
             // This sphere of 2 m stays out of reach: the palm is never nearer to its centre than
             // about 3.1 m, and the radii sum to 2.15 m.
             s.Sphere(s.Object("Sound", {3000, 200, -4003}, jet), 2.0f, true);
             GameObject* hand = s.Object("Hand", {3000, 200.8f, -4000}, jet);
             s.Body(hand, true);
             s.Sphere(s.Object("Palm", {3000, 200.8f, -4000}, hand), 0.15f, true);
         },
         [](PairScene& s, int i) {
             if (i == 0) {
                 Rigidbody* rb = s.Named("Jet")->GetComponent<Rigidbody>();
                 // The jet covers 4.6 m along x in a step while the hand moves 3 cm within it, so
                 // the room left between two carried shapes depends on their relative movement,
                 // not on their movement in the world.
                 rb->SetVelocity({230, 0, 40});
                 rb->SetAngularVelocity({0.3f, 0.5f, 0.1f});
             }
             // Out for 40 steps, back for 40, then still for the last 20. The palm meets the
             // button when its centre is within 0.25 m, from k = 32 (z = 0.96 against the button's
             // 1.2), and passes the switch on the way.
             const int k = i < 40 ? i : std::max(0, 80 - i);
             s.Named("Hand")->transform()->SetLocalPosition({0, 0.8f, 0.03f * static_cast<float>(k)});
         },
         100,
         true,
         {"Palm.OnTriggerEnter(Button)", "Button.OnTriggerExit(Palm)", "Palm.OnTriggerEnter(Switch)"},
         {"Palm.OnTriggerEnter(Sound)"}},
        {"a trigger is teleported next to a static box, into it, then away",
         [](PairScene& s) {
             s.Box(s.Object("Crate", {0, 0, 0}), {1, 1, 1});
             s.Sphere(Hand(s, {-3, 0, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             // The palm's surface stops 5 cm short of the face at x = -0.5; at step 20 it jumps 5
             // cm into the box, and at step 30 it comes back to the same gap.
             if (i == 10) MoveHand(s, {-0.85f, 0, 0});
             if (i == 20) MoveHand(s, {-0.75f, 0.2f, 0});
             if (i == 30) MoveHand(s, {-0.85f, 0, 0});
             if (i == 40) MoveHand(s, {-6, 0, 0});
         },
         50,
         true,
         {"Palm.OnTriggerEnter(Crate)", "Crate.OnTriggerExit(Palm)"},
         {}},
        {"the origin shifts while a trigger creeps onto a static box",
         [&](PairScene& s) {
             s.Box(s.Object("Panel", {0, 0, 0}), {1, 1, 1});
             s.Sphere(Hand(s, kFaceFrom), 0.3f, true);
         },
         [&](PairScene& s, int i) {
             const Vector3 shift = i < 15 ? Vector3::zero() : Vector3(-500, 0, 200);
             // The panel is moved by the shift and the hand's path gets the same offset, so their
             // relative creep goes on unbroken: at i = 15 the palm is at -0.83 from the panel, now
             // near x = -500. Leaving the offset out of the path would put the hand 500 m away
             // from the panel.
             if (i == 15) PhysicsWorld::Of(s.w).ShiftOrigin({-500, 0, 200});
             MoveHand(s, Creep(kFaceFrom + shift, kCreep, 30, 10, i));
         },
         70,
         true,
         {"Palm.OnTriggerEnter(Panel)", "Palm.OnTriggerExit(Panel)"},
         {}},
        {"a static trigger grows into a trigger held beside it, shrinks, and another is put there and taken away",
         [](PairScene& s) {
             s.Sphere(s.Object("Zone", {0, 0, 0}), 0.5f, true);
             s.Sphere(Hand(s, {-0.9f, 0, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             // Nothing moves here, only the shape changes: the gap of 0.1 m becomes an overlap of
             // 0.1 m. Room measured with the old radius must not outlast the edit.
             if (i == 10) s.Named("Zone")->GetComponent<SphereCollider>()->radius = 0.7f;
             if (i == 20) s.Named("Zone")->GetComponent<SphereCollider>()->radius = 0.5f;
             // The block's face at x = -1.15 lies 5 cm inside the palm, whose far side is at -1.2,
             // so the new pair touches from its first step.
             if (i == 30) s.Box(s.Object("Block", {-1.3f, 0, 0}), {0.3f, 0.3f, 0.3f}, true);
             if (i == 40) s.Remove("Block");
         },
         50,
         true,
         {"Palm.OnTriggerEnter(Zone)", "Zone.OnTriggerExit(Palm)", "Palm.OnTriggerEnter(Block)"},
         {}},
        {"a trigger on a body falls asleep beside a static trigger, is woken and slides into it",
         [](PairScene& s) {
             s.Ground();
             GameObject* box = s.Object("Box", {0, 0.5f, 0});
             s.Box(box, {1, 1, 1});
             s.Body(box);
             s.Sphere(s.Object("Nose", {0.7f, 0.5f, 0}, box), 0.2f, true);
             s.Sphere(s.Object("Zone", {2.0f, 0.5f, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             // Checked so that the scene cannot pass with a box that never slept, which would
             // leave the waking untried.
             if (i == 100) {
                 EXPECT_TRUE(s.Named("Box")->GetComponent<Rigidbody>()->IsSleeping()) << "the box fell asleep";
             }
             // The nose ends at x = 0.9 and the zone begins at 1.7. At 4 m/s that gap of 0.8 m
             // takes 10 steps without friction, and 40 are left.
             if (i == 110) s.Named("Box")->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
         },
         150,
         true,
         {"Nose.OnTriggerEnter(Zone)", "Box.OnCollisionStay(Ground)"},
         {}},
        {"every pair is tested for a while as two trigger spheres touch and part, then passed over again",
         [](PairScene& s) {
             s.Sphere(s.Object("Zone", {0, 0, 0}), 0.5f, true);
             s.Sphere(Hand(s, {-1.0f, 0, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             PhysicsWorld& p = PhysicsWorld::Of(s.w);
             // The switch is off in both runs from step 20 to step 49, and the spheres touch and
             // part within that time. When it comes back on, the gap is 0.15 m instead of the 0.2
             // m of the first 20 steps, so the room found then no longer fits.
             if (i == 20) p.skipApartPairs = false;
             if (i == 50) p.skipApartPairs = true;
             MoveHand(s, i < 20 ? Vector3(-1.0f, 0, 0) : i < 35 ? Vector3(-0.75f, 0, 0) : Vector3(-0.95f, 0, 0));
         },
         70,
         true,
         {"Palm.OnTriggerEnter(Zone)", "Palm.OnTriggerExit(Zone)"},
         {}},
        {"bodies of boxes fall onto each other and the ground: no pair of two primitives",
         [](PairScene& s) { CrateBallLid(s); },
         {},
         60,
         false,
         {"Ball.OnCollisionEnter(Crate)"},
         {}},
    };
    // The counter must be above zero in the rows marked true and stay at zero in the last one,
    // where the falling bodies' shapes make no pair for this bound.
    ExpectCutChangesNothingStepByStep(
        cases,
        {&PhysicsWorld::boundPrimitivePairs, &PhysicsWorld::primitivePairsBounded, "pairs of primitives passed over"},
        journal);
}

// A trigger pair of two spheres found touching keeps its point untested while the offset between their centres has
// moved by less than they overlapped by (keepTouchingTriggers). Each scene is stepped with that and with every such
// pair tested at every step: the same events and poses to the bit, step by step, as the spheres sink in, rest, creep
// about inside each other and part, carried together by a turning body, against a simulated sphere, barely touching,
// while the layers turn the pair down and while no pair is passed over at all.
TEST_F(PrimitivePairTest, TouchingTriggerSpheresKeptUntestedAreTheSameAsTestedEachStep) {
    const std::vector<PairCutScene> cases = {
        {"two trigger spheres sink into each other, rest, creep about inside and part",
         [](PairScene& s) {
             s.Sphere(s.Object("Zone", {0, 0, 0}), 0.5f, true);
             s.Sphere(Hand(s, {-1.0f, 0, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             const Vector3 in = Creep({-1.0f, 0, 0}, {0.004f, 0, 0}, 100, 20, i);
             // The small rise from 0 to 12 mm repeats every seven steps, so the offset between the
             // centres keeps changing even while the creep holds still. At the deepest the centres
             // are about 0.6 m apart, an overlap of 0.2 m.
             MoveHand(s, in + Vector3(0, 0.002f * static_cast<float>(i % 7), 0));
         },
         230,
         true,
         {"Palm.OnTriggerEnter(Zone)", "Zone.OnTriggerStay(Palm)", "Palm.OnTriggerExit(Zone)"},
         {}},
        {"a hand's trigger rests in a trigger on a flying, turning body that carries both",
         [](PairScene& s) {
             GameObject* jet = s.Object("Jet", {0, 0, 0});
             s.Box(jet, {2, 1, 6});
             Rigidbody* rb = s.Body(jet);
             rb->useGravity = false;
             rb->SetVelocity({0, 0, 60});
             rb->SetAngularVelocity({0.4f, 1.1f, 0.7f});
             s.Sphere(s.Object("Grip", {0.4f, 0.6f, 1}, jet), 0.2f, true);
             GameObject* hand = s.Object("Hand", {0.45f, 0.62f, 1}, jet);
             s.Body(hand, true);
             s.Sphere(s.Object("Palm", {0.45f, 0.62f, 1}, hand), 0.1f, true);
         },
         [](PairScene& s, int i) {
             // The centres start 0.054 m apart with radii summing to 0.3, so the palm sits deep in
             // the grip. Moved 1 cm a step within the jet, it gets clear at i = 85, and after step
             // 89 it stays where it was left.
             if (i >= 60 && i < 90)
                 s.Named("Hand")->transform()->SetLocalPosition({0.45f + 0.01f * static_cast<float>(i - 60), 0.62f, 1});
         },
         120,
         true,
         {"Palm.OnTriggerEnter(Grip)", "Grip.OnTriggerStay(Palm)", "Palm.OnTriggerExit(Grip)"},
         {}},
        {"a trigger sphere holds a simulated ball (its body's compound: tested each step), which is pushed out",
         [](PairScene& s) {
             s.Sphere(s.Object("Zone", {0, 0, 0}), 0.6f, true);
             GameObject* ball = s.Object("Ball", {0.2f, 0, 0});
             s.Sphere(ball, 0.2f);
             s.Body(ball)->useGravity = false;
         },
         [](PairScene& s, int i) {
             // The ball starts wholly inside the zone. At about 1 cm a step it needs some 60 steps
             // to get its centre 0.8 m out, which is near step 90 of 100 if nothing slows it.
             if (i == 30) s.Named("Ball")->GetComponent<Rigidbody>()->SetVelocity({0.5f, 0, 0.1f});
         },
         100,
         false,
         {"Ball.OnTriggerEnter(Zone)", "Ball.OnTriggerExit(Zone)"},
         {}},
        {"two trigger spheres barely overlap: too little to keep",
         [](PairScene& s) {
             s.Sphere(s.Object("Zone", {0, 0, 0}), 0.5f, true);
             // The overlap is 0.8 - 0.7995, half a millimetre. The row expects the counter to stay
             // at zero although the pair touches throughout.
             s.Sphere(Hand(s, {-0.7995f, 0, 0}), 0.3f, true);
         },
         {},
         30,
         false,
         {"Palm.OnTriggerEnter(Zone)", "Zone.OnTriggerStay(Palm)"},
         {}},
        {"the layers turn a touching pair down for a while",
         [](PairScene& s) {
             s.Sphere(s.Object("Zone", {0, 0, 0}), 0.5f, true)->gameObject()->SetLayer(9);
             s.Sphere(Hand(s, {-0.6f, 0, 0}), 0.3f, true)->gameObject()->SetLayer(8);
         },
         [](PairScene& s, int i) {
             // The overlap is at least 0.2 m and the hand moves only 7 cm in the whole scene, so
             // movement alone would never call for a new test. The pair must still end when the
             // layers ignore each other and begin again at step 40.
             if (i == 20) PhysicsWorld::Of(s.w).IgnoreLayerCollision(8, 9, true);
             if (i == 40) PhysicsWorld::Of(s.w).IgnoreLayerCollision(8, 9, false);
             MoveHand(s, {-0.6f + 0.001f * static_cast<float>(i), 0, 0});
         },
         70,
         true,
         {"Palm.OnTriggerEnter(Zone)", "Palm.OnTriggerExit(Zone)"},
         {}},
        {"every pair is tested for a while as two trigger spheres rest touching",
         [](PairScene& s) {
             s.Sphere(s.Object("Zone", {0, 0, 0}), 0.5f, true);
             s.Sphere(Hand(s, {-0.6f, 0, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             PhysicsWorld& p = PhysicsWorld::Of(s.w);
             if (i == 20) p.skipApartPairs = false;
             if (i == 40) p.skipApartPairs = true;
             // The palm moves 11 cm at step 30, while the switch is off, so when it comes on again
             // at step 40 the offset is not the one of step 19. At step 50 the palm jumps out to a
             // gap of 0.4 m.
             MoveHand(s, i < 30 ? Vector3(-0.6f, 0, 0) : i < 50 ? Vector3(-0.5f, 0.05f, 0) : Vector3(-1.2f, 0, 0));
         },
         70,
         true,
         {"Palm.OnTriggerEnter(Zone)", "Palm.OnTriggerExit(Zone)"},
         {}},
    };
    // The rows with the simulated ball and the half-millimetre overlap are marked false: there the
    // counter must stay at zero with the switch on as well.
    ExpectCutChangesNothingStepByStep(
        cases, {&PhysicsWorld::keepTouchingTriggers, &PhysicsWorld::touchingTriggersKept, "touching pairs kept"},
        journal);
}

}  // namespace
}  // namespace sortie::engine::test
