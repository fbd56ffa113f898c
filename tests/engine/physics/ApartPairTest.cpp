/*
 * Builds small physics scenes and runs them with one of the world's shortcuts for pairs of shapes
 * lying apart switched on and off, expecting the same outcome both ways. A scene is a table row:
 * one function places objects, another may move them by step number, and lists of event texts say
 * what must and must not be reported. Two tests hand their tables to a shared runner together with
 * a switch, its counter and the journal that collects events. The second then reruns its scenes
 * itself, comparing the counter after every step. The switches are static members of PhysicsWorld,
 * so they are shared by the whole process.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PairScene.h"

namespace sortie::engine::test {
namespace {

// A pair whose shapes lie apart is passed over by the contact pass: each scene below is stepped with such pairs
// passed over and with every pair tested, and must give the same contact and trigger events, step by step, and
// the same poses to the bit. The scenes creep through the distance at which contacts are kept, at faces and
// corners, of turned bodies, and leave again.
class ApartPairTest : public PhysicsTest {};

// A free jet of two boxes (its compound), turned, with a trigger of its own at the tail.
GameObject* Jet(PairScene& s, const Vector3& at, const Vector3& euler) {
    // Without gravity the jet stays where it was put until something pushes it, so the distances
    // chosen by the scenes hold.
    PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
    GameObject* jet = s.Object("Jet", at);
    jet->transform()->SetEulerAngles(euler);
    // The body sits on the parent and the shapes on its children, so an event can name either: the
    // first scene expects both Fuselage.OnTriggerExit(Palm) and Jet.OnTriggerStay(Palm).
    s.Body(jet)->mass = 1000.0f;
    s.Box(s.Object("Fuselage", at, jet), {1, 1, 4});
    // In the jet's own axes the wing spans x from -2 to 2 and runs through the fuselage, which
    // spans -0.5 to 0.5, so something crossing along x can be in both boxes at once.
    GameObject* wing = s.Object("Wing", at + Vector3(0, 0, 0.5f), jet);
    s.Box(wing, {4, 0.2f, 1});
    // The trigger reaches from z = -3 to -2 and so begins where the 4 m fuselage ends. A palm
    // crossing near z = 0.3 must never enter it, though it belongs to the same body as the boxes
    // it does enter.
    s.Sphere(s.Object("Heat", at + Vector3(0, 0, -2.5f), jet), 0.5f, true);
    return jet;
}

// Rough ground of 2 m cells, as a terrain and as a mesh of its triangles 20 m along x.
float Rough(float u, float v) {
    // The sine keeps the result between 0.25 and 0.75, a fraction of the ground's height: of 2 m
    // that makes 0.5 to 1.5 m.
    return 0.5f + 0.25f * std::sin(u * 7.0f + v * 3.0f);
}
// Both grounds take the same samples, cell size and height function, so a spot on the terrain and
// the one 20 m further along x have the same shape beneath them.
void TerrainAndMesh(PairScene& s) {
    constexpr int kSamples = 6;
    constexpr float kCell = 2.0f, kHeight = 2.0f;
    auto* terrain = s.Object("Terrain", {0, 0, 0})->AddComponent<TerrainCollider>();
    // Samples lie at the cell corners, so there is one cell fewer than samples: 6 samples make 5
    // cells of 2 m, a side of 10 m.
    terrain->size = {kCell * (kSamples - 1), kHeight, kCell * (kSamples - 1)};
    terrain->Generate(kSamples, Rough);
    FillGridMesh(*s.Object("Mesh", {20, 0, 0})->AddComponent<MeshCollider>(), kSamples, kCell, kHeight, Rough);
}

TEST_F(ApartPairTest, ContactsAndTriggerEventsAreTheSameWithThosePairsPassedOver) {
    // The face of the unit panel at x = -0.5: a palm of 0.3 m touches it with its centre at -0.8.
    const Vector3 kFaceFrom{-0.86f, 0, 0};
    // Thirty such steps cover 0.06 m, from -0.86 to the touching centre at -0.8, so the pair
    // spends many steps within the thin band where it changes from apart to touching. The scenes
    // capture both constants by reference, which holds because the table is used up before this
    // test returns.
    const Vector3 kCreep{0.002f, 0, 0};
    // A row holds the name, the setup, the move made at a step (empty when physics alone moves
    // things), the number of steps, whether the shortcut is expected to leave anything out, the
    // events that must occur and those that must not.
    const std::vector<PairCutScene> cases = {
        {"a trigger sphere crosses a turned jet: enters a box, stays inside, leaves past the other",
         [](PairScene& s) {
             Jet(s, {0, 0, 0}, {10, 30, 0});
             s.Sphere(Hand(s, {-4, 0, 0.3f}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             // Forty steps of 0.25 m carry the palm about 10 m, from x = -4 to the far side of the
             // wing. A step is shorter than the palm's 0.6 m width, so it cannot jump over a box
             // between two steps.
             MoveHand(s, Creep({-4, 0, 0.3f}, {0.25f, 0, 0}, 40, 0, i));
         },
         40,
         true,
         {"Palm.OnTriggerEnter(Wing)", "Palm.OnTriggerEnter(Fuselage)", "Fuselage.OnTriggerExit(Palm)",
          "Jet.OnTriggerStay(Palm)"},
         {"Palm.OnTriggerEnter(Heat)"}},
        {"a trigger sphere creeps onto a face of a static box, rests touching it and creeps back",
         [&](PairScene& s) {
             // No body is added here, which makes the panel static; the next scene repeats the
             // same creep against a box that has one.
             s.Box(s.Object("Panel", {0, 0, 0}), {1, 1, 1});
             s.Sphere(Hand(s, kFaceFrom), 0.3f, true);
         },
         [&](PairScene& s, int i) { MoveHand(s, Creep(kFaceFrom, kCreep, 30, 20, i)); },
         80,
         true,
         {"Palm.OnTriggerEnter(Panel)", "Panel.OnTriggerStay(Palm)", "Palm.OnTriggerExit(Panel)"},
         {}},
        {"a trigger sphere creeps onto a box of a body at its face and backs off",
         [&](PairScene& s) {
             // Gravity would pull the crate away from the palm, whose path is fixed in space.
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* crate = s.Object("Crate", {0, 0, 0});
             s.Box(crate, {1, 1, 1});
             s.Body(crate)->mass = 50.0f;
             s.Sphere(Hand(s, kFaceFrom), 0.3f, true);
         },
         [&](PairScene& s, int i) { MoveHand(s, Creep(kFaceFrom, kCreep, 30, 20, i)); },
         80,
         true,
         {"Palm.OnTriggerEnter(Crate)", "Crate.OnTriggerStay(Palm)", "Crate.OnTriggerExit(Palm)"},
         {}},
        {"a trigger sphere creeps at the corner of a turned body's box",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* crate = s.Object("Crate", {0, 0, 0});
             // Turned by 45 degrees, the unit box has an upright edge at x = -0.707 where its face
             // would have been at -0.5, so the palm meets a corner rather than a face.
             crate->transform()->SetEulerAngles({0, 45, 0});
             s.Box(s.Object("Lid", {0, 0, 0}, crate), {1, 1, 1});
             s.Body(crate)->mass = 50.0f;
             s.Sphere(Hand(s, {-1.1f, 0.6f, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             // After 60 steps the centre is at (-0.92, 0.48), 0.21 m from the edge at x = -0.707
             // and inside the radius of 0.3; at the start it was about 0.4 m away. The 130 steps
             // are 60 in, 10 at rest and 60 out.
             MoveHand(s, Creep({-1.1f, 0.6f, 0}, {0.003f, -0.002f, 0}, 60, 10, i));
         },
         130,
         true,
         {"Palm.OnTriggerEnter(Lid)", "Lid.OnTriggerExit(Palm)"},
         {}},
        {"a trigger sphere creeps at the corner of a box turned inside its body",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* crate = s.Object("Crate", {0, 0, 0});
             // The base's top is at y = -0.9, while the palm's underside stays above 0.1. It
             // shares a body with the lid, so entering the lid must not bring an event for the
             // base.
             s.Box(s.Object("Base", {0, -1, 0}, crate), {1, 0.2f, 1});
             GameObject* lid = s.Object("Lid", {0, 0, 0}, crate);
             // The turn is given to the child and not to the crate, so the box's axes differ from
             // those of its body, and a distance worked out in the body's axes alone would be
             // wrong.
             lid->transform()->SetEulerAngles({0, 45, 30});
             s.Box(lid, {1, 1, 1});
             s.Body(crate)->mass = 50.0f;
             s.Sphere(Hand(s, {-1.6f, 0.6f, 0.1f}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             MoveHand(s, Creep({-1.6f, 0.6f, 0.1f}, {0.008f, -0.002f, 0}, 80, 10, i));
         },
         170,
         true,
         {"Palm.OnTriggerEnter(Lid)", "Lid.OnTriggerExit(Palm)"},
         {"Palm.OnTriggerEnter(Base)"}},
        {"a trigger box and a trigger capsule pass a body of boxes and a sphere",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* rig = s.Object("Rig", {0, 0, 0});
             rig->transform()->SetEulerAngles({0, 0, 20});
             s.Body(rig)->mass = 200.0f;
             s.Box(s.Object("Mast", {0, 0, 0}, rig), {0.4f, 3, 0.4f});
             s.Sphere(s.Object("Buoy", {0, 2, 0}, rig), 0.5f);
             // This scene makes its own hand instead of calling Hand(), because it needs two
             // triggers on one moving body; MoveHand moves them together.
             GameObject* hand = s.Object("Hand", {-3, 2, 0});
             s.Body(hand, true);
             // The tray travels level with the buoy at y = 2 and the rod 3 m lower, so the two
             // triggers meet different shapes of the same rig.
             s.Box(s.Object("Tray", {-3, 2, 0}, hand), {0.5f, 0.5f, 0.5f}, true);
             s.Capsule(s.Object("Rod", {-3, -1, 0}, hand), 0.2f, 1.2f, 2, true);
         },
         [](PairScene& s, int i) {
             MoveHand(s, Creep({-3, 2, 0}, {0.15f, 0, 0}, 40, 0, i));
         },
         40,
         true,
         {"Tray.OnTriggerEnter(Buoy)", "Rod.OnTriggerEnter(Mast)", "Rig.OnTriggerExit(Rod)"},
         {}},
        {"two trigger spheres drift together, overlap and drift apart",
         [](PairScene& s) {
             s.Sphere(s.Object("Zone", {0, 0, 0}), 0.5f, true);
             s.Sphere(Hand(s, {-0.86f, 0, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             // The spheres touch when their centres are 0.5 + 0.3 = 0.8 m apart. They start 0.86
             // apart and 30 steps of 0.003 bring them to 0.77, an overlap of 0.03.
             MoveHand(s, Creep({-0.86f, 0, 0}, {0.003f, 0, 0}, 30, 5, i));
         },
         70,
         true,
         {"Palm.OnTriggerEnter(Zone)", "Zone.OnTriggerStay(Palm)", "Palm.OnTriggerExit(Zone)"},
         {}},
        {"trigger spheres fall onto a terrain and a mesh beside a static trigger",
         [](PairScene& s) {
             TerrainAndMesh(s);
             // The zone's underside is at y = 5.3 and the eye's top starts at 5.25. The 0.05 m gap
             // is there from the first step and grows as the eye falls, so the zone must never be
             // entered.
             s.Sphere(s.Object("Zone", {4, 5.8f, 4}), 0.5f, true);
             for (const auto& [name, x] : {std::pair{"Eye", 4.0f}, std::pair{"Ear", 24.0f}}) {
                 GameObject* sensor = s.Object(std::string(name) + "Body", {x, 5, 4});
                 s.Body(sensor);
                 // A trigger is not held up by the ground, so the sensor falls through it, which
                 // is why an exit from the terrain is expected too.
                 s.Sphere(s.Object(name, {x, 5, 4}, sensor), 0.25f, true);
             }
         },
         {},
         60,
         true,
         {"Eye.OnTriggerEnter(Terrain)", "Ear.OnTriggerEnter(Mesh)", "Terrain.OnTriggerExit(Eye)"},
         {"Eye.OnTriggerEnter(Zone)"}},
        {"a box falls onto a ball that rolls off a crate onto the ground",
         [](PairScene& s) { CrateBallLid(s); },
         {},
         120,
         true,
         {"Ball.OnCollisionEnter(Crate)", "Lid.OnCollisionEnter(Ball)", "Crate.OnCollisionStay(Ground)"},
         {}},
        {"a sleeping body is met by a trigger passing through it, then woken",
         [](PairScene& s) {
             s.Ground();
             GameObject* box = s.Object("Box", {0, 0.5f, 0});
             s.Box(box, {1, 1, 1});
             s.Body(box);
             s.Sphere(Hand(s, {-3, 0.5f, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             // The palm waits 100 steps so that the box can settle and fall asleep, then goes 6 m
             // in 60 steps, from x = -3 to 3 and through the box.
             if (i >= 100) MoveHand(s, Creep({-3, 0.5f, 0}, {0.1f, 0, 0}, 60, 0, i - 100));
             if (i == 100) {
                 // Checked while the palm is still over 2 m from the box. If the box were awake,
                 // the scene would no longer test a trigger meeting a sleeping body.
                 EXPECT_TRUE(s.Named("Box")->GetComponent<Rigidbody>()->IsSleeping()) << "the box fell asleep";
             }
             // By step 170 the palm has been past the box for some steps, so this wakes a body
             // that the trigger has already left, with 30 steps to slide.
             if (i == 170) s.Named("Box")->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
         },
         200,
         true,
         {"Palm.OnTriggerEnter(Box)", "Box.OnTriggerExit(Palm)", "Box.OnCollisionStay(Ground)"},
         {}},
        {"ignored pairs and layers keep a trigger from what it passes; a turned wall is still met",
         [](PairScene& s) {
             GameObject* palm = Hand(s, {-3, 0, 0.35f});
             // The collider pointers are kept because IgnoreCollision takes a pair of colliders,
             // while the zone below is kept out by layer.
             SphereCollider* c = s.Sphere(palm, 0.3f, true);
             BoxCollider* panel = s.Box(s.Object("Panel", {0, 0, 0}), {1, 1, 1});
             GameObject* zone = s.Object("Zone", {3, 0, 0});
             s.Box(zone, {1, 1, 1}, true);
             zone->SetLayer(9);
             palm->SetLayer(8);
             GameObject* wall = s.Object("Wall", {6, 0, 0});
             // The wall is filtered by neither rule. Meeting it shows that the palm still works as
             // a trigger after passing the two it must ignore.
             wall->transform()->SetEulerAngles({0, 45, 0});
             s.Box(wall, {1, 1, 1});
             PhysicsWorld& p = PhysicsWorld::Of(s.w);
             p.IgnoreLayerCollision(8, 9);
             p.IgnoreCollision(c, panel);
         },
         [](PairScene& s, int i) {
             // A hundred steps of 0.1 m take the palm from x = -3 to about 7, past the panel at 0,
             // the zone at 3 and the wall at 6.
             MoveHand(s, Creep({-3, 0, 0.35f}, {0.1f, 0, 0}, 100, 0, i));
         },
         100,
         true,
         {"Palm.OnTriggerEnter(Wall)"},
         {"Palm.OnTriggerEnter(Panel)", "Palm.OnTriggerEnter(Zone)"}},
        {"a box moved inside its body swings into a trigger held still beside it",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* jet = s.Object("Jet", {0, 0, 0});
             s.Body(jet)->mass = 1000.0f;
             s.Box(s.Object("Fuselage", {0, 0, 0}, jet), {1, 1, 4});
             s.Box(s.Object("Flap", {0, -1, 0}, jet), {1, 0.1f, 0.6f});
             s.Sphere(Hand(s, {0, -1, 1.2f}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             // The flap goes out for 30 steps to z = 0.9, comes back by step 60 and then stays at
             // 0. Its front edge is 0.3 ahead of its centre and the palm begins at z = 0.9, so
             // they touch from z = 0.6, at step 20.
             const float z = 0.03f * static_cast<float>(i < 30 ? i : std::max(0, 60 - i));
             // Neither the jet nor the palm moves here. The gap closes through the shape's place
             // inside its body, which the body's own motion does not show.
             s.Named("Flap")->transform()->SetLocalPosition({0, -1, z});
         },
         70,
         true,
         {"Palm.OnTriggerEnter(Flap)", "Flap.OnTriggerExit(Palm)"},
         {"Palm.OnTriggerEnter(Fuselage)"}},
    };
    ExpectCutChangesNothing(
        cases, {&PhysicsWorld::skipApartPairs, &PhysicsWorld::apartPairsSkipped, "pairs passed over"}, journal);
}

// A pair found apart is passed over untested until its two objects may have travelled the room it was found
// apart by: each scene is stepped with that bound and with every such pair measured at every step, and must give
// the same events and poses to the bit. The scenes close on a pair slowly and fast, spin long shapes past each
// other, move a centre of mass and a solid inside its body, shift the origin and teleport bodies next to others.
TEST_F(ApartPairTest, PairsPassedOverWhileTheyCannotHaveClosedAreTheSameAsMeasuredEachStep) {
    // A bar turning freely about its middle: the centre stays put while the ends sweep round, so
    // travel measured at the centre alone would be zero.
    const auto spinner = [](PairScene& s, const Vector3& spin) {
        PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
        GameObject* bar = s.Object("Bar", {0, 0, 0});
        Rigidbody* rb = s.Body(bar);
        rb->mass = 30.0f;
        s.Box(s.Object("Beam", {0, 0, 0}, bar), {8, 0.2f, 0.2f});
        // The whip reaches 3 m from the middle and the beam 4 m, at different heights, so a scene
        // can place something in the way of just one of them.
        s.Capsule(s.Object("Whip", {0, 0.5f, 0}, bar), 0.1f, 6.0f, 0, true);
        rb->SetAngularVelocity(spin);
        return bar;
    };
    const std::vector<PairCutScene> cases = {
        {"a trigger sphere closes slowly on a body's box, touches it, rests and backs off",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* crate = s.Object("Crate", {0, 0, 0});
             s.Box(crate, {1, 1, 1});
             s.Body(crate)->mass = 50.0f;
             s.Sphere(Hand(s, {-2.5f, 0, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             // The palm touches at x = -0.8 after 85 steps and goes on to -0.7 by step 90. The
             // long approach gives room for passing the pair over untested, and the slow touch
             // would show a test resumed too late.
             MoveHand(s, Creep({-2.5f, 0, 0}, {0.02f, 0, 0}, 90, 10, i));
         },
         200,
         true,
         {"Palm.OnTriggerEnter(Crate)", "Crate.OnTriggerStay(Palm)", "Palm.OnTriggerExit(Crate)"},
         {}},
        {"a trigger sphere closes fast on a turned jet and passes through it",
         [](PairScene& s) {
             Jet(s, {0, 0, 0}, {0, 20, 5});
             s.Sphere(Hand(s, {-9, 0, 0.3f}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             // At 0.45 m a step the room between the pair is used up within a few steps, so it has
             // to be measured again in time.
             MoveHand(s, Creep({-9, 0, 0.3f}, {0.45f, 0, 0}, 40, 0, i));
         },
         40,
         true,
         {"Palm.OnTriggerEnter(Fuselage)", "Fuselage.OnTriggerExit(Palm)"},
         {"Palm.OnTriggerEnter(Heat)"}},
        {"a long body spins about its middle, its beam and its trigger sweeping past static posts",
         [&](PairScene& s) {
             spinner(s, {0, 2.0f, 0});
             // The post begins 3.6 m out, beyond the whip's end but within the beam's 4 m, so the
             // beam strikes it after nearly a quarter turn.
             s.Box(s.Object("Post", {0, 0, 3.8f}), {0.4f, 3, 0.4f});
             // The lamp's underside is at y = 0.3, above the beam's top at 0.1. Its near side is 3
             // m out, where the whip ends.
             s.Sphere(s.Object("Lamp", {3.2f, 0.5f, 0}), 0.2f);
         },
         {},
         120,
         true,
         {"Whip.OnTriggerEnter(Lamp)", "Lamp.OnTriggerExit(Whip)", "Beam.OnCollisionEnter(Post)"},
         {}},
        {"a long body turns slowly and its tip creeps onto a static trigger",
         [&](PairScene& s) {
             spinner(s, {0, 0.5f, 0});
             // The zone spans 3.5 to 4.3 m from the middle, so the beam's tip reaches it and the
             // whip does not. At 0.5 rad/s the quarter turn takes about 3 s.
             s.Sphere(s.Object("Zone", {0, 0, 3.9f}), 0.4f, true);
         },
         {},
         200,
         true,
         {"Zone.OnTriggerEnter(Beam)"},
         {}},
        {"a hand is teleported next to a crate and into it, then away",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* crate = s.Object("Crate", {0, 0, 0});
             s.Box(crate, {1, 1, 1});
             s.Body(crate)->mass = 50.0f;
             s.Sphere(Hand(s, {-3, 0, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             // One jump uses up the 2.2 m of room found at the start and leaves a gap of 0.01 m,
             // still apart. The next jump overlaps the crate by 0.1 m, so the pair must have been
             // measured afresh.
             if (i == 20) MoveHand(s, {-0.81f, 0, 0});
             if (i == 30) MoveHand(s, {-0.7f, 0.1f, 0});
             if (i == 40) MoveHand(s, {-3, 0, 0});
         },
         60,
         true,
         {"Palm.OnTriggerEnter(Crate)", "Crate.OnTriggerExit(Palm)"},
         {}},
        {"a free body is teleported onto a static trigger and a static box, then woken",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             s.Sphere(s.Object("Zone", {0, 0, 0}), 0.5f, true);
             s.Box(s.Object("Block", {5, 0, 0}), {1, 1, 1});
             GameObject* ball = s.Object("Ball", {0, 0, -6});
             s.Sphere(ball, 0.4f);
             s.Body(ball)->mass = 2.0f;
         },
         [](PairScene& s, int i) {
             auto* rb = s.Named("Ball")->GetComponent<Rigidbody>();
             // The centres are now 0.7 m apart and the radii add up to 0.9, so the ball lands
             // inside the zone without ever having had a velocity.
             if (i == 10) rb->transform()->SetPosition({0, 0, 0.7f});
             // The block's face is at z = 0.5 and the ball's near side at 0.45, an overlap of 0.05
             // m. The velocity set one step later presses it further in.
             if (i == 30) rb->transform()->SetPosition({5, 0, 0.85f});
             if (i == 31) rb->SetVelocity({0, 0, -1});
         },
         60,
         true,
         {"Zone.OnTriggerEnter(Ball)", "Ball.OnCollisionEnter(Block)"},
         {}},
        {"a body's centre of mass and a solid inside it move towards a trigger held beside it",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* jet = s.Object("Jet", {0, 0, 0});
             s.Body(jet)->mass = 1000.0f;
             s.Box(s.Object("Fuselage", {0, 0, 0}, jet), {1, 1, 4});
             s.Box(s.Object("Flap", {0, -1, 0}, jet), {1, 0.1f, 0.6f});
             s.Sphere(Hand(s, {0, -1, 1.5f}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             auto* rb = s.Named("Jet")->GetComponent<Rigidbody>();
             // The centre of mass slides from 0 to -0.78 over 40 steps and then springs back,
             // although the jet's shapes stay put. Travel read from the centre of mass thus
             // changes without the fuselage moving.
             rb->SetCenterOfMass({0, 0, -0.02f * static_cast<float>(i % 40)});
             // The flap touches the palm from z = 0.9, at step 30, peaks at 1.2 at step 40 and is
             // back at 0 by step 80.
             const float z = 0.03f * static_cast<float>(i < 40 ? i : std::max(0, 80 - i));
             s.Named("Flap")->transform()->SetLocalPosition({0, -1, z});
         },
         90,
         true,
         {"Palm.OnTriggerEnter(Flap)", "Flap.OnTriggerExit(Palm)"},
         {"Palm.OnTriggerEnter(Fuselage)"}},
        {"the origin shifts while a trigger creeps onto a body's box",
         [](PairScene& s) {
             PhysicsWorld::Of(s.w).SetGravity(Vector3::zero());
             GameObject* crate = s.Object("Crate", {0, 0, 0});
             s.Box(crate, {1, 1, 1});
             s.Body(crate)->mass = 50.0f;
             s.Sphere(Hand(s, {-1.5f, 0, 0}), 0.3f, true);
         },
         [](PairScene& s, int i) {
             // The palm's path is worked out from fixed coordinates, so from step 25 it must carry
             // the same offset as the shifted world; otherwise the hand would be sent 100 m away
             // from the crate. Touch comes at step 35, after the shift.
             const Vector3 shift = i >= 25 ? Vector3(100, 0, -40) : Vector3::zero();
             if (i == 25) PhysicsWorld::Of(s.w).ShiftOrigin({100, 0, -40});
             MoveHand(s, Creep(Vector3(-1.5f, 0, 0) + shift, {0.02f, 0, 0}, 50, 0, i));
         },
         50,
         true,
         {"Palm.OnTriggerEnter(Crate)"},
         {}},
    };
    ExpectCutChangesNothing(
        cases, {&PhysicsWorld::boundApartPairs, &PhysicsWorld::apartPairsBounded, "pairs passed over untested"},
        journal);
    // The bodies' frames their travel is read from are the same to the bit with their axes kept (reuseBodyFrames)
    // and worked out as products: the same pairs are passed over untested at every step.
    const PairCut frames{&PhysicsWorld::reuseBodyFrames, &PhysicsWorld::apartPairsBounded, "pairs passed over"};
    for (const PairCutScene& c : cases) {
        // Index 0 holds the run with reuseBodyFrames off and index 1 the run with it on. The
        // counter read is that of the pairs passed over untested, not one of reused frames.
        std::vector<std::uint64_t> bounded[2];
        PairCutOutcome runs[2];
        for (int on = 0; on < 2; ++on)
            runs[on] = RunPairCutScene(c, frames, on == 1, journal, [&bounded, on](const PairScene& s) {
                // Taking the count after every step shows at which step two runs part, which a
                // total at the end could hide.
                bounded[on].push_back(PhysicsWorld::Of(s.w).apartPairsBounded());
            });
        EXPECT_EQ(runs[1].events, runs[0].events) << c.name;
        EXPECT_EQ(runs[1].poses, runs[0].poses) << c.name;
        // This is stricter than comparing events and poses: a slight difference in a frame could
        // change when a pair is measured again without changing what the scene reports.
        EXPECT_EQ(bounded[1], bounded[0]) << c.name;
    }
}

}  // namespace
}  // namespace sortie::engine::test
