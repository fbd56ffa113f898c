#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/Mathf.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine {
namespace {

using test::EngineTest;
using test::SameRotation;
using test::VectorNear;
using ::testing::ElementsAre;

constexpr float kTol = 1e-4f;

// A parent at (1, 2, 3), yawed 90 degrees (its forward is world right, its right is world back), scaled 2.
class Hierarchy : public EngineTest {
protected:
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

TEST_P(LocalWorldPoints, RoundTripUnderARotatedScaledParent) {
    const PointCase& c = GetParam();
    child->SetLocalPosition(c.local);
    EXPECT_TRUE(VectorNear(child->position(), c.world, kTol));
    EXPECT_TRUE(VectorNear(parent->TransformPoint(c.local), c.world, kTol));
    EXPECT_TRUE(VectorNear(parent->InverseTransformPoint(c.world), c.local, kTol));

    child->SetLocalPosition({9, 9, 9});
    child->SetPosition(c.world);
    EXPECT_TRUE(VectorNear(child->localPosition(), c.local, kTol));
}

INSTANTIATE_TEST_SUITE_P(Table, LocalWorldPoints,
                         ::testing::Values(PointCase{{0, 0, 0}, {1, 2, 3}}, PointCase{{1, 0, 0}, {1, 2, 1}},
                                           PointCase{{0, 0, 1}, {3, 2, 3}}, PointCase{{0, 1, 0}, {1, 4, 3}},
                                           PointCase{{-1, 0.5f, 2}, {5, 3, 5}}));

TEST_F(Hierarchy, RotationsComposeWithTheParent) {
    child->SetLocalRotation(Quaternion::Euler(30, 0, 0));
    EXPECT_TRUE(SameRotation(child->rotation(), Quaternion::Euler(30, 90, 0)));
    EXPECT_TRUE(VectorNear(child->forward(), Vector3(0.8660254f, -0.5f, 0), kTol));

    child->SetRotation(Quaternion::Euler(0, 135, 0));
    EXPECT_TRUE(SameRotation(child->localRotation(), Quaternion::Euler(0, 45, 0)));

    // A grandchild follows both.
    Transform* grandchild = Make("Grandchild", child->gameObject())->transform();
    grandchild->SetLocalPosition({0, 0, 1});
    child->SetLocalPosition({0, 0, 0});
    // Child faces world yaw 135; its forward scaled by 2 is (sqrt 2, 0, -sqrt 2).
    EXPECT_TRUE(VectorNear(grandchild->position(), Vector3(1 + 1.4142136f, 2, 3 - 1.4142136f), kTol));
    EXPECT_TRUE(VectorNear(grandchild->lossyScale(), Vector3(2, 2, 2), kTol));

    // Moving the parent moves the cached descendants.
    parent->SetLocalPosition({0, 0, 0});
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
    EXPECT_TRUE(VectorNear(keepWorld->localPosition(), Vector3(1.5f, -1, 2), kTol));
    EXPECT_TRUE(SameRotation(keepWorld->localRotation(), Quaternion::Euler(0, 270, 0)));
    EXPECT_TRUE(VectorNear(keepWorld->localScale(), Vector3(0.5f, 0.5f, 0.5f), kTol));

    Transform* keepLocal = Make("KeepLocal")->transform();
    keepLocal->SetLocalPosition({5, 0, 0});
    keepLocal->SetParent(parent, false);
    EXPECT_TRUE(VectorNear(keepLocal->localPosition(), Vector3(5, 0, 0), kTol));
    EXPECT_TRUE(VectorNear(keepLocal->position(), Vector3(1, 2, -7), kTol));
    EXPECT_TRUE(SameRotation(keepLocal->rotation(), Quaternion::Euler(0, 90, 0)));

    // Back to the root with the world pose kept.
    keepLocal->SetParent(nullptr, true);
    EXPECT_EQ(keepLocal->parent(), nullptr);
    EXPECT_TRUE(VectorNear(keepLocal->localPosition(), Vector3(1, 2, -7), kTol));
    EXPECT_TRUE(VectorNear(keepLocal->localScale(), Vector3(2, 2, 2), kTol));
    EXPECT_THAT(parent->children(), ElementsAre(child, keepWorld));
}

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
    t->SetLocalEulerAngles({-1e-6f, 0, -1e-7f});
    const Vector3 e = t->localEulerAngles();
    for (float a : {e.x, e.y, e.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
        EXPECT_LT(Mathf::Abs(Mathf::DeltaAngle(a, 0.0f)), 1e-4f);
    }
}

TEST_F(Hierarchy, EulerReadbackLiesIn0To360) {
    child->SetLocalRotation(Quaternion::Euler(-20, -100, -5));
    child->Rotate({-3, -7, 0});
    for (const Vector3& e : {child->localEulerAngles(), child->eulerAngles()}) {
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(child->localEulerAngles()), child->localRotation()));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(child->eulerAngles()), child->rotation()));
}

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
    EXPECT_EQ(GameObject::Find("Root/Wing/Flap"), flap->gameObject());
    EXPECT_EQ(GameObject::Find("Wing/Flap"), flap->gameObject());
    EXPECT_EQ(GameObject::Find("Flap"), flap->gameObject());

    wing->gameObject()->SetActive(false);
    EXPECT_EQ(GameObject::Find("Flap"), nullptr);
    EXPECT_EQ(GameObject::Find("Root/Wing/Flap"), nullptr);
    EXPECT_EQ(root->Find("Wing/Flap"), flap);  // the transform path does not care
}

