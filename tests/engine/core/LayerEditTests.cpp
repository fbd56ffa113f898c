/*
 * Checks the process-wide count of layer changes against a table of edits made in two worlds. Each
 * step runs on the state left by the one before, and the count must rise by exactly one or stay as
 * it was.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerEdits.h"
#include "engine/core/World.h"

namespace sortie::engine::test {
namespace {

// The count moves on with each move of an object to another layer, in any world, and with nothing else.
TEST(LayerEdits, CountEachMoveToAnotherLayer) {
    World world;
    World other;
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = other.CreateGameObject("B");
    // Puts the object on 3 before counting starts, so that the first step is a real move.
    a->SetLayer(3);
    struct Step {
        const char* what;
        std::function<void()> edit;
        bool counted;
    };
    const Step steps[] = {
        {"moved to another layer", [&] { a->SetLayer(4); }, true},
        {"set to the layer it is on", [&] { a->SetLayer(4); }, false},
        {"an object of another world moved", [&] { b->SetLayer(31); }, true},
        {"moved back to the default layer", [&] { a->SetLayer(0); }, true},
        {"refused: past the last layer", [&] { a->SetLayer(32); }, false},
        {"refused: negative", [&] { b->SetLayer(-1); }, false},
        {"renamed and tagged",
         [&] {
             a->name = "A2";
             a->tag = "Player";
         },
         false},
        {"a new object made on the default layer", [&] { world.CreateGameObject("C"); }, false},
    };
    for (const Step& s : steps) {
        // Read anew for each step, as the count is shared by all worlds and never starts from a
        // known value here.
        const std::uint64_t before = LayerEdits();
        s.edit();
        EXPECT_EQ(LayerEdits(), before + (s.counted ? 1 : 0)) << s.what;
    }
    // The refused layers 32 and -1 left both objects where their last valid move had put them.
    EXPECT_EQ(a->layer(), 0);
    EXPECT_EQ(b->layer(), 31);
}

}  // namespace
}  // namespace sortie::engine::test
