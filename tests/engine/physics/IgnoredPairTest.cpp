#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace sortie::engine::test {
namespace {

// The pairs told to ignore each other are kept hashed by their instance ids. A script of ignores and un-ignores,
// in either order of the two colliders, given twice and given for pairs never ignored, is followed step by step
// against an ordered set of id pairs (the way they were kept before): after each, every pair of the colliders
// answers GetIgnoreCollision as the set holds it, both ways round.
class IgnoredPairTest : public PhysicsTest {};

TEST_F(IgnoredPairTest, EveryPairAnswersAsAnOrderedSetOfIdPairsAfterEachChange) {
    std::vector<Collider*> colliders;
    for (int i = 0; i < 14; ++i) {
        GameObject* go = BoxAt("Box" + std::to_string(i), {3.0f * static_cast<float>(i), 0, 0}, {1, 1, 1}, i % 3 == 0);
        colliders.push_back(go->GetComponent<Collider>());
    }
    struct Change {
        int a, b;
        bool ignore;
    };
    std::vector<Change> script = {{0, 1, true},  {1, 0, true},  {2, 3, true},   {3, 2, false},  {4, 5, false},
                                  {0, 13, true}, {13, 0, true}, {1, 4, true},   {2, 3, true},   {0, 1, false},
                                  {5, 5, true},  {6, 12, true}, {12, 6, false}, {7, 8, true},   {8, 9, true},
                                  {9, 7, true},  {1, 4, false}, {10, 11, true}, {11, 10, true}, {5, 5, false}};
    // And every pair of the first eight ignored, then every other one let go again.
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b)
            script.push_back({b, a, true});
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; b += 2)
            script.push_back({a, b, false});
    std::set<std::pair<int, int>> model;
    for (std::size_t step = 0; step < script.size(); ++step) {
        const Change& c = script[step];
        Collider* a = colliders[static_cast<std::size_t>(c.a)];
        Collider* b = colliders[static_cast<std::size_t>(c.b)];
        physics().IgnoreCollision(a, b, c.ignore);
        const std::pair<int, int> key{std::min(a->GetInstanceID(), b->GetInstanceID()),
                                      std::max(a->GetInstanceID(), b->GetInstanceID())};
        if (c.ignore)
            model.insert(key);
        else
            model.erase(key);
        for (Collider* x : colliders)
            for (Collider* y : colliders) {
                const bool held = model.count({std::min(x->GetInstanceID(), y->GetInstanceID()),
                                               std::max(x->GetInstanceID(), y->GetInstanceID())}) != 0;
                ASSERT_EQ(physics().GetIgnoreCollision(x, y), held)
                    << "after change " << step << ": " << x->gameObject()->name << ", " << y->gameObject()->name;
            }
    }
}

// The contact filter reads the same pairs: balls dropped on a floor of tiles, some ignoring their tile, and one of
// those let go again before it lands, fall through the tiles they still ignore and rest on the others.
TEST_F(IgnoredPairTest, BallsFallThroughTheTilesTheyStillIgnore) {
    struct Drop {
        bool ignored;
        bool letGo;  // before it lands
    };
    const std::vector<Drop> drops = {{false, false}, {true, false}, {true, true}, {false, false}, {true, false}};
    std::vector<Collider*> tiles, balls;
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const float x = 4.0f * static_cast<float>(i);
        tiles.push_back(BoxAt("Tile" + std::to_string(i), {x, -0.5f, 0}, {3, 1, 3}, false)->GetComponent<Collider>());
        balls.push_back(SphereAt("Ball" + std::to_string(i), {x, 2, 0}, 0.5f, true)->GetComponent<Collider>());
        if (drops[i].ignored) physics().IgnoreCollision(tiles[i], balls[i], true);
    }
    Steps(10);
    for (std::size_t i = 0; i < drops.size(); ++i)
        if (drops[i].letGo) physics().IgnoreCollision(balls[i], tiles[i], false);
    Steps(60);
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const float y = balls[i]->transform()->position().y;
        if (drops[i].ignored && !drops[i].letGo)
            EXPECT_LT(y, -1.0f) << i;
        else
            EXPECT_NEAR(y, 0.5f, 0.05f) << i;
    }
}

}  // namespace
}  // namespace sortie::engine::test
