/*
 * Checks that a query sees the edits made earlier in the same frame, even when it brings only the
 * static solids up to date. Two yards are built alike: one syncs by itself, the other walks the
 * whole broadphase and is synced by hand before each query of the edited frame. Frame runs a
 * case's edits and two rounds of rays on either yard, and the answers are compared as text. Steps
 * and further frames follow, to show that whatever the first query left pending reaches the
 * simulation in the same way.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TestName.h"

namespace sortie::engine::test {
namespace {

constexpr float kDt = 0.02f;
constexpr int kGroundLayer = 8;
// SetLayer takes the index 8, queries take the bit, 1 << 8 = 256. Both are ints, so a mix-up
// compiles: 8 used as a mask would ask for layer 3.
constexpr int kGround = 1 << kGroundLayer;

// One yard, built alike in two worlds. On the ground layer: the ground, a pad under an empty stand and a post. On the
// default layer: a crate resting on the ground, a kinematic lift above it, a cart under an empty rig, a trailer on a
// fixed joint to the world and a body whose object starts inactive. A static trigger on a layer of its own.
struct Yard {
    World& world;
    GameObject* ground = nullptr;
    GameObject* stand = nullptr;
    GameObject* pad = nullptr;
    GameObject* post = nullptr;
    GameObject* crate = nullptr;
    GameObject* lift = nullptr;
    GameObject* rig = nullptr;
    GameObject* cart = nullptr;
    GameObject* trailer = nullptr;
    GameObject* spare = nullptr;
    GameObject* beacon = nullptr;
    std::vector<std::string> events;

    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

    // The position is set while the object still has no parent, so `at` is a world position for
    // the pad and the cart too. `body` decides whether the box is a static solid or moves with a
    // Rigidbody.
    GameObject* Box(const char* name, const Vector3& at, const Vector3& size, GameObject* parent, bool body,
                    int layer) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        if (parent != nullptr) go->transform()->SetParent(parent->transform());
        go->SetLayer(layer);
        go->AddComponent<BoxCollider>()->size = size;
        if (body) go->AddComponent<Rigidbody>();
        return go;
    }

    // The boxes are placed to touch without overlapping: the ground's top is at -0.5 + 0.5 = 0,
    // where the crate, centred at 0.5, has its underside. The lift's underside is at 2.75, clear
    // of the crate's top at 1. Both yards must run exactly this code, since they are later
    // compared to the bit.
    explicit Yard(World& w) : world(w) {
        ground = Box("Ground", {0, -0.5f, 0}, {60, 1, 60}, nullptr, false, kGroundLayer);
        stand = world.CreateGameObject("Stand");
        stand->transform()->SetPosition({10, 0, 0});
        pad = Box("Pad", {10, 0.5f, 0}, {2, 1, 2}, stand, false, kGroundLayer);
        post = Box("Post", {-10, 1, 0}, {1, 2, 1}, nullptr, false, kGroundLayer);
        crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, nullptr, true, 0);
        crate->AddComponent<ContactProbe>();
        lift = Box("Lift", {5, 3, 0}, {2, 0.5f, 2}, nullptr, true, 0);
        lift->GetComponent<Rigidbody>()->isKinematic = true;
        rig = world.CreateGameObject("Rig");
        rig->transform()->SetPosition({0, 0, 8});
        cart = Box("Cart", {0, 2, 8}, {1, 1, 1}, rig, true, 0);
        trailer = Box("Trailer", {0, 0.5f, -8}, {1, 1, 1}, nullptr, true, 0);
        trailer->AddComponent<FixedJoint>();
        spare = Box("Spare", {-5, 3, 8}, {1, 1, 1}, nullptr, true, 0);
        spare->SetActive(false);
        beacon = world.CreateGameObject("Beacon");
        beacon->transform()->SetPosition({-5, 0, 0});
        beacon->SetLayer(9);
        auto* sphere = beacon->AddComponent<SphereCollider>();
        sphere->radius = 1.0f;
        sphere->isTrigger = true;
        beacon->AddComponent<ContactProbe>();
        // These steps come before any edit, and their callbacks are already in `events` when a
        // test starts.
        for (int i = 0; i < 3; ++i)
            Step();
    }

    // A step, its contact and trigger callbacks kept.
    void Step() {
        // The journal lives for this one step. Its texts are appended to the yard's own list in
        // order, so comparing two lists also compares the order of the callbacks since the yard
        // was built.
        Journal journal;
        world.Step(kDt);
        for (const std::string& text : journal.Texts())
            events.push_back(text);
    }
    // A frame without a fixed step: the next query is the frame's first.
    void NewFrame() { world.Step(0.0f); }

    // What rays straight down over every object see on the layers of mask, to the bit.
    std::vector<std::string> Look(int mask, QueryTriggerInteraction triggers) {
        // Each ray runs from y 50 down to y -50. Some spots lie on objects as built, others where
        // an edit takes them: the pad covers x 9 to 11, so 12 and 11.2 see it only once it has
        // moved or grown. The spot at z 1.5 is just off the lift, which ends at z 1. A new case
        // that moves something elsewhere needs a spot there, or the rays cannot notice it.
        const Vector3 spots[] = {{0, 0, 0},      {10, 0, 0}, {12, 0, 0}, {11.2f, 0, 0.8f}, {-10, 0, 0},
                                 {-10.4f, 0, 0}, {5, 0, 0},  {0, 0, 8},  {0, 0, -8},       {-5, 0, 0},
                                 {-5, 0, 8},     {8, 0, 0},  {3, 0, 3},  {0, 0, 4},        {5, 0, 1.5f}};
        std::vector<std::string> seen;
        for (const Vector3& s : spots) {
            RaycastHit hit;
            char text[256];
            if (physics().Raycast({s.x, 50, s.z}, Vector3::down(), hit, 100.0f, mask, triggers)) {
                // %a writes a float's exact value in hexadecimal, so equal texts mean equal bits;
                // %g would round and hide small differences. The spot itself is only a label.
                std::snprintf(text, sizeof text, "%g,%g: %s at %a %a %a on %s", s.x, s.z,
                              hit.collider->gameObject()->name.c_str(), hit.point.x, hit.point.y, hit.point.z,
                              hit.rigidbody != nullptr ? hit.rigidbody->gameObject()->name.c_str() : "none");
            } else {
                // A miss is recorded as well, which keeps one entry per spot and the lists of two
                // yards aligned.
                std::snprintf(text, sizeof text, "%g,%g: nothing", s.x, s.z);
            }
            seen.emplace_back(text);
        }
        return seen;
    }
    std::vector<std::string> LookAtGround() { return Look(kGround, QueryTriggerInteraction::Ignore); }
    std::vector<std::string> LookAtAll() { return Look(kAllLayers, QueryTriggerInteraction::Collide); }

    // Every body's pose and velocity, to the bit.
    std::vector<std::string> Poses() { return BodyStates(world); }
};

// One row of the table: the edits of a single frame around its two queries, and what is expected
// of the first.
struct FrameCase {
    const char* name;
    std::function<void(Yard&)> before;   // the frame's edits before its first query, a ray at the ground layer
    std::function<void(Yard&)> between;  // those after it, before the second
    bool secondAtAll;                    // the second query is a ray at every layer; else another at the ground
    // The test compares this with the growth of a counter over the whole frame, so false also says
    // that the second query did no static-only sync.
    bool staticOnly;                     // the first query can bring only the static solids up to date
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of FrameCase.
// Failures then print the case's name instead of its raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class StaticQuerySync : public ::testing::TestWithParam<FrameCase> {
protected:
    // `edited` syncs as the game does; `reference` walks the whole broadphase and is brought up to date in full
    // right before each query: it sees the world as it is when asked.
    World editedWorld;
    World referenceWorld;
    // Members are initialised in the order they are declared, and a Yard fills its world while
    // being constructed: the worlds have to stay above the yards.
    Yard edited{editedWorld};
    Yard reference{referenceWorld};

    // This runs after both yards are complete, so they were built and stepped under the same
    // settings.
    StaticQuerySync() { reference.physics().walkStaticTree = false; }

    // NewFrame has to come first, so that the edits and both queries fall into one fresh frame.
    // With syncAtEachQuery a full sync goes right before each query, after the edits it must show.
    std::vector<std::string> Frame(Yard& y, bool syncAtEachQuery) {
        const FrameCase& c = GetParam();
        y.NewFrame();
        c.before(y);
        if (syncAtEachQuery) y.physics().SyncTransforms();
        std::vector<std::string> seen = y.LookAtGround();
        c.between(y);
        if (syncAtEachQuery) y.physics().SyncTransforms();
        // Only the chosen query runs, and its temporary vector lives until the loop ends. The
        // prefix tells a difference in the second round from one in the first.
        for (std::string& s : c.secondAtAll ? y.LookAtAll() : y.LookAtGround())
            seen.push_back("then " + s);
        return seen;
    }
};

// A ray at the ground layer sees the static solids as they are when it asks, and the frame's first ray that can
// meet a body sees everything as it is then; the steps after it take the same poses, velocities and callbacks, and
// the frames after them see the same.
TEST_P(StaticQuerySync, SeesTheWorldAsItIsWhenAsked) {
    const FrameCase& c = GetParam();
    // Read after the yards are built, so that syncs during construction do not count towards the
    // case.
    const std::uint64_t staticSyncs = edited.physics().staticOnlySyncs();
    EXPECT_EQ(Frame(edited, false), Frame(reference, true));
    // Equal answers alone would also come from a full sync at every query; this shows which path
    // was taken.
    EXPECT_EQ(edited.physics().staticOnlySyncs() > staticSyncs, c.staticOnly);
    EXPECT_EQ(reference.physics().staticOnlySyncs(), 0u);
    // The edits are not repeated here. A body moved after the last full sync must still reach the
    // first step, or poses and callbacks part from the reference. ASSERT stops at the first step
    // that differs, as later ones would only carry the difference on.
    for (int i = 0; i < 3; ++i) {
        edited.Step();
        reference.Step();
        ASSERT_EQ(edited.Poses(), reference.Poses()) << "after step " << i + 1;
        ASSERT_EQ(edited.events, reference.events) << "after step " << i + 1;
        // Starts a frame for both yards, so the ray at the ground is again the first query and the
        // ray at every layer comes second.
        edited.NewFrame();
        reference.NewFrame();
        ASSERT_EQ(edited.LookAtGround(), reference.LookAtGround()) << "at the ground after step " << i + 1;
        ASSERT_EQ(edited.LookAtAll(), reference.LookAtAll()) << "at every layer after step " << i + 1;
    }
}

// Stands for "no edit". An empty std::function would throw when Frame calls it.
void Nothing(Yard&) {}

// The six cases with staticOnly false all make their edit before the first ray: an activation, a
// new parent, a destruction, a resize, a scaling and a layer change. The same kinds of edit made
// between the rays expect true, because the first ray has synced by then. Case names must stay
// distinct after TestName, as gtest refuses duplicate test names.
INSTANTIATE_TEST_SUITE_P(
    Table, StaticQuerySync,
    ::testing::Values(
        FrameCase{"nothing", Nothing, Nothing, true, true},
        FrameCase{"two rays at the ground", Nothing, Nothing, false, true},
        FrameCase{"a body moved between a ray at the ground and one at every layer", Nothing,
                  [](Yard& y) {
                      // The first ray leaves bodies out, so the second has to bring the crate up
                      // to date itself and find its top at 4.5.
                      y.crate->transform()->SetPosition({0, 4, 0});
                  },
                  true, true},
        FrameCase{"a body moved over a static one before a ray at the ground",
                  [](Yard& y) {
                      // The ground ray passes through the crate and meets the pad's top at 1; the
                      // ray at every layer stops at the crate's top, 3.5.
                      y.crate->transform()->SetPosition({10, 3, 0});
                  },
                  Nothing, true, true},
        FrameCase{"a body moved between two rays at the ground", Nothing,
                  [](Yard& y) {
                      // Neither ray asks for the crate's layer, so the move shows only in the
                      // steps that follow.
                      y.crate->transform()->SetPosition({1, 2, 1});
                  },
                  false, true},
        FrameCase{"a static collider moved before a ray at the ground",
                  [](Yard& y) {
                      // The pad now covers x 11 to 13 with its top at 1.5: the spot at 12 gains it
                      // and the spot at 10 falls through to the ground.
                      y.pad->transform()->SetPosition({12, 1, 0});
                  },
                  Nothing, false, true},
        FrameCase{"the stand of a static collider moved between two rays at the ground", Nothing,
                  [](Yard& y) {
                      // The pad's own transform is never written. It has to follow its parent, 2
                      // up and 0.8 along z.
                      y.stand->transform()->SetPosition({10, 2, 0.8f});
                  },
                  false, true},
        FrameCase{"a static collider turned between a ray at the ground and one at every layer", Nothing,
                  [](Yard& y) { y.post->transform()->SetRotation(Quaternion::Euler(0, 0, 60)); }, true, true},
        FrameCase{"a static collider and a body moved before a ray, another static one after",
                  [](Yard& y) {
                      // A static and a body are edited together. The ground ray must show the
                      // pad's new place while the crate's move stays pending through both queries.
                      y.stand->transform()->SetPosition({11, 1, 0});
                      y.crate->transform()->SetPosition({0, 5, 0});
                  },
                  [](Yard& y) {
                      y.post->transform()->SetPosition({-10.4f, 3, 0});
                  },
                  false, true},
        FrameCase{"a static collider moved at each ray",
                  [](Yard& y) {
                      y.pad->transform()->SetLocalPosition({0, 1, 0});
                  },
                  [](Yard& y) {
                      // Local to the stand at x 10, this puts the pad at {11.2, 2, 0.8}: the spots
                      // at 11.2 and 12 hit its top at 2.5, the spot at 10 no longer does. The
                      // second sync must not take the pad for already done.
                      y.pad->transform()->SetLocalPosition({1.2f, 2, 0.8f});
                  },
                  true, true},
        FrameCase{"a static trigger moved between a ray at the ground and one at every layer", Nothing,
                  [](Yard& y) {
                      // The first ray ignores triggers, so the sphere's move is left to the
                      // second, which finds its top at y 1 above z 4.
                      y.beacon->transform()->SetPosition({0, 0, 4});
                  },
                  true, true},
        FrameCase{"a kinematic body given a move between the rays", Nothing,
                  [](Yard& y) {
                      // The move goes through the body, not its transform. Whichever pose the
                      // second ray meets, it has to be the reference's.
                      y.lift->GetComponent<Rigidbody>()->MovePosition({5, 1.5f, 1.5f});
                  },
                  true, true},
        FrameCase{"a kinematic body moved down onto the crate by its transform", Nothing,
                  [](Yard& y) {
                      // The lift's underside comes to 1.2 - 0.25 = 0.95, about 0.05 into the
                      // crate. No ray of this frame sees it; the next step's contacts do.
                      y.lift->transform()->SetPosition({0, 1.2f, 0});
                  },
                  false, true},
        FrameCase{"a joint's connected body set between two rays at the ground", Nothing,
                  [](Yard& y) { y.trailer->GetComponent<Joint>()->connectedBody = y.crate->GetComponent<Rigidbody>(); },
                  false, true},
        FrameCase{"a joint disabled between the rays", Nothing,
                  [](Yard& y) { y.trailer->GetComponent<Joint>()->SetEnabled(false); }, true, true},
        FrameCase{"a body's object deactivated between the rays", Nothing, [](Yard& y) { y.cart->SetActive(false); },
                  true, true},
        FrameCase{"a body's object activated between two rays at the ground", Nothing,
                  [](Yard& y) { y.spare->SetActive(true); }, false, true},
        FrameCase{"a body's object activated before a ray at the ground", [](Yard& y) { y.spare->SetActive(true); },
                  Nothing, true, false},
        FrameCase{"a body taken out of its rig between the rays", Nothing,
                  [](Yard& y) { y.cart->transform()->SetParent(nullptr); }, true, true},
        FrameCase{"a static collider put under a body between two rays at the ground", Nothing,
                  [](Yard& y) { y.pad->transform()->SetParent(y.crate->transform()); }, false, true},
        FrameCase{"a static collider put under a body before a ray at the ground",
                  [](Yard& y) { y.post->transform()->SetParent(y.crate->transform()); }, Nothing, true, false},
        FrameCase{"a static collider destroyed between two rays at the ground", Nothing,
                  [](Yard& y) { y.world.DestroyImmediate(y.pad); }, false, true},
        FrameCase{"a moved static collider destroyed before a ray at the ground",
                  [](Yard& y) {
                      // The collider is gone before any query could take up its move, so the
                      // pending change must not outlive it.
                      y.post->transform()->SetPosition({-10, 3, 0});
                      y.world.DestroyImmediate(y.post);
                  },
                  Nothing, true, false},
        FrameCase{"the stand moved, then destroyed with its collider, between the rays", Nothing,
                  [](Yard& y) {
                      // The same for a child: the pad's pending move came from the stand, and both
                      // go together.
                      y.stand->transform()->SetPosition({10, 3, 0});
                      y.world.DestroyImmediate(y.stand);
                  },
                  false, true},
        FrameCase{"a body destroyed between the rays", Nothing, [](Yard& y) { y.world.DestroyImmediate(y.lift); }, true,
                  true},
        FrameCase{"a static collider resized before a ray at the ground",
                  [](Yard& y) { y.pad->GetComponent<BoxCollider>()->size = {4, 3, 4}; }, Nothing, false, false},
        FrameCase{"a body's box resized before a ray at the ground",
                  [](Yard& y) { y.crate->GetComponent<BoxCollider>()->size = {3, 1, 3}; }, Nothing, true, true},
        FrameCase{"a static collider made a trigger between the rays", Nothing,
                  [](Yard& y) { y.post->GetComponent<Collider>()->isTrigger = true; }, true, true},
        FrameCase{"the stand scaled before a ray at the ground",
                  [](Yard& y) { y.stand->transform()->SetLocalScale({2, 3, 2}); }, Nothing, false, false},
        FrameCase{"the stand scaled between two rays at the ground", Nothing,
                  [](Yard& y) { y.stand->transform()->SetLocalScale({2, 3, 2}); }, false, true},
        FrameCase{"a body's box put on the ground layer before a ray at the ground",
                  [](Yard& y) { y.crate->SetLayer(kGroundLayer); }, Nothing, false, false},
        FrameCase{"a static collider taken off the ground layer between two rays at the ground", Nothing,
                  [](Yard& y) { y.pad->SetLayer(0); }, false, true},
        FrameCase{"the origin shifted between the rays", Nothing, [](Yard& y) { y.physics().ShiftOrigin({5, -3, 2}); },
                  true, true}),
    [](const auto& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace sortie::engine::test
