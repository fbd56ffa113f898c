/*
 * Checks which transforms a world lists as edited, and how it counts scale and parent changes. Two
 * transforms are marked for sync and a third is left unmarked; one table of edits then runs in
 * order against the same world, and the list is compared after each row. The counters are tested
 * last, from the state the table leaves behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sortie::engine::test {
namespace {

// A marked transform is listed at its first edit until the list is taken, and leaves the list when it is freed.
TEST(TransformEdits, ListedOnceUntilTakenAndLeaveWhenDestroyed) {
    World world;
    GameObject* parent = world.CreateGameObject("Parent");
    GameObject* child = world.CreateGameObject("Child");
    child->transform()->SetParent(parent->transform());
    GameObject* plain = world.CreateGameObject("Plain");
    // A reference to the world's own list, so clearing it here is what takes the list.
    std::vector<Transform*>& listed = world.transformEdits().listed;
    child->transform()->MarkForSync();
    parent->transform()->MarkForSync();
    listed.clear();

    // Rows build on one another, so expected names accumulate: "its parent scaled" still shows
    // Child from the move two rows earlier. Reordering rows changes the answers.
    struct Step {
        const char* what;
        std::function<void()> edit;
        std::vector<const char*> listed;  // by object name, in order
    };
    const Step steps[] = {
        {"an unmarked transform moved", [&] { plain->transform()->SetPosition({1, 0, 0}); }, {}},
        {"a marked one moved", [&] { child->transform()->SetLocalPosition({0, 1, 0}); }, {"Child"}},
        {"moved again", [&] { child->transform()->SetLocalRotation(Quaternion::Euler(0, 30, 0)); }, {"Child"}},
        {"its parent scaled", [&] { parent->transform()->SetLocalScale({2, 2, 2}); }, {"Child", "Parent"}},
        {"the list taken, then the child moved",
         [&] {
             // Clearing the vector does not touch the transforms it pointed to, so they are told
             // first, while the pointers are still there to walk.
             for (Transform* t : listed)
                 t->Unlist();
             listed.clear();
             child->transform()->SetLocalPosition({0, 2, 0});
         },
         {"Child"}},
        {"a move noted without an edit", [&] { parent->transform()->NoteEdit(); }, {"Child", "Parent"}},
        {"the child destroyed", [&] { world.DestroyImmediate(child); }, {"Child", "Parent"}},
        {"and freed after the frame", [&] { world.Step(0.02f); }, {"Parent"}},
    };
    for (const Step& s : steps) {
        s.edit();
        std::vector<std::string> names;
        for (const Transform* t : listed)
            names.push_back(t->gameObject()->name);
        EXPECT_EQ(names, std::vector<std::string>(s.listed.begin(), s.listed.end())) << s.what;
    }
    // Read after the table, so its own scaling of the parent stays out of the checks below.
    const std::uint64_t scales = world.transformEdits().scales, parents = world.transformEdits().parents;
    plain->transform()->SetLocalScale({3, 3, 3});
    plain->transform()->SetParent(parent->transform());
    EXPECT_EQ(world.transformEdits().scales, scales) << "an unmarked transform's scale";
    EXPECT_EQ(world.transformEdits().parents, parents) << "an unmarked transform's parent";
    parent->transform()->SetLocalScale({1, 1, 1});
    EXPECT_EQ(world.transformEdits().scales, scales + 1);
    GameObject* other = world.CreateGameObject("Other");
    parent->transform()->SetParent(other->transform());
    EXPECT_GT(world.transformEdits().parents, parents);
}

}  // namespace
}  // namespace sortie::engine::test
