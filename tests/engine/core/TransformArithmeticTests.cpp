#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"
#include "tests/support/TestName.h"

namespace sortie::engine {
namespace {

using test::EngineTest;

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

::testing::AssertionResult SameBits(const Vector3& a, const Vector3& b) {
    if (SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << test::Show(a) << " against " << test::Show(b);
}

::testing::AssertionResult SameBits(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (!SameBits(a.m[i], b.m[i]))
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " against " << b.m[i];
    return ::testing::AssertionSuccess();
}

// The world matrix and position of a transform as the plain matrix operators give them, from its local values.
struct Composed {
    Matrix4x4 matrix;
    Vector3 position;
};

Composed Compose(const Transform* t) {
    const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    if (t->parent() == nullptr) return {local, t->localPosition()};
    const Composed up = Compose(t->parent());
    return {up.matrix * local, up.matrix.MultiplyPoint3x4(t->localPosition())};
}

// A parent's scale and turn, with a mirror, a flattened axis or none left at all among them; and a turn with exact
// zeros in its matrix, where a sum's sign of zero shows.
struct ScaleCase {
    std::string name;
    Vector3 scale;
    Vector3 euler;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class UnderAScaledParent : public EngineTest, public ::testing::WithParamInterface<ScaleCase> {
protected:
    void SetUp() override {
        root = Make("Root")->transform();
        root->SetLocalPosition({-3000.0f, 120.5f, 7000.25f});
        root->SetLocalRotation(Quaternion::Euler(0, 0, 0));
        parent = Make("Parent", root->gameObject())->transform();
        parent->SetLocalPosition({0.0f, -0.0f, 2.5f});
        parent->SetLocalRotation(Quaternion::Euler(GetParam().euler));
        parent->SetLocalScale(GetParam().scale);
        child = Make("Child", parent->gameObject())->transform();
        child->SetLocalPosition({0.0f, 1.25f, -0.0f});
        child->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        leaf = Make("Leaf", child->gameObject())->transform();
        leaf->SetLocalPosition({-0.5f, 0.0f, 4.0f});
        leaf->SetLocalScale({1.0f, -1.0f, 0.5f});
        other = Make("Other")->transform();
        other->SetLocalPosition({10, -20, 30});
        other->SetLocalRotation(Quaternion::Euler(-45, 10, 170));
        other->SetLocalScale({0.25f, 4.0f, 1.0f});
    }

    ::testing::AssertionResult ReadsAsComposed(const Transform* t) const {
        const Composed want = Compose(t);
        if (auto m = SameBits(t->localToWorldMatrix(), want.matrix); !m)
            return m << " in " << t->gameObject()->name << "'s matrix";
        if (auto p = SameBits(t->position(), want.position); !p)
            return p << " in " << t->gameObject()->name << "'s position";
        return ::testing::AssertionSuccess();
    }

    Transform* root = nullptr;
    Transform* parent = nullptr;
    Transform* child = nullptr;
    Transform* leaf = nullptr;
    Transform* other = nullptr;
};

TEST_P(UnderAScaledParent, WorldValuesMatchTheMatrixOperatorsToTheBit) {
    for (Transform* t : {root, parent, child, leaf})
        EXPECT_TRUE(ReadsAsComposed(t));

    // The parent moved: what is below is rebuilt from its new matrix.
    parent->SetLocalPosition({0.125f, 3.0f, -1.0f});
    EXPECT_TRUE(ReadsAsComposed(leaf));
    EXPECT_TRUE(ReadsAsComposed(child));

    // The root turned and moved: read from the bottom while everything above is stale.
    root->SetPositionAndRotation({512.0f, -0.0f, 64.0f}, Quaternion::Euler(10, -170, 33));
    EXPECT_TRUE(ReadsAsComposed(leaf));
    EXPECT_TRUE(ReadsAsComposed(parent));

    // Moved under another parent, keeping its local pose, and then its world pose.
    child->SetParent(other, false);
    EXPECT_TRUE(ReadsAsComposed(leaf));
    child->SetParent(parent, true);
    EXPECT_TRUE(ReadsAsComposed(leaf));
    EXPECT_TRUE(ReadsAsComposed(child));
}

// A point set in the world and stored in the parent's frame: exactly what the parent's inverse matrix maps it to,
// whether that parent was inverted just before, moved since, or another parent came between.
TEST_P(UnderAScaledParent, APositionSetInTheWorldStoresWhatTheInverseGives) {
    const std::vector<Transform*> parents = {parent, other, parent, child, other, child, parent, parent};
    Transform* placed = Make("Placed")->transform();
    for (std::size_t i = 0; i < parents.size(); ++i) {
        Transform* p = parents[i];
        if (placed->parent() != p) placed->SetParent(p, false);
        if (i == 6) parent->SetLocalRotation(parent->localRotation() * Quaternion::Euler(0, 0, 1));
        if (i == 7) root->SetLocalPosition(root->localPosition() + Vector3(0.0f, 0.0f, 1e-3f));
        const Vector3 world(-2999.0f + static_cast<float>(i), 121.0f, 7002.5f - 0.5f * static_cast<float>(i));
        const Vector3 want = p->localToWorldMatrix().inverse().MultiplyPoint3x4(world);
        placed->SetPosition(world);
        EXPECT_TRUE(SameBits(placed->localPosition(), want)) << "step " << i << " under " << p->gameObject()->name;
        EXPECT_TRUE(SameBits(p->InverseTransformPoint(world), want)) << "step " << i;

        const Quaternion turn = Quaternion::Euler(3.0f * static_cast<float>(i), 20, -7);
        const Vector3 again = world + Vector3(0.75f, -0.25f, 0.0f);
        const Vector3 wantAgain = p->localToWorldMatrix().inverse().MultiplyPoint3x4(again);
        const Quaternion wantTurn = Quaternion::Inverse(p->rotation()) * turn;
        placed->SetPositionAndRotation(again, turn);
        EXPECT_TRUE(SameBits(placed->localPosition(), wantAgain)) << "step " << i;
        const Quaternion q = placed->localRotation();
        EXPECT_TRUE(SameBits(q.x, wantTurn.x) && SameBits(q.y, wantTurn.y) && SameBits(q.z, wantTurn.z) &&
                    SameBits(q.w, wantTurn.w))
            << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UnderAScaledParent,
                         ::testing::Values(ScaleCase{"unit", {1, 1, 1}, {0, 0, 0}},
                                           ScaleCase{"uneven", {2.0f, 0.5f, 3.0f}, {30, -60, 15}},
                                           ScaleCase{"mirrored x", {-1.0f, 1.0f, 1.0f}, {0, 90, 0}},
                                           ScaleCase{"mirrored twice", {-2.0f, -0.5f, 1.5f}, {-20, 45, 180}},
                                           ScaleCase{"flat x", {0.0f, 1.0f, 1.0f}, {0, 0, 90}},
                                           ScaleCase{"negative zero x", {-0.0f, 2.0f, 1.0f}, {90, 0, 0}},
                                           ScaleCase{"nothing left", {0.0f, 0.0f, 0.0f}, {12, 34, 56}},
                                           ScaleCase{"tiny", {1e-6f, 1e-6f, 1e-6f}, {0, 180, 0}}),
                         [](const auto& info) { return test::TestName(info.param.name); });

// Long chains, around and past the depth a rebuild walks in one go: an edit at any height reaches every read below
// it, whether the reads start at the bottom, the middle or just under the edit.
struct ChainCase {
    int depth;
    int edited;  // index from the top
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << "depth " << c.depth << ", edit at " << c.edited;
}

class LongChain : public EngineTest, public ::testing::WithParamInterface<ChainCase> {
protected:
    void SetUp() override {
        GameObject* above = nullptr;
        for (int i = 0; i < GetParam().depth; ++i) {
            above = Make("Link" + std::to_string(i), above);
            Transform* t = above->transform();
            const float f = static_cast<float>(i + 1);
            t->SetLocalPosition({0.5f * f, 1.0f - 0.03f * f, 0.25f});
            t->SetLocalRotation(Quaternion::Euler(3.0f + f, -2.0f * f, 0.5f * f));
            t->SetLocalScale({1.0f + 0.002f * f, 1.0f, 0.999f});
            chain.push_back(t);
        }
    }

    ::testing::AssertionResult ReadsAsComposed(const Transform* t) const {
        const Composed want = Compose(t);
        if (auto m = SameBits(t->localToWorldMatrix(), want.matrix); !m) return m << " at " << t->gameObject()->name;
        if (auto p = SameBits(t->position(), want.position); !p) return p << " at " << t->gameObject()->name;
        return ::testing::AssertionSuccess();
    }

    std::vector<Transform*> chain;
};

TEST_P(LongChain, AnEditAtAnyHeightReachesEveryReadBelow) {
    const ChainCase& c = GetParam();
    Transform* leaf = chain.back();
    Transform* edited = chain[c.edited];
    Transform* middle = chain[(c.edited + c.depth) / 2];
    ASSERT_TRUE(ReadsAsComposed(leaf));  // every cache built

    edited->SetLocalPosition(edited->localPosition() + Vector3(0.0f, 2.0f, -1.0f));
    EXPECT_TRUE(ReadsAsComposed(leaf));
    EXPECT_TRUE(ReadsAsComposed(middle));

    // Read from the middle first this time, then the leaf, then what lies just below the edit.
    edited->SetLocalRotation(edited->localRotation() * Quaternion::Euler(0, 0, 20));
    EXPECT_TRUE(ReadsAsComposed(middle));
    EXPECT_TRUE(ReadsAsComposed(leaf));
    if (c.edited + 1 < c.depth) {
        EXPECT_TRUE(ReadsAsComposed(chain[c.edited + 1]));
    }

    // Relinked under a loose transform, and then the chain's root under it as well: a relink at the edit, then above.
    Transform* loose = Make("Loose")->transform();
    loose->SetLocalPosition({-7, 3, 1});
    edited->SetParent(loose, false);
    EXPECT_TRUE(ReadsAsComposed(leaf));
    chain.front()->SetParent(loose, true);
    if (c.edited == 0) {
        EXPECT_TRUE(ReadsAsComposed(leaf));
    } else {
        EXPECT_TRUE(ReadsAsComposed(chain[c.edited - 1]));
        EXPECT_TRUE(ReadsAsComposed(leaf));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LongChain,
                         ::testing::Values(ChainCase{31, 0}, ChainCase{32, 0}, ChainCase{32, 31}, ChainCase{33, 0},
                                           ChainCase{33, 1}, ChainCase{33, 32}, ChainCase{70, 0}, ChainCase{70, 37},
                                           ChainCase{70, 38}, ChainCase{70, 39}, ChainCase{70, 69}));

}  // namespace
}  // namespace sortie::engine
