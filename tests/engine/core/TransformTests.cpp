/*
 * Tests how transforms compose, cache and report their poses in a hierarchy. The early fixtures
 * build small fixed trees and compare with hand-worked values within a tolerance, or check lookup,
 * sibling order and activation. The later ones aim at lazy caching: they build the caches by
 * reading, make an edit, then require that versions, change counters and flags move where a pose
 * could have changed. There the expected world values are recomputed from local values up to the
 * root and compared bit for bit, so a stale cache cannot hide inside a tolerance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/Mathf.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestName.h"

namespace sortie::engine {
namespace {

using test::EngineTest;
using test::SameRotation;
using test::VectorNear;
using ::testing::ElementsAre;

// Absolute tolerance for the hand-worked values; the checks against recomputed poses use exact
// bits instead.
constexpr float kTol = 1e-4f;

// A parent at (1, 2, 3), yawed 90 degrees (its forward is world right, its right is world back), scaled 2.
class Hierarchy : public EngineTest {
protected:
    // The parent's rotation and scale are both non-trivial, so a conversion that skips one of
    // them, or applies the translation too early, gives a wrong number.
    void SetUp() override {
        parent = Make("Parent")->transform();
        parent->SetLocalPosition({1, 2, 3});
        parent->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        parent->SetLocalScale({2, 2, 2});
        child = Make("Child", parent->gameObject())->transform();
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

struct PointCase {
    Vector3 local;
    Vector3 world;  // worked out by hand
};

class LocalWorldPoints : public Hierarchy, public ::testing::WithParamInterface<PointCase> {};

// Takes one pair of points through three routes: the child's cached position, the parent's direct
// conversion, and its inverse.
TEST_P(LocalWorldPoints, RoundTripUnderARotatedScaledParent) {
    const PointCase& c = GetParam();
    child->SetLocalPosition(c.local);
    EXPECT_TRUE(VectorNear(child->position(), c.world, kTol));
    EXPECT_TRUE(VectorNear(parent->TransformPoint(c.local), c.world, kTol));
    EXPECT_TRUE(VectorNear(parent->InverseTransformPoint(c.world), c.local, kTol));

    // Moves the child well away first; otherwise it would already sit at the expected place and a
    // SetPosition that did nothing would pass.
    child->SetLocalPosition({9, 9, 9});
    child->SetPosition(c.world);
    EXPECT_TRUE(VectorNear(child->localPosition(), c.local, kTol));
}

// A row is scaled, then yawed, then translated. The last one: (-1, 0.5, 2) doubles to (-2, 1, 4);
// the yaw sends x to -z and z to x, giving (4, 1, 2); adding (1, 2, 3) gives (5, 3, 5).
INSTANTIATE_TEST_SUITE_P(Table, LocalWorldPoints,
                         ::testing::Values(PointCase{{0, 0, 0}, {1, 2, 3}}, PointCase{{1, 0, 0}, {1, 2, 1}},
                                           PointCase{{0, 0, 1}, {3, 2, 3}}, PointCase{{0, 1, 0}, {1, 4, 3}},
                                           PointCase{{-1, 0.5f, 2}, {5, 3, 5}}));

TEST_F(Hierarchy, RotationsComposeWithTheParent) {
    // The child's pitch happens inside the parent's yaw, so the pair equals Euler(30, 90, 0).
    // Pitching 30 tips forward to (0, -0.5, 0.866), and the yaw then swings its z part onto world
    // x.
    child->SetLocalRotation(Quaternion::Euler(30, 0, 0));
    EXPECT_TRUE(SameRotation(child->rotation(), Quaternion::Euler(30, 90, 0)));
    EXPECT_TRUE(VectorNear(child->forward(), Vector3(0.8660254f, -0.5f, 0), kTol));

    // World yaw 135 less the parent's 90 leaves 45 as the local yaw.
    child->SetRotation(Quaternion::Euler(0, 135, 0));
    EXPECT_TRUE(SameRotation(child->localRotation(), Quaternion::Euler(0, 45, 0)));

    // A grandchild follows both.
    Transform* grandchild = Make("Grandchild", child->gameObject())->transform();
    grandchild->SetLocalPosition({0, 0, 1});
    // With the child on the parent's origin, the grandchild's world position is (1, 2, 3) plus its
    // own rotated and scaled offset.
    child->SetLocalPosition({0, 0, 0});
    // Child faces world yaw 135; its forward scaled by 2 is (sqrt 2, 0, -sqrt 2).
    EXPECT_TRUE(VectorNear(grandchild->position(), Vector3(1 + 1.4142136f, 2, 3 - 1.4142136f), kTol));
    EXPECT_TRUE(VectorNear(grandchild->lossyScale(), Vector3(2, 2, 2), kTol));

    // Moving the parent moves the cached descendants.
    parent->SetLocalPosition({0, 0, 0});
    // The same offset as before with the parent's (1, 2, 3) gone. The grandchild was read just
    // above, so its cached position has to be dropped by an edit two levels up.
    EXPECT_TRUE(VectorNear(grandchild->position(), Vector3(1.4142136f, 0, -1.4142136f), kTol));
}

TEST_F(Hierarchy, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    Transform* keepWorld = Make("KeepWorld")->transform();
    keepWorld->SetLocalPosition({5, 0, 0});
    keepWorld->SetParent(parent, true);
    EXPECT_EQ(keepWorld->parent(), parent);
    EXPECT_TRUE(VectorNear(keepWorld->position(), Vector3(5, 0, 0), kTol));
    EXPECT_TRUE(SameRotation(keepWorld->rotation(), Quaternion::identity()));
    EXPECT_TRUE(VectorNear(keepWorld->lossyScale(), Vector3(1, 1, 1), kTol));
    // Undoes the parent's pose in reverse: (5, 0, 0) less (1, 2, 3) is (4, -2, -3), turning back
    // by 90 degrees gives (3, -2, 4), and halving gives (1.5, -1, 2).
    EXPECT_TRUE(VectorNear(keepWorld->localPosition(), Vector3(1.5f, -1, 2), kTol));
    // Cancelling a yaw of 90 takes -90, which is the same rotation as 270.
    EXPECT_TRUE(SameRotation(keepWorld->localRotation(), Quaternion::Euler(0, 270, 0)));
    EXPECT_TRUE(VectorNear(keepWorld->localScale(), Vector3(0.5f, 0.5f, 0.5f), kTol));

    Transform* keepLocal = Make("KeepLocal")->transform();
    keepLocal->SetLocalPosition({5, 0, 0});
    keepLocal->SetParent(parent, false);
    EXPECT_TRUE(VectorNear(keepLocal->localPosition(), Vector3(5, 0, 0), kTol));
    // Here the local values stay and the world pose jumps: (5, 0, 0) doubles to (10, 0, 0), yaws
    // to (0, 0, -10) and lands at (1, 2, -7).
    EXPECT_TRUE(VectorNear(keepLocal->position(), Vector3(1, 2, -7), kTol));
    EXPECT_TRUE(SameRotation(keepLocal->rotation(), Quaternion::Euler(0, 90, 0)));

    // Back to the root with the world pose kept.
    keepLocal->SetParent(nullptr, true);
    EXPECT_EQ(keepLocal->parent(), nullptr);
    // Without a parent, local and world values coincide, so the inherited position and scale of 2
    // must now be written into the local ones.
    EXPECT_TRUE(VectorNear(keepLocal->localPosition(), Vector3(1, 2, -7), kTol));
    EXPECT_TRUE(VectorNear(keepLocal->localScale(), Vector3(2, 2, 2), kTol));
    // Children stay in the order they were attached, and the one sent back to the root is gone
    // from the list.
    EXPECT_THAT(parent->children(), ElementsAre(child, keepWorld));
}

// Angles in degrees. The two differ where the written angle lies outside 0 to 360: -10 reads back
// as 350, 370 as 10 and -0.5 as 359.5.
struct EulerCase {
    Vector3 written;
    Vector3 readBack;
};

class LocalEulerAngles : public EngineTest, public ::testing::WithParamInterface<EulerCase> {};

TEST_P(LocalEulerAngles, ReadBackAsWrittenWithin0To360) {
    const EulerCase& c = GetParam();
    Transform* t = Make("Gimbal")->transform();
    t->SetLocalEulerAngles(c.written);
    const Vector3 e = t->localEulerAngles();
    // Exact: the engine-state channel compares what it wrote.
    EXPECT_EQ(e.x, c.readBack.x);
    EXPECT_EQ(e.y, c.readBack.y);
    EXPECT_EQ(e.z, c.readBack.z);
    // The rotation must match the angles as written, not merely the wrapped ones that were read
    // back.
    EXPECT_TRUE(SameRotation(t->localRotation(), Quaternion::Euler(c.written)));
}

INSTANTIATE_TEST_SUITE_P(Table, LocalEulerAngles,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0.5f, 0, 0}, {0.5f, 0, 0}},
                                           EulerCase{{0, 0.01f, 0}, {0, 0.01f, 0}},
                                           EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{0, 0, 3.75f}, {0, 0, 3.75f}}, EulerCase{{-10, 0, 0}, {350, 0, 0}},
                                           EulerCase{{0, 370, 0}, {0, 10, 0}},
                                           EulerCase{{0, 0, -0.5f}, {0, 0, 359.5f}}));

TEST_F(Hierarchy, TinyNegativeLocalAngleReadsBackBelow360) {
    Transform* t = child;
    // Adding 360 to so small a negative is not enough: floats just below 360 are about 3e-5 apart,
    // so 360 - 1e-6 rounds to 360 itself, outside the half-open range.
    t->SetLocalEulerAngles({-1e-6f, 0, -1e-7f});
    const Vector3 e = t->localEulerAngles();
    for (float a : {e.x, e.y, e.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
        // Measured around the circle, so both 0 and the last float below 360 count as close to
        // zero.
        EXPECT_LT(Mathf::Abs(Mathf::DeltaAngle(a, 0.0f)), 1e-4f);
    }
}

TEST_F(Hierarchy, EulerReadbackLiesIn0To360) {
    // Negative angles, then a further turn, so the readback can no longer simply return a triple
    // that was written.
    child->SetLocalRotation(Quaternion::Euler(-20, -100, -5));
    child->Rotate({-3, -7, 0});
    for (const Vector3& e : {child->localEulerAngles(), child->eulerAngles()}) {
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
    // Several angle triples can name one rotation, so the check rebuilds the rotation instead of
    // expecting particular angles.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(child->localEulerAngles()), child->localRotation()));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(child->eulerAngles()), child->rotation()));
}

// Root holds Wing at index 0 and Tail at index 1, and Flap hangs under Wing. Tests on child
// indices and sibling order rely on this creation order.
class Tree : public EngineTest {
protected:
    void SetUp() override {
        root = Make("Root")->transform();
        wing = Make("Wing", root->gameObject())->transform();
        flap = Make("Flap", wing->gameObject())->transform();
        tail = Make("Tail", root->gameObject())->transform();
    }
    Transform* root = nullptr;
    Transform* wing = nullptr;
    Transform* flap = nullptr;
    Transform* tail = nullptr;
};

TEST_F(Tree, FindFollowsPaths) {
    EXPECT_EQ(root->Find("Wing/Flap"), flap);
    EXPECT_EQ(root->Find("Tail"), tail);
    EXPECT_EQ(root->Find("Flap"), nullptr);  // direct children only
    EXPECT_EQ(root->Find("Wing/Nope"), nullptr);
    // The global search accepts a path that starts below a root: "Wing/Flap" and plain "Flap" both
    // reach the same object as the full path.
    EXPECT_EQ(GameObject::Find("Root/Wing/Flap"), flap->gameObject());
    EXPECT_EQ(GameObject::Find("Wing/Flap"), flap->gameObject());
    EXPECT_EQ(GameObject::Find("Flap"), flap->gameObject());

    // The flap itself is not switched off; being under an inactive wing is enough to hide it from
    // the global search.
    wing->gameObject()->SetActive(false);
    EXPECT_EQ(GameObject::Find("Flap"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/Wing/Flap"), nullptr);
    EXPECT_EQ(root->Find("Wing/Flap"), flap);  // the transform path does not care
}

class ChildIndex : public Tree, public ::testing::WithParamInterface<int> {};

TEST_P(ChildIndex, OutOfRangeReturnsNullWithALogLine) {
    EXPECT_EQ(root->GetChild(GetParam()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    // The last valid index still works after the refused one, and the parameter 2 lies just past
    // it.
    EXPECT_EQ(root->GetChild(1), tail);
}

INSTANTIATE_TEST_SUITE_P(Table, ChildIndex, ::testing::Values(-1, 2, 1000));

TEST_F(Tree, ParentingUnderItsOwnDescendantIsRefused) {
    // Covers a grandchild, a direct child and the transform itself. The log is cleared each round
    // so that one error has to come from each attempt.
    for (Transform* target : {flap, wing, root}) {
        log.Clear();
        root->SetParent(target);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << target->gameObject()->name << "\n" << log.Dump();
    }
    // A refused call must leave all links as they were; a half-made one would close a loop that
    // walks towards the root could not leave.
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(flap->parent(), wing);
    EXPECT_EQ(wing->parent(), root);
    EXPECT_EQ(flap->root(), root);
}

TEST_F(Tree, SiblingOrderIsKeptAndCanBeChanged) {
    Transform* gear = Make("Gear", root->gameObject())->transform();
    EXPECT_THAT(root->children(), ElementsAre(wing, tail, gear));
    // Moving to the front shifts the others back by one, which puts the wing at 1. Sending the
    // wing last then gives gear, tail, wing.
    gear->SetSiblingIndex(0);
    EXPECT_THAT(root->children(), ElementsAre(gear, wing, tail));
    EXPECT_EQ(wing->GetSiblingIndex(), 1);
    wing->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), wing);
}

TEST_F(Tree, ReparentingUnderAnInactiveParentDeactivates) {
    test::Probe* p = MakeProbe("Pod");
    tail->gameObject()->SetActive(false);
    // Cleared after setup, so the journal holds just what the two reparentings cause.
    journal.Clear();
    // The pod is not deactivated directly; its state in the hierarchy follows from the parent, and
    // the callbacks fire on each change of that state.
    p->transform()->SetParent(tail);
    EXPECT_FALSE(p->gameObject()->activeInHierarchy());
    p->transform()->SetParent(wing);
    EXPECT_TRUE(p->gameObject()->activeInHierarchy());
    EXPECT_THAT(journal.Texts(), ElementsAre("Pod.OnDisable", "Pod.OnEnable"));
}

// Caches of poses watch these counters: a missed change leaves the simulation with a stale pose.
struct Nodes {
    // Lets the table's lambdas, which are not members of the fixture, reach its protected
    // transforms. The test fills it by position, so the order here must match the braces there.
    Transform *root, *wing, *flap, *tail;
};

// The flags are checked in both directions: false means the counter must stand still, so a
// needless bump fails as surely as a missed one.
struct ChangeCase {
    const char* name;
    std::function<void(const Nodes&)> change;
    bool flapPoseMoves;  // the flap's world pose may have changed
    bool parentChange;   // a parent changed somewhere
    bool scaleChange;    // a scale (or a parent) changed somewhere
    bool chainEdited;    // the flap or the wing, both watched, was edited (pose, scale or parent)
};

class ChangeCounters : public Tree, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeCounters, MoveWithWhatCanChangeAPose) {
    const ChangeCase& c = GetParam();
    // Read the flap after moving its root twice unread: the second move finds it dirty already.
    root->SetLocalPosition({1, 0, 0});
    root->SetLocalPosition({2, 0, 0});
    (void)flap->position();
    // Taken after the read above, so the flap's cache is current and a later difference comes from
    // the case's own change.
    const std::uint64_t pose = flap->poseVersion();
    const std::uint64_t parents = Transform::lastParentChange(), scales = Transform::lastScaleChange();
    // Watching covers just these two. An edit of the root therefore moves the flap's pose without
    // counting as a watched edit.
    flap->Watch();
    wing->Watch();
    const std::uint64_t watched = Transform::lastWatchedEdit();
    // The newest stamp handed out before the change. A cache that remembers it can tell that
    // something happened since by a plain greater-than, which the checks below demand of each
    // counter that moves.
    const std::uint64_t latest = Transform::latestStamp();
    c.change({root, wing, flap, tail});
    // Tested for difference, not order: a holder of a pose version needs to know that it is no
    // longer the same.
    EXPECT_EQ(flap->poseVersion() != pose, c.flapPoseMoves);
    EXPECT_EQ(Transform::lastWatchedEdit() > watched, c.chainEdited);
    if (c.chainEdited) {
        EXPECT_GT(Transform::lastWatchedEdit(), latest);
    }
    EXPECT_EQ(Transform::lastParentChange() > parents, c.parentChange);
    EXPECT_EQ(Transform::lastScaleChange() > scales, c.scaleChange);
    // A change seen by the counters is later than any stamp a cache took before it.
    if (c.parentChange) {
        EXPECT_GT(Transform::lastParentChange(), latest);
    }
    if (c.scaleChange) {
        EXPECT_GT(Transform::lastScaleChange(), latest);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChangeCounters,
    ::testing::Values(
        ChangeCase{"nothing", [](const Nodes&) {}, false, false, false, false},
        ChangeCase{"read only", [](const Nodes& t) { (void)t.flap->rotation(); }, false, false, false, false},
        ChangeCase{"root moved",
                   [](const Nodes& t) {
                       // Edits an ancestor: the flap's world pose follows, yet neither watched
                       // transform was edited itself.
                       t.root->SetPosition({0, 5, 0});
                   },
                   true, false, false, false},
        ChangeCase{"root moved twice",
                   [](const Nodes& t) {
                       // Two edits with no read between them, so the second one finds the flap's
                       // cache already stale; the version must still differ.
                       t.root->SetPosition({0, 5, 0});
                       t.root->SetRotation(Quaternion::Euler(0, 30, 0));
                   },
                   true, false, false, false},
        ChangeCase{"wing turned",
                   [](const Nodes& t) {
                       t.wing->SetLocalEulerAngles({0, 0, 10});
                   },
                   true, false, false, true},
        ChangeCase{"flap moved",
                   [](const Nodes& t) {
                       t.flap->SetLocalPosition({0, 1, 0});
                   },
                   true, false, false, true},
        ChangeCase{"flap turned in the world", [](const Nodes& t) { t.flap->SetRotation(Quaternion::Euler(5, 0, 0)); },
                   true, false, false, true},
        ChangeCase{"wing scaled",
                   [](const Nodes& t) {
                       // A scale edit counts three ways here: it can move the flap below it, it is
                       // a scale change, and the wing is watched.
                       t.wing->SetLocalScale({2, 1, 1});
                   },
                   true, false, true, true},
        ChangeCase{"flap moved to the tail", [](const Nodes& t) { t.flap->SetParent(t.tail); }, true, true, true, true},
        ChangeCase{"flap moved to the tail keeping its local pose",
                   [](const Nodes& t) { t.flap->SetParent(t.tail, false); }, true, true, true, true},
        ChangeCase{"tail moved",
                   [](const Nodes& t) {
                       // The tail is on another branch and unwatched, so a move there must leave
                       // all four answers unchanged.
                       t.tail->SetPosition({0, 0, -9});
                   },
                   false, false, false, false},
        ChangeCase{"root scaled",
                   [](const Nodes& t) {
                       t.root->SetLocalScale({1, 2, 1});
                   },
                   true, false, true, false},
        ChangeCase{"tail hung under the flap", [](const Nodes& t) { t.tail->SetParent(t.flap); }, false, true, true,
                   false}),
    [](const auto& info) { return test::TestName(info.param.name); });

// World values are cached and rebuilt lazily: whatever was edited and in whatever order things are read, every
// transform reads exactly what a computation from the local values gives.
struct WorldPose {
    // The world values of one transform, worked out without touching its caches.
    Matrix4x4 matrix;
    Quaternion rotation;
    Vector3 position;
    Vector3 scale;
};

// Recurses to the root and composes on the way back down, reading local values and parent links
// alone. Results are compared by bits, so the order of operations matters: a mathematically equal
// formula could round differently.
WorldPose FromLocals(const Transform* t) {
    const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    // Ends the recursion. A root's world values are its local ones as they stand, with no
    // multiplication that might round.
    if (t->parent() == nullptr) return {local, t->localRotation(), t->localPosition(), t->localScale()};
    const WorldPose up = FromLocals(t->parent());
    // Position goes through the parent's full matrix, so rotated and uneven scales above are
    // included, while scale is a plain product per axis.
    return {up.matrix * local, up.rotation * t->localRotation(), up.matrix.MultiplyPoint3x4(t->localPosition()),
            Vector3::Scale(up.scale, t->localScale())};
}

// Stricter than ==, which takes 0.0 and -0.0 for equal, and it also lets two identical NaN
// patterns match.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

::testing::AssertionResult ReadsAsComputed(const Transform* t) {
    const WorldPose want = FromLocals(t);
    // Read at once first, while the cache may be stale; then each value alone.
    Vector3 readP;
    Quaternion readQ;
    // Fetches position, rotation and version in one call. The version is compared below with
    // poseVersion() after the other reads, so reading must not advance it.
    const std::uint64_t readVersion = t->ReadWorldPose(readP, readQ);
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    const Matrix4x4& m = t->localToWorldMatrix();
    const Vector3 s = t->lossyScale();
    auto samePose = [&want](const Vector3& p, const Quaternion& q) {
        return SameBits(p.x, want.position.x) && SameBits(p.y, want.position.y) && SameBits(p.z, want.position.z) &&
               SameBits(q.x, want.rotation.x) && SameBits(q.y, want.rotation.y) && SameBits(q.z, want.rotation.z) &&
               SameBits(q.w, want.rotation.w);
    };
    bool same = samePose(p, q) && samePose(readP, readQ) && readVersion == t->poseVersion() &&
                SameBits(s.x, want.scale.x) && SameBits(s.y, want.scale.y) && SameBits(s.z, want.scale.z);
    for (int i = 0; i < 16; ++i)
        same = same && SameBits(m.m[i], want.matrix.m[i]);
    if (same) return ::testing::AssertionSuccess();
    // Prints positions only. If the two look the same, the mismatch is in the rotation, scale,
    // matrix or version, or in digits not printed.
    return ::testing::AssertionFailure() << t->gameObject()->name << " reads (" << p.x << ", " << p.y << ", " << p.z
                                         << "), computed (" << want.position.x << ", " << want.position.y << ", "
                                         << want.position.z << ")";
}

// The top, an inner node and a leaf of each of the two trees.
enum class Target { ChainRoot, ChainMiddle, ChainLeaf, Hub, Arm, Tip };
enum class Edit { Move, Turn, MoveInWorld, Scale, RelinkKeepingWorld, RelinkKeepingLocal };
// LeavesOnly skips the inner nodes, so reading a leaf has to bring stale ancestors up to date by
// itself.
enum class Order { TopDown, BottomUp, LeavesOnly };

// A chain eight deep and a hub with four arms of three tips, every local pose turned, moved and scaled.
class Forest : public EngineTest, public ::testing::WithParamInterface<std::tuple<Target, Edit, Order>> {
protected:
    void SetUp() override {
        GameObject* above = nullptr;
        for (int i = 0; i < 8; ++i) {
            // The first one gets a null parent and becomes a root; each later one hangs under the
            // one before.
            above = Make("Chain" + std::to_string(i), above);
            chain.push_back(above->transform());
        }
        hub = Make("Hub")->transform();
        // Filled with parents ahead of their children, which is what lets this list serve as the
        // top-down order and its reverse as the bottom-up one.
        all = chain;
        all.push_back(hub);
        for (int a = 0; a < 4; ++a) {
            Transform* arm = Make("Arm" + std::to_string(a), hub->gameObject())->transform();
            arms.push_back(arm);
            all.push_back(arm);
            for (int k = 0; k < 3; ++k) {
                Transform* tip = Make("Tip" + std::to_string(a) + std::to_string(k), arm->gameObject())->transform();
                tips.push_back(tip);
                all.push_back(tip);
            }
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Runs from 1 to 25, giving each transform its own pose; the first sits at (0.7, -1.2,
            // 2.9). Values that differ everywhere keep a mix-up between two transforms from going
            // unnoticed.
            const float f = static_cast<float>(i + 1);
            all[i]->SetLocalPosition({0.7f * f, -1.3f + 0.1f * f, 2.9f / f});
            all[i]->SetLocalRotation(Quaternion::Euler(11.0f * f, 37.0f - 3.0f * f, 5.0f + f));
            // Uneven scales combined with rotations make the order of multiplication matter.
            all[i]->SetLocalScale({1.0f + 0.01f * f, 1.0f, 0.97f});
        }
    }

    Transform* Pick(Target t) const {
        switch (t) {
            case Target::ChainRoot:
                return chain[0];
            case Target::ChainMiddle:
                return chain[4];
            case Target::ChainLeaf:
                return chain[7];
            case Target::Hub:
                return hub;
            case Target::Arm:
                return arms[2];
            case Target::Tip:
                // Index 7 is the middle tip of arm 2, three tips to an arm, so it lies under the
                // arm picked above.
                return tips[7];
        }
        return nullptr;
    }

    // Somewhere in the other tree.
    Transform* NewParentFor(const Transform* t) const { return t->IsChildOf(chain[0]) ? tips[4] : chain[5]; }

    // Moves and turns are relative to the present pose, so they change it wherever the transform
    // starts.
    void Apply(Edit e, Transform* t) {
        switch (e) {
            case Edit::Move:
                t->SetLocalPosition(t->localPosition() + Vector3(0.5f, -2.0f, 1.25f));
                break;
            case Edit::Turn:
                t->SetLocalRotation(t->localRotation() * Quaternion::Euler(3, -7, 19));
                break;
            case Edit::MoveInWorld:
                t->SetPosition(t->position() + Vector3(-4.0f, 0.25f, 3.0f));
                break;
            case Edit::Scale:
                t->SetLocalScale({1.5f, 0.75f, 2.0f});
                break;
            case Edit::RelinkKeepingWorld:
                // The new parent is in the other tree, so it cannot lie below the transform being
                // moved and the link is not refused as a loop.
                t->SetParent(NewParentFor(t), true);
                break;
            case Edit::RelinkKeepingLocal:
                t->SetParent(NewParentFor(t), false);
                break;
        }
    }

    std::vector<Transform*> Reading(Order o) const {
        switch (o) {
            case Order::TopDown:
                return all;
            case Order::BottomUp:
                return {all.rbegin(), all.rend()};
            case Order::LeavesOnly: {
                // All twelve tips plus the end of the chain, the transforms with nothing below
                // them.
                std::vector<Transform*> leaves = tips;
                leaves.push_back(chain.back());
                return leaves;
            }
        }
        return {};
    }

    std::vector<Transform*> chain, arms, tips, all;
    Transform* hub = nullptr;
};

TEST_P(Forest, ReadsMatchAComputationFromTheLocalValues) {
    const auto [target, edit, order] = GetParam();
    for (Transform* t : all)
        ASSERT_TRUE(ReadsAsComputed(t));  // every cache built
    std::vector<std::uint64_t> versions;
    for (Transform* t : all) {
        // Lowered after the caches are built, so a flag found raised later comes from the edit.
        t->hasChanged = false;
        versions.push_back(t->poseVersion());
    }

    Transform* edited = Pick(target);
    Apply(edit, edited);
    for (Transform* t : Reading(order))
        EXPECT_TRUE(ReadsAsComputed(t));
    // What lies below the edit may have moved and says so; nothing else does.
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The edited transform counts as below itself here. Relinking carries its descendants
        // along, so asking after the edit gives the same set as before it.
        const bool below = all[i]->IsChildOf(edited);
        // Holds for a relink that keeps the world pose too: the version must change even though
        // the pose was meant to stay.
        EXPECT_EQ(all[i]->poseVersion() != versions[i], below) << all[i]->gameObject()->name;
        EXPECT_EQ(static_cast<bool>(all[i]->hasChanged), below) << all[i]->gameObject()->name;
    }

    // Both roots move with some caches fresh and some stale; read the other way round.
    chain[0]->SetLocalRotation(chain[0]->localRotation() * Quaternion::Euler(0, 45, 0));
    // Set in world space, so if the edit hung the hub under the chain, this first needs the
    // chain's new rotation, which has not been read yet.
    hub->SetPosition({-8, 2, 6});
    std::vector<Transform*> again = Reading(order);
    for (auto it = again.rbegin(); it != again.rend(); ++it)
        EXPECT_TRUE(ReadsAsComputed(*it));
    // Covers the inner nodes that the leaves-only order left out.
    for (Transform* t : all)
        EXPECT_TRUE(ReadsAsComputed(t));
}

INSTANTIATE_TEST_SUITE_P(Table, Forest,
                         ::testing::Combine(::testing::Values(Target::ChainRoot, Target::ChainMiddle, Target::ChainLeaf,
                                                              Target::Hub, Target::Arm, Target::Tip),
                                            ::testing::Values(Edit::Move, Edit::Turn, Edit::MoveInWorld, Edit::Scale,
                                                              Edit::RelinkKeepingWorld, Edit::RelinkKeepingLocal),
                                            ::testing::Values(Order::TopDown, Order::BottomUp, Order::LeavesOnly)));

// A transform moved under a parent edited fewer times than its old one: its cached world values and the version
// caches hold must not pass for current, whatever the counts.
class RelinkUnderALessEditedParent : public EngineTest, public ::testing::WithParamInterface<int> {};

// The parameter sets how many edits the old parent gets against the new one's single edit, so the
// counts fall below, equal and above it. A cache that compared bare edit counts could take a new
// parent for the old one.
TEST_P(RelinkUnderALessEditedParent, RebuildsAndMovesItsVersion) {
    Transform* busy = Make("Busy")->transform();
    Transform* quiet = Make("Quiet")->transform();
    Transform* pod = Make("Pod", busy->gameObject())->transform();
    Transform* fin = Make("Fin", pod->gameObject())->transform();
    fin->SetLocalPosition({0, 1, 0});
    quiet->SetLocalPosition({100, 0, 0});
    for (int i = 0; i < GetParam(); ++i)
        busy->SetLocalPosition({0, 0, static_cast<float>(i)});
    // Builds the caches and fixes the versions under the old parent; without this read there would
    // be nothing stale to catch.
    ASSERT_TRUE(ReadsAsComputed(fin));
    const std::uint64_t podVersion = pod->poseVersion(), finVersion = fin->poseVersion();

    pod->SetParent(quiet, false);
    EXPECT_NE(pod->poseVersion(), podVersion);
    // The fin was not relinked itself, but its parent was, so its version has to move as well.
    EXPECT_NE(fin->poseVersion(), finVersion);
    EXPECT_TRUE(ReadsAsComputed(fin));
    EXPECT_TRUE(ReadsAsComputed(pod));
    // The pod keeps its local zero under a parent at (100, 0, 0), and the fin adds (0, 1, 0).
    EXPECT_TRUE(VectorNear(fin->position(), Vector3(100, 1, 0), kTol));

    // And back again, the world pose kept.
    pod->SetParent(busy, true);
    EXPECT_TRUE(ReadsAsComputed(fin));
    // After 5 edits the old parent stands at z = 4, so the pod needs a local z of -4 to stay in
    // place. The looser tolerance leaves room for rounding in that conversion.
    EXPECT_TRUE(VectorNear(fin->position(), Vector3(100, 1, 0), 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(Table, RelinkUnderALessEditedParent, ::testing::Values(0, 1, 2, 3, 5));

// A reader lowers the flag; any later change here or above raises it again, however often the pose was left unread.
TEST_F(Tree, HasChangedIsRaisedByEveryChangeAfterItWasLowered) {
    // Creating and linking the tree may have raised the flags, so both start lowered.
    flap->hasChanged = false;
    tail->hasChanged = false;
    EXPECT_FALSE(flap->hasChanged);
    root->SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(flap->hasChanged);
    flap->hasChanged = false;  // lowered without reading the pose
    // The pose was left unread since the last move, so the flap is still stale; the flag must rise
    // again all the same.
    root->SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(flap->hasChanged);
    EXPECT_TRUE(tail->hasChanged);  // the tail is under the root too
    flap->hasChanged = false;
    // The tail is beside the wing, not above the flap, so the flap's flag stays down.
    tail->SetLocalPosition({0, 0, 1});
    EXPECT_FALSE(flap->hasChanged);
    flap->hasChanged = true;  // raised by hand
    EXPECT_TRUE(flap->hasChanged);

    // A copy is a value: it keeps what it read when taken.
    flap->hasChanged = false;
    // Copied while lowered. If the copy stayed tied to the transform, the root's next move would
    // turn it true and the check on it below would fail.
    auto before = flap->hasChanged;
    root->SetLocalPosition({3, 0, 0});
    auto after = flap->hasChanged;
    flap->hasChanged = false;
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    // Assigning from a copy sets the flag by the copied value, though that copy was read from
    // another transform.
    tail->hasChanged = after;
    root->SetLocalPosition({4, 0, 0});
    EXPECT_TRUE(after);
    EXPECT_TRUE(tail->hasChanged);
}

// A part under an empty bay under a body, the body under a root: the part's pose in the body comes from the local
// values between them alone. Worked by hand: the part's (1, 0, 0) is (2, 0, 0) in the bay (scale 2), (0, 0, -2)
// yawed 90 degrees, (0, 1, -2) at the bay's place, (0, 2, -2) with the body's height scale 2.
struct ChainCase {
    const char* name;
    Vector3 rootAt;  // the root far out or at the origin must not change the answer
    bool lowerBayPosition;
};

class PoseInAnAncestor : public EngineTest, public ::testing::WithParamInterface<ChainCase> {
protected:
    // The root's pose and the body's own place and rotation are deliberately awkward: they must
    // drop out of the answer, while the body's scale stays in it.
    void SetUp() override {
        root = Make("Root")->transform();
        root->SetLocalPosition(GetParam().rootAt);
        root->SetLocalRotation(Quaternion::Euler(10, 30, 5));
        body = Make("Body", root->gameObject())->transform();
        body->SetLocalPosition({7, -3, 11});
        body->SetLocalRotation(Quaternion::Euler(0, -60, 20));
        body->SetLocalScale({1, 2, 1});
        bay = Make("Bay", body->gameObject())->transform();
        bay->SetLocalPosition({0, 1, 0});
        bay->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        bay->SetLocalScale({2, 2, 2});
        part = Make("Part", bay->gameObject())->transform();
        part->SetLocalPosition({1, 0, 0});
        part->SetLocalRotation(Quaternion::Euler(30, 0, 0));
    }
    Transform* root = nullptr;
    Transform* body = nullptr;
    Transform* bay = nullptr;
    Transform* part = nullptr;
};

TEST_P(PoseInAnAncestor, ComposesTheLocalValuesBetween) {
    if (GetParam().lowerBayPosition) bay->SetLocalPosition({0, -1, 0});
    // Lowering the bay from 1 to -1 flips the height: (0, -1, -2) at the bay's place, then (0, -2,
    // -2) under the body's height scale of 2.
    const float y = GetParam().lowerBayPosition ? -2.0f : 2.0f;
    Vector3 p;
    Quaternion q;
    ASSERT_TRUE(part->PoseIn(*body, p, q));
    // This tight bound holds far out too. Near 4000 neighbouring floats are about 0.00024 apart,
    // so subtracting two world positions could not be relied on to meet it.
    EXPECT_TRUE(VectorNear(p, Vector3(0, y, -2), 1e-6f)) << p.x << " " << p.y << " " << p.z;
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 90, 0) * Quaternion::Euler(30, 0, 0)));
    // The same place as the world values give, within their rounding.
    const float far = std::max(1.0f, GetParam().rootAt.magnitude());
    // The body's scale is already in p, so just its rotation and position are applied. The
    // tolerance grows with distance: about 0.005 at 5 km, and 0.000011 at the origin.
    EXPECT_TRUE(VectorNear(body->position() + body->rotation() * p, part->position(), 1e-6f * far + 1e-5f));
    EXPECT_TRUE(SameRotation(body->rotation() * q, part->rotation()));

    // A transform in itself has no links to compose, so the result is exactly zero and identity;
    // its own scale and rotation do not enter.
    ASSERT_TRUE(body->PoseIn(*body, p, q));
    EXPECT_EQ(p, Vector3::zero());
    EXPECT_EQ(q, Quaternion::identity());
    // Not an ancestor: nothing to compose.
    EXPECT_FALSE(body->PoseIn(*part, p, q));
    // Climbing from the part ends at the root without meeting this unrelated object, so the call
    // reports false, as it does for a descendant above.
    EXPECT_FALSE(part->PoseIn(*Make("Elsewhere")->transform(), p, q));
}

// The far rows reuse the near row's local values, so any change in the answer would come from the
// root's distance or the lowered bay.
INSTANTIATE_TEST_SUITE_P(Table, PoseInAnAncestor,
                         ::testing::Values(ChainCase{"AtTheOrigin", {0, 0, 0}, false},
                                           ChainCase{"FiveKmOut", {4000, 100, 3000}, false},
                                           ChainCase{"FiveKmOutBayLowered", {4000, 100, 3000}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sortie::engine