class ChildIndex : public Tree, public ::testing::WithParamInterface<int> {};

TEST_P(ChildIndex, OutOfRangeReturnsNullWithALogLine) {
    EXPECT_EQ(root->GetChild(GetParam()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(root->GetChild(1), tail);
}

INSTANTIATE_TEST_SUITE_P(Table, ChildIndex, ::testing::Values(-1, 2, 1000));

TEST_F(Tree, ParentingUnderItsOwnDescendantIsRefused) {
    for (Transform* target : {flap, wing, root}) {
        log.Clear();
        root->SetParent(target);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << target->gameObject()->name << "\n" << log.Dump();
    }
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(flap->parent(), wing);
    EXPECT_EQ(wing->parent(), root);
    EXPECT_EQ(flap->root(), root);
}

TEST_F(Tree, SiblingOrderIsKeptAndCanBeChanged) {
    Transform* gear = Make("Gear", root->gameObject())->transform();
    EXPECT_THAT(root->children(), ElementsAre(wing, tail, gear));
    gear->SetSiblingIndex(0);
    EXPECT_THAT(root->children(), ElementsAre(gear, wing, tail));
    EXPECT_EQ(wing->GetSiblingIndex(), 1);
    wing->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), wing);
}

TEST_F(Tree, ReparentingUnderAnInactiveParentDeactivates) {
    test::Probe* p = MakeProbe("Pod");
    tail->gameObject()->SetActive(false);
    journal.Clear();
    p->transform()->SetParent(tail);
    EXPECT_FALSE(p->gameObject()->activeInHierarchy());
    p->transform()->SetParent(wing);
    EXPECT_TRUE(p->gameObject()->activeInHierarchy());
    EXPECT_THAT(journal.Texts(), ElementsAre("Pod.OnDisable", "Pod.OnEnable"));
}

// Caches of poses watch these counters: a missed change leaves the simulation with a stale pose.
struct Nodes {
    Transform *root, *wing, *flap, *tail;
};

struct ChangeCase {
    const char* name;
    std::function<void(const Nodes&)> change;
    bool flapPoseMoves;  // the flap's world pose may have changed
    bool parentChange;   // a parent changed somewhere
    bool scaleChange;    // a scale (or a parent) changed somewhere
};

class ChangeCounters : public Tree, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeCounters, MoveWithWhatCanChangeAPose) {
    const ChangeCase& c = GetParam();
    // Read the flap after moving its root twice unread: the second move finds it dirty already.
    root->SetLocalPosition({1, 0, 0});
    root->SetLocalPosition({2, 0, 0});
    (void)flap->position();
    const std::uint64_t pose = flap->poseVersion();
    const std::uint64_t parents = Transform::lastParentChange(), scales = Transform::lastScaleChange();
    const std::uint64_t latest = Transform::latestStamp();
    c.change({root, wing, flap, tail});
    EXPECT_EQ(flap->poseVersion() != pose, c.flapPoseMoves);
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
        ChangeCase{"nothing", [](const Nodes&) {}, false, false, false},
        ChangeCase{"read only", [](const Nodes& t) { (void)t.flap->rotation(); }, false, false, false},
        ChangeCase{"root moved",
                   [](const Nodes& t) {
                       t.root->SetPosition({0, 5, 0});
                   },
                   true, false, false},
        ChangeCase{"root moved twice",
                   [](const Nodes& t) {
                       t.root->SetPosition({0, 5, 0});
                       t.root->SetRotation(Quaternion::Euler(0, 30, 0));
                   },
                   true, false, false},
        ChangeCase{"wing turned",
                   [](const Nodes& t) {
                       t.wing->SetLocalEulerAngles({0, 0, 10});
                   },
                   true, false, false},
        ChangeCase{"flap moved",
                   [](const Nodes& t) {
                       t.flap->SetLocalPosition({0, 1, 0});
                   },
                   true, false, false},
        ChangeCase{"flap turned in the world", [](const Nodes& t) { t.flap->SetRotation(Quaternion::Euler(5, 0, 0)); },
                   true, false, false},
        ChangeCase{"wing scaled",
                   [](const Nodes& t) {
                       t.wing->SetLocalScale({2, 1, 1});
                   },
                   true, false, true},
        ChangeCase{"flap moved to the tail", [](const Nodes& t) { t.flap->SetParent(t.tail); }, true, true, true},
        ChangeCase{"flap moved to the tail keeping its local pose",
                   [](const Nodes& t) { t.flap->SetParent(t.tail, false); }, true, true, true},
        ChangeCase{"tail moved",
                   [](const Nodes& t) {
                       t.tail->SetPosition({0, 0, -9});
                   },
                   false, false, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace sortie::engine
