/*
 * Steps small scenes of bodies twice, with one shortcut of the physics step switched on and then
 * off, and expects both runs to agree to the bit. A scene is a row of a table: a function that
 * builds it, a callback that acts on it by step number, a count of steps, whether the shortcut
 * must be used, and lists of events. ExpectSameBodies runs the rows, and NoteBodies turns the
 * bodies' states into words that are compared at the end of both runs. The tests differ in their
 * tables and in the switch and counter they hand over. The counter matters because a shortcut that
 * was not used would pass the comparison without proving anything.
 */
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PairScene.h"

namespace sortie::engine::test {
namespace {

// A step in which every body is on its own, with nothing to solve, leaves out Bullet's island and solver passes, and
// its motion passes do not work out the poses twice (skipLoneIslands). Each scene below is stepped with it on and off
// and must give, after every step, the same events and, for every body, the same pose, velocities, sleep, activation
// state and rest time to the bit (a negative zero against a positive one too).
class LoneIslandTest : public PhysicsTest {};

// A body of one box, with no gravity, at `at`.
Rigidbody* Crate(PairScene& s, const std::string& name, const Vector3& at, const Vector3& size = {0.5f, 0.5f, 0.5f}) {
    // Without gravity a crate left alone keeps still in the air and can fall asleep there,
    // touching nothing. A scene that needs a fall turns gravity on again through the body returned
    // here.
    GameObject* go = s.Object(name, at);
    s.Box(go, size);
    Rigidbody* rb = s.Body(go);
    rb->useGravity = false;
    rb->mass = 4.0f;
    return rb;
}
// The object is looked up by name on each call and its result is used unchecked, so the name must
// belong to an object that is in the scene at that step and has a Rigidbody.
Rigidbody* BodyOf(const PairScene& s, const char* name) {
    return s.Named(name)->GetComponent<Rigidbody>();
}

// Every body's state after a step, as the bits of its floats.
void NoteBodies(const PairScene& s, std::vector<std::uint32_t>& out) {
    // A body adds 16 words: position 0 to 2, rotation 3 to 6, velocity 7 to 9, angular velocity 10
    // to 12, activation state 13, rest time 14, sleep 15. With two bodies a call adds 32, so word
    // 37 is from the second call, first body, the z of its rotation.
    const PhysicsWorld& p = PhysicsWorld::Of(s.w);
    // Compared as floats, 0.0f and -0.0f are equal; as bits they are 0x00000000 and 0x80000000, so
    // a lost sign shows up.
    const auto bits = [&out](const Vector3& v) {
        out.insert(out.end(), {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                               std::bit_cast<std::uint32_t>(v.z)});
    };
    // Nothing in the output says which body a word belongs to. The two runs line up because they
    // build, add and remove their objects in the same order.
    for (GameObject* go : s.objects) {
        const Rigidbody* rb = go->GetComponent<Rigidbody>();
        // Objects such as posts, walls and the ground have no body of their own and add no words.
        if (rb == nullptr) continue;
        const Quaternion q = go->transform()->rotation();
        bits(go->transform()->position());
        bits({q.x, q.y, q.z});
        out.push_back(std::bit_cast<std::uint32_t>(q.w));
        bits(rb->velocity());
        bits(rb->angularVelocity());
        const auto [state, restTime] = p.ActivationOf(*rb);
        out.push_back(static_cast<std::uint32_t>(state));
        out.push_back(std::bit_cast<std::uint32_t>(restTime));
        out.push_back(rb->IsSleeping() ? 1u : 0u);
    }
}

// Each scene stepped with the cut on and off: the same events, poses and bodies' states after every step.
void ExpectSameBodies(const std::vector<PairCutScene>& table, const PairCut& cut, Journal& journal) {
    for (const PairCutScene& c : table) {
        // The runs write to separate lists, which grow over the whole run and are compared once at
        // the end. A difference that lasts a single step is therefore still caught, even if the
        // bodies agree again later.
        std::vector<std::uint32_t> onStates, offStates;
        const PairCutOutcome on =
            RunPairCutScene(c, cut, true, journal, [&onStates](const PairScene& s) { NoteBodies(s, onStates); });
        const PairCutOutcome off =
            RunPairCutScene(c, cut, false, journal, [&offStates](const PairScene& s) { NoteBodies(s, offStates); });
        EXPECT_EQ(on.events, off.events) << c.name;
        EXPECT_EQ(on.poses, off.poses) << c.name;
        EXPECT_EQ(onStates, offStates) << c.name;
        // This is an equality and not a plain check for use: a row marked true must use the
        // shortcut at least once, and a row marked false must not use it at all, so a shortcut
        // taken too eagerly fails here as well.
        EXPECT_EQ(on.leftOut > 0, c.cuts) << c.name << ": " << on.leftOut << " " << cut.what;
        // With the switch off the counter must stay at zero, or the second run would not be a run
        // of the full passes to measure against.
        EXPECT_EQ(off.leftOut, 0u) << c.name;
        // Looking at the events of the first run is enough, since they were compared with those of
        // the second above.
        ExpectSceneEvents(c, on.events);
    }
}

// Rows marked true may still have steps in which bodies touch, share an island or hang on a joint.
// They need only some steps with every body on its own, and the changes between the two kinds of
// step are where state could be left stale.
TEST_F(LoneIslandTest, BodiesOnTheirOwnComeOutOfTheStepAsBulletsPassesLeaveThem) {
    const std::vector<PairCutScene> table = {
        {"a body flies and turns with negative zeros in its velocities, one falls swept continuously",
         [](PairScene& s) {
             Crate(s, "Dart", {0, 10, 0});
             Rigidbody* falling = Crate(s, "Falling", {20, 50, 0});
             falling->useGravity = true;
             falling->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
         },
         [](PairScene& s, int i) {
             if (i == 0) {
                 // The signs of the zeros are the point here: -0.0f plus 0.0f gives 0.0f, so
                 // adding a zero change in one run and leaving the addition out in the other would
                 // give different bits.
                 BodyOf(s, "Dart")->SetVelocity({3, -0.0f, -0.0f});
                 BodyOf(s, "Dart")->SetAngularVelocity({-0.0f, 0.5f, -0.0f});
             }
             if (i == 20) BodyOf(s, "Dart")->AddTorque({0, 0, 2}, ForceMode::Impulse);
         },
         40,
         true,
         {},
         {}},
        {"a body at rest in the air falls asleep and is pushed awake, another is woken by a velocity",
         [](PairScene& s) {
             Crate(s, "Still", {0, 10, 0});
             Crate(s, "Other", {10, 10, 0});
         },
         [](PairScene& s, int i) {
             if (i == 50) {
                 // Checks the premise of the row. If the body were still awake, the push at step
                 // 60 would no longer test waking it.
                 EXPECT_TRUE(BodyOf(s, "Still")->IsSleeping()) << "it fell asleep";
             }
             if (i == 60) BodyOf(s, "Still")->AddForce({0, 50, 0});
             if (i == 80) BodyOf(s, "Other")->SetVelocity({0, 0, 1});
             if (i == 90) BodyOf(s, "Other")->Sleep();
         },
         120,
         true,
         {},
         {}},
        {"a box falls onto the ground and sleeps there, and is woken by a velocity",
         [](PairScene& s) {
             s.Ground();
             Crate(s, "Box", {0, 2, 0}, {1, 1, 1})->useGravity = true;
         },
         [](PairScene& s, int i) {
             if (i == 150) BodyOf(s, "Box")->SetVelocity({0, 3, 0});
         },
         200,
         true,
         {"Box.OnCollisionEnter(Ground)"},
         {}},
        {"a door swings on a hinge to the world, its hinge is removed and it flies on",
         [](PairScene& s) {
             Rigidbody* door = Crate(s, "Door", {0, 5, 0}, {1, 2, 0.1f});
             // No connected body is set, so the hinge holds the door to the world. The anchor at
             // -0.5 is the edge of a door 1 wide, which makes it swing about its side and not its
             // middle.
             auto* hinge = door->gameObject()->AddComponent<HingeJoint>();
             hinge->axis = Vector3::up();
             hinge->anchor = {-0.5f, 0, 0};
         },
         [](PairScene& s, int i) {
             if (i == 0) BodyOf(s, "Door")->SetAngularVelocity({0, 2, 0});
             // Until here the joint gives the solver work. From this step to step 49 the door is
             // on its own, which is what lets the row be marked true.
             if (i == 20) s.w.DestroyImmediate(s.Named("Door")->GetComponent<HingeJoint>());
         },
         50,
         true,
         {},
         {}},
        {"two bodies held by a fixed joint fly on together",
         [](PairScene& s) {
             Rigidbody* a = Crate(s, "Front", {0, 5, 0});
             Crate(s, "Back", {0, 5, -0.6f});
             // The joint stays for all 30 steps, so there is always something to solve and the row
             // is marked false.
             s.Named("Back")->AddComponent<FixedJoint>()->connectedBody = a;
         },
         [](PairScene& s, int i) {
             if (i == 0) BodyOf(s, "Front")->SetVelocity({0, 0, 4});
         },
         30,
         false,
         {},
         {}},
        {"two bodies fly at each other until they touch",
         [](PairScene& s) {
             // The centres start 8 apart and the boxes are 0.5 wide, so a gap of 7.5 closes at 10
             // units a second. The bodies fly alone first and need the solver once they meet; the
             // small offsets in y and z make the hit uneven.
             Crate(s, "Left", {-4, 1, 0});
             Crate(s, "Right", {4, 1.1f, 0.05f});
         },
         [](PairScene& s, int i) {
             if (i == 0) {
                 BodyOf(s, "Left")->SetVelocity({5, 0, 0});
                 BodyOf(s, "Right")->SetVelocity({-5, 0, 0});
             }
         },
         60,
         true,
         {"Left.OnCollisionEnter(Right)"},
         {}},
        {"two bodies fly side by side, near enough to share an island, and one turns away",
         [](PairScene& s) {
             Crate(s, "Lead", {0, 5, 0});
             // At 0.6 apart, boxes 0.5 wide leave a gap of 0.1 in x: close, but not touching. The
             // turn given to Wing is about the x axis, so it does not narrow that gap.
             Crate(s, "Wing", {0.6f, 5, -0.2f});
         },
         [](PairScene& s, int i) {
             if (i == 0) {
                 BodyOf(s, "Lead")->SetVelocity({0, 0, 6});
                 BodyOf(s, "Wing")->SetVelocity({0, 0, 6});
                 BodyOf(s, "Wing")->SetAngularVelocity({0.3f, 0, 0});
             }
             if (i == 30) BodyOf(s, "Wing")->SetVelocity({4, 0, 6});
         },
         60,
         true,
         {},
         {"Lead.OnCollisionEnter(Wing)"}},
        {"two bodies at rest side by side sleep together, one is pushed awake and the other is let sleep again",
         [](PairScene& s) {
             Crate(s, "Near", {0, 5, 0});
             Crate(s, "Far", {0.6f, 5, 0});
         },
         [](PairScene& s, int i) {
             if (i == 50) {
                 EXPECT_TRUE(BodyOf(s, "Near")->IsSleeping() && BodyOf(s, "Far")->IsSleeping()) << "both sleep";
             }
             // The push is along z, across the gap in x, so Near slides away from Far without
             // touching it and both end up on their own.
             if (i == 60) BodyOf(s, "Near")->AddForce({0, 0, 30});
         },
         110,
         true,
         {},
         {"Near.OnCollisionEnter(Far)"}},
        {"a kinematic body moved by its transform runs into a sleeping body, a kinematic hand's trigger passes another",
         [](PairScene& s) {
             Crate(s, "Sleeper", {0, 3, 0});
             GameObject* pusher = s.Object("Pusher", {-6, 3, 0});
             s.Box(pusher, {1, 1, 1});
             s.Body(pusher, true);
             Crate(s, "Napper", {0, 8, 0});
             s.Sphere(Hand(s, {-6, 8, 0}), 0.4f, true);
         },
         [](PairScene& s, int i) {
             if (i >= 40) {
                 // The faces meet with the pusher's centre at -0.75, half of 1 plus half of 0.5
                 // from the sleeper. Step 92 puts it at -0.8 and step 93 at -0.7, long after a
                 // crate left alone has gone to sleep.
                 s.Named("Pusher")->transform()->SetPosition({-6 + 0.1f * static_cast<float>(i - 40), 3, 0});
                 MoveHand(s, {-6 + 0.1f * static_cast<float>(i - 40), 8, 0});
             }
         },
         140,
         true,
         {"Sleeper.OnCollisionEnter(Pusher)", "Palm.OnTriggerEnter(Napper)"},
         {}},
        {"a body's mass, gravity and drag change in flight",
         [](PairScene& s) {
             Crate(s, "Glider", {0, 20, 0});
         },
         [](PairScene& s, int i) {
             Rigidbody* rb = BodyOf(s, "Glider");
             if (i == 0) rb->SetVelocity({2, 1, 0});
             // The changes are made on a moving body and spread over separate steps, so that each
             // has steps of its own to act in. Gravity is on for steps 20 to 29 only.
             if (i == 10) rb->mass = 9.0f;
             if (i == 20) rb->useGravity = true;
             if (i == 30) rb->useGravity = false;
             if (i == 35) rb->drag = 0.5f;
             if (i == 40) rb->SetCenterOfMass({0.1f, 0, 0});
         },
         50,
         true,
         {},
         {}},
        {"bodies come and go, one beside another",
         [](PairScene& s) {
             Crate(s, "First", {0, 5, 0});
             Crate(s, "Second", {10, 5, 0});
         },
         [](PairScene& s, int i) {
             if (i == 0) BodyOf(s, "First")->SetVelocity({0, 0, 1});
             if (i == 5) Crate(s, "Third", {20, 5, 0})->SetVelocity({1, 0, 0});
             if (i == 15) s.Remove("Second");
             // Fourth is offset from Third by 0.2 in y and 0.3 in z, both less than the box width
             // of 0.5, so the two meet as soon as they overlap in x. Its state joins the noted
             // words from this step on.
             if (i == 25) Crate(s, "Fourth", {20.4f, 5.2f, 0.3f});
             if (i == 35) s.Remove("Third");
         },
         50,
         true,
         {"Third.OnCollisionEnter(Fourth)"},
         {}},
        {"a flying body is teleported by its transform and by its body, a sleeping one by its transform",
         [](PairScene& s) {
             Crate(s, "Jumper", {0, 5, 0});
             Crate(s, "Dozer", {10, 5, 0});
         },
         [](PairScene& s, int i) {
             if (i == 0) BodyOf(s, "Jumper")->SetVelocity({1, 0, 0});
             // The two ways to move a body are both used in flight: through the transform here,
             // and through the body at steps 20 and 25. Dozer is moved through its transform after
             // lying still for 50 steps.
             if (i == 10) s.Named("Jumper")->transform()->SetPosition({-30, 7, 2});
             if (i == 20) BodyOf(s, "Jumper")->SetPosition({40, 1, 0});
             if (i == 25) BodyOf(s, "Jumper")->SetRotation(Quaternion::Euler(0, 30, 0));
             if (i == 50) s.Named("Dozer")->transform()->SetPosition({10, 9, 0});
         },
         70,
         true,
         {},
         {}},
        {"the origin shifts under a flying body and a sleeping one",
         [](PairScene& s) {
             Crate(s, "Flyer", {0, 5, 0});
             Crate(s, "Sleeper", {10, 5, 0});
         },
         [](PairScene& s, int i) {
             if (i == 0) BodyOf(s, "Flyer")->SetVelocity({3, 0, 1});
             if (i == 15) PhysicsWorld::Of(s.w).ShiftOrigin({100, 0, -50});
             if (i == 45) PhysicsWorld::Of(s.w).ShiftOrigin({-7, 3, 2});
         },
         60,
         true,
         {},
         {}},
    };
    // The switch to flip, the counter that shows it was used, and the words printed after the
    // count when a row fails.
    ExpectSameBodies(table,
                     {&PhysicsWorld::skipLoneIslands, &PhysicsWorld::loneIslandSteps, "steps left to the lone pass"},
                     journal);
}

// The island tags given to a list of the simulated objects alone (walkMovingIslands), the static and kinematic ones
// left as an earlier pass that tagged every object left them: the same bodies' states after every step, through
// objects coming and going, bodies changing their kind, Bullet's solver running for a kinematic push, hand-made sleep.
TEST_F(LoneIslandTest, IslandTagsOfTheSimulatedObjectsAloneLeaveTheBodiesAsEveryObjectsDo) {
    // The rows change which objects are simulated while the scene runs, by adding, removing,
    // making kinematic or putting to sleep, since a list kept from step to step must follow all of
    // these.
    const std::vector<PairCutScene> table = {
        {"bodies apart while one is added, one removed and a post is set down",
         [](PairScene& s) {
             Crate(s, "Flyer", {0, 5, 0});
             Crate(s, "Sleeper", {10, 5, 0});
         },
         [](PairScene& s, int i) {
             if (i == 0) BodyOf(s, "Flyer")->SetVelocity({3, 0, 1});
             if (i == 10) Crate(s, "Late", {-10, 5, 0})->SetVelocity({0, 0, -2});
             // The post is static and arrives in the middle of the run, so no earlier pass can
             // have tagged it.
             if (i == 20) s.Box(s.Object("Post", {5, 0, 5}), {0.3f, 2, 0.3f});
             if (i == 30) s.Remove("Sleeper");
         },
         120,
         true,
         {},
         {}},
        {"a kinematic hand pushes a box, which flies off on its own and is caught by a wall",
         [](PairScene& s) {
             GameObject* hand = s.Object("Hand", {-2, 5, 0});
             s.Box(hand, {0.5f, 0.5f, 0.5f});
             s.Body(hand, true);
             Crate(s, "Box", {-1, 5, 0});
             s.Box(s.Object("Wall", {4, 5, 0}), {0.2f, 3, 3});
         },
         [](PairScene& s, int i) {
             // The hand reaches the box when its centre passes -1.5, between step 8 (-1.52) and
             // step 9 (-1.46). It stops at -1.34 after step 11, and the box goes on alone to the
             // wall.
             if (i < 12) s.Named("Hand")->transform()->SetPosition({-2 + 0.06f * static_cast<float>(i), 5, 0});
         },
         120,
         true,
         {"Box.OnCollisionEnter(Hand)", "Box.OnCollisionEnter(Wall)"},
         {}},
        {"a body made kinematic and back, another put to sleep by hand and woken",
         [](PairScene& s) {
             Crate(s, "Switcher", {0, 5, 0})->SetVelocity({1, 0, 0});
             Crate(s, "Dozer", {10, 5, 0})->SetVelocity({0, 0.5f, 0});
         },
         [](PairScene& s, int i) {
             if (i == 10) BodyOf(s, "Switcher")->isKinematic = true;
             if (i == 25) BodyOf(s, "Switcher")->isKinematic = false;
             if (i == 30) BodyOf(s, "Switcher")->SetVelocity({-1, 0, 0.5f});
             // Dozer is still moving when it is put to sleep, so this is not the sleep that a body
             // comes to by resting.
             if (i == 15) PhysicsWorld::Of(s.w).Sleep(*BodyOf(s, "Dozer"));
             if (i == 40) PhysicsWorld::Of(s.w).WakeUp(*BodyOf(s, "Dozer"));
             if (i == 41) BodyOf(s, "Dozer")->SetVelocity({0.3f, 0, 0});
         },
         80,
         true,
         {},
         {}},
        {"a store welded under a flying carrier is let go, the walk off for a while in the run that has it",
         [](PairScene& s) {
             Rigidbody* carrier = Crate(s, "Carrier", {0, 5, 0}, {2, 1, 4});
             carrier->mass = 1000.0f;
             carrier->SetVelocity({0, 0, 2});
             GameObject* store = s.Object("Store", {0, 3.8f, 0}, s.Named("Carrier"));
             Rigidbody* rb = s.Body(store);
             rb->useGravity = false;
             rb->mass = 100.0f;
             store->AddComponent<FixedJoint>()->connectedBody = carrier;
         },
         [flipped = std::make_shared<bool>(false)](PairScene& s, int i) {
             PhysicsWorld& p = PhysicsWorld::Of(s.w);
             if (i == 0) *flipped = p.walkMovingIslands;
             // Only the run that began with the walk on turns it off, for steps 10 to 19, and on
             // again. Without the flag, step 20 would switch it on in the other run too, whose
             // counter must stay at zero.
             if (i == 10 && *flipped) p.walkMovingIslands = false;
             if (i == 20 && *flipped) p.walkMovingIslands = true;
             if (i == 30) s.w.DestroyImmediate(s.Named("Store")->GetComponent<FixedJoint>());
             if (i == 31) BodyOf(s, "Store")->SetVelocity({0, -1, 2});
         },
         70,
         true,
         {},
         {}},
    };
    ExpectSameBodies(
        table, {&PhysicsWorld::walkMovingIslands, &PhysicsWorld::movingIslandWalks, "island passes over the list"},
        journal);
}

// The island pass reads no pair of the broadphase while fewer than two of the listed simulated objects could share an
// island (passPairsOfOneJoiner): the same bodies' states after every step with one body among kinematic ones,
// triggers and static solids, and as a second body that joins comes, goes or changes its kind.
TEST_F(LoneIslandTest, PairsOfOneBodyThatJoinsIslandsLeaveTheBodiesAsReadingThemDoes) {
    // What counts here is how many simulated bodies there are, not whether they are near each
    // other: kinematic bodies, triggers and static solids beside a single simulated body must not
    // stop the shortcut.
    const std::vector<PairCutScene> table = {
        {"a body flies through a kinematic hand's trigger and past a static post",
         [](PairScene& s) {
             Crate(s, "Flyer", {0, 5, 0});
             s.Sphere(Hand(s, {3, 5, 0}), 0.4f, true);
             // The post's near face is at z 0.65 and the flyer's side at 0.25, so the flyer passes
             // with 0.4 to spare and only the hand's trigger reports it.
             s.Box(s.Object("Post", {6, 5, 0.8f}), {0.3f, 3, 0.3f});
         },
         [](PairScene& s, int i) {
             if (i == 0) BodyOf(s, "Flyer")->SetVelocity({4, 0, 0});
             if (i >= 10) MoveHand(s, {3, 5, 0.01f * static_cast<float>(i - 10)});
         },
         80,
         true,
         {"Palm.OnTriggerEnter(Flyer)", "Palm.OnTriggerExit(Flyer)"},
         {}},
        {"two bodies side by side share an island while both are simulated, one made kinematic and back",
         [](PairScene& s) {
             Crate(s, "Lead", {0, 5, 0});
             Crate(s, "Wing", {0.6f, 5, -0.2f});
         },
         [](PairScene& s, int i) {
             if (i == 0) {
                 BodyOf(s, "Lead")->SetVelocity({0, 0, 3});
                 BodyOf(s, "Wing")->SetVelocity({0, 0, 3});
             }
             if (i == 15) BodyOf(s, "Wing")->isKinematic = true;
             // While Wing is kinematic, in steps 15 to 34, Lead is the only simulated body and the
             // pairs can be left unread. Wing is carried from z 0.9 to 2.04 with x held at 0.6,
             // which keeps the gap of 0.1.
             if (i >= 15 && i < 35) s.Named("Wing")->transform()->SetPosition({0.6f, 5, 0.06f * static_cast<float>(i)});
             if (i == 35) BodyOf(s, "Wing")->isKinematic = false;
             if (i == 36) BodyOf(s, "Wing")->SetVelocity({0.5f, 0, 3});
         },
         70,
         true,
         {},
         {"Lead.OnCollisionEnter(Wing)"}},
        {"a body with a trigger of its own nears a post and is joined by a second body beside it, which is removed",
         [](PairScene& s) {
             GameObject* first = Crate(s, "First", {0, 5, 0})->gameObject();
             // The sensor hangs under First and has no body of its own. It reaches to z 1.5 and
             // the post begins at 1.85, so the post is met only after First has flown some way.
             s.Sphere(s.Object("Sensor", {0, 5, 0}, first), 1.5f, true);
             s.Box(s.Object("Post", {0, 5, 2}), {0.3f, 0.3f, 0.3f});
         },
         [](PairScene& s, int i) {
             if (i == 0) BodyOf(s, "First")->SetVelocity({0, 0, 1});
             // Second is simulated from step 10 to step 29, and the pairs have to be read in those
             // steps. Before and after them First is alone again.
             if (i == 10) Crate(s, "Second", {0.7f, 5, 0.3f})->SetVelocity({0, 0, 1});
             if (i == 30) s.Remove("Second");
         },
         50,
         true,
         {"Sensor.OnTriggerEnter(Second)", "Sensor.OnTriggerEnter(Post)"},
         {}},
        {"two bodies at rest side by side sleep together, one is pushed awake",
         [](PairScene& s) {
             Crate(s, "Near", {0, 5, 0});
             Crate(s, "Far", {0.6f, 5, 0});
         },
         [](PairScene& s, int i) {
             // Both bodies stay simulated for the whole run, asleep or apart, so there are always
             // two that could join and the row is marked false, unlike the similar scene in the
             // first test.
             if (i == 60) BodyOf(s, "Near")->AddForce({0, 0, 30});
         },
         90,
         false,
         {},
         {"Near.OnCollisionEnter(Far)"}},
    };
    ExpectSameBodies(
        table,
        {&PhysicsWorld::passPairsOfOneJoiner, &PhysicsWorld::lonePairsPassedOver, "island passes reading no pair"},
        journal);
}

}  // namespace
}  // namespace sortie::engine::test
