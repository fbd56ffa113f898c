// A transform's world pose worked out from its parent's is the one the transform's own world values hold, to the
// bit: under moved, turned and scaled parents, down chains of several levels, read before and after the
// transform's own values are rebuilt, and for a transform without a parent.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/flightkit/ParentPose.h"
#include "tests/flightkit/FlightBits.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TestName.h"

namespace sortie {
namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using test::Put;

struct Level {
    Vector3 position;
    Vector3 euler;  // degrees
    Vector3 scale;
};

struct Chain {
    const char* name;
    std::vector<Level> levels;  // from the top down
};

const std::vector<Chain>& Chains() {
    static const std::vector<Chain> all = {
        {"unparented", {{{3.25f, -7.5f, 1e4f}, {10, 20, 30}, {1, 1, 1}}}},
        {"a child at the origin of an unturned parent",
         {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}}},
        {"a child of a moved and turned parent",
         {{{1234.5f, 5000.25f, -8000.75f}, {-12.5f, 203.0f, 47.25f}, {1, 1, 1}},
          {{0.3f, -0.45f, 2.2f}, {0, 0, 0}, {1, 1, 1}}}},
        {"a turned child of a scaled parent",
         {{{-50, 20, 7}, {80, -30, 175}, {2, 0.5f, 3}}, {{1.5f, 2.5f, -3.5f}, {33, 44, 55}, {1, 1, 1}}}},
        {"the third level under turned levels",
         {{{100, 2000, -300}, {5, 95, -15}, {1, 1, 1}},
          {{-0.8f, 0.1f, -4.6f}, {0, 180, 0}, {1, 1, 1}},
          {{0, -0.05f, -1.2f}, {3, 0, 0}, {1, 1, 1}}}},
        {"a chain with a mirrored level",
         {{{7, 8, 9}, {-89.9f, 0.1f, 0}, {1, 1, 1}},
          {{1, 2, 3}, {45, 45, 45}, {-1, 1, 1}},
          {{0.25f, 0.5f, 0.75f}, {-60, 10, 270}, {1.5f, 1.5f, 1.5f}}}},
    };
    return all;
}

class ParentPoseTest : public engine::test::EngineTest, public ::testing::WithParamInterface<int> {
protected:
    std::vector<Transform*> Build(const Chain& c) {
        std::vector<Transform*> made;
        engine::GameObject* parent = nullptr;
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            engine::GameObject* o = Make("level " + std::to_string(i), parent);
            const Level& l = c.levels[i];
            o->transform()->SetLocalPosition(l.position);
            o->transform()->SetLocalRotation(Quaternion::Euler(l.euler));
            o->transform()->SetLocalScale(l.scale);
            made.push_back(o->transform());
            parent = o;
        }
        return made;
    }

    // The worked-out pose of every level, then the levels' own: read in that order, the worked-out one is read
    // while the transform's world values are stale.
    static std::vector<std::uint64_t> WorkedOut(const std::vector<Transform*>& chain) {
        std::vector<std::uint64_t> out;
        for (const Transform* t : chain) {
            Put(out, PositionFromParent(*t));
            Put(out, RotationFromParent(*t));
        }
        return out;
    }
    static std::vector<std::uint64_t> Own(const std::vector<Transform*>& chain) {
        std::vector<std::uint64_t> out;
        for (const Transform* t : chain) {
            Put(out, t->position());
            Put(out, t->rotation());
        }
        return out;
    }
};

TEST_P(ParentPoseTest, IsTheTransformsOwnPoseToTheBit) {
    const Chain& c = Chains()[static_cast<std::size_t>(GetParam())];
    const std::vector<Transform*> chain = Build(c);
    // Fresh, then after each of a move, a turn and an origin-sized jump of the top: worked out first (stale), then
    // worked out again once the transforms have rebuilt their own values.
    const Vector3 moves[] = {{0, 0, 0}, {0.01f, -0.02f, 0.03f}, {0, 0, 0}, {-25000.5f, 3.0f, 17000.25f}};
    const Vector3 turns[] = {{0, 0, 0}, {0, 0, 0}, {1.5f, -2.25f, 91.0f}, {-30, 140, 5}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        Transform* top = chain.front();
        top->SetPosition(top->position() + moves[k]);
        top->SetRotation(Quaternion::Euler(turns[k]) * top->rotation());
        const std::vector<std::uint64_t> stale = WorkedOut(chain);
        const std::vector<std::uint64_t> own = Own(chain);
        EXPECT_EQ(stale, own);
        EXPECT_EQ(WorkedOut(chain), own);
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, ParentPoseTest, ::testing::Range(0, static_cast<int>(Chains().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return engine::test::TestName(Chains()[static_cast<std::size_t>(info.param)].name);
                         });

}  // namespace
}  // namespace sortie
