/*
 * Each case builds the same small world twice, applies one edit to a terrain or mesh collider, and
 * requires both runs to produce identical lists of strings. The runs differ only in
 * Collider::skipRedescribing, a static flag that Fly sets before building its Scene and puts back
 * afterwards. A list holds raycast results right after the edit, the body states of 40 steps, and
 * the raycasts again. Cases flagged as seen must also differ from a run with no edit, so an edit
 * that both settings miss cannot pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TestName.h"

namespace sortie::engine::test {
namespace {

constexpr float kDt = 0.02f;

// A terrain 40 m square with its corner at (-40, 0, -20), a static triangle mesh grid beside it (0..40 along x), a
// ball over each, and a body with a convex mesh (a tetrahedron) falling onto the terrain. Meshes and terrains are
// edited in place between steps, some with MarkChanged and some without.
struct Scene {
    World world;
    // These three point at components of objects made in world, so they are good only as long as
    // the Scene is.
    TerrainCollider* terrain = nullptr;
    MeshCollider* grid = nullptr;
    MeshCollider* hull = nullptr;

    PhysicsWorld& physics() { return PhysicsWorld::Of(world); }

    Scene() {
        GameObject* field = world.CreateGameObject("Field");
        field->transform()->SetPosition({-40, 0, -20});
        terrain = field->AddComponent<TerrainCollider>();
        terrain->size = {40, 10, 40};
        // The samples lie between 0.1 and 0.5, since the sine and cosine product stays within -1
        // to 1.
        terrain->Generate(17, [](float u, float v) { return 0.3f + 0.2f * std::sin(u * 5.0f) * std::cos(v * 4.0f); });
        GameObject* floor = world.CreateGameObject("Grid");
        floor->transform()->SetPosition({0, 0, -20});
        grid = floor->AddComponent<MeshCollider>();
        FillGridMesh(*grid, 9, 5.0f, 4.0f, [](float u, float v) { return 0.5f + 0.4f * std::sin(u * 3.0f + v); });
        Ball("Left ball", {-20, 12, 0});
        Ball("Right ball", {20, 12, 0});
        GameObject* rock = world.CreateGameObject("Rock");
        rock->transform()->SetPosition({-13.5f, 5.5f, 3});
        hull = rock->AddComponent<MeshCollider>();
        hull->convex = true;
        hull->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        hull->triangles = {0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3};
        rock->AddComponent<Rigidbody>()->mass = 3.0f;
        // Stepping before the edit lets the simulation take in the colliders first, so each edit
        // meets existing shapes and not their first build.
        for (int i = 0; i < 3; ++i)
            world.Step(kDt);
    }

    void Ball(const char* name, const Vector3& at) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->radius = 0.5f;
        go->AddComponent<Rigidbody>();
    }

    // What rays straight down over the terrain and the grid meet, to the bit.
    std::vector<std::string> Look() {
        std::vector<std::string> seen;
        // Thirteen columns by six rows make 78 rays. Columns -39 to -6.5 fall on the terrain's
        // side, 6.5 to 39 on the grid's, and x = 0 on the seam. Multiples of 0.5 are exact in a
        // float, so the spots are the same in every run.
        for (float x = -39.0f; x < 40.0f; x += 6.5f)
            for (float z = -19.0f; z < 20.0f; z += 7.5f) {
                RaycastHit hit;
                char line[160];
                // %a writes the height exactly, so equal strings mean equal floats. With %g, 3.2f
                // and the next float above it would both read 3.2 and a small difference would be
                // lost.
                if (physics().Raycast({x, 30, z}, Vector3::down(), hit, 60.0f))
                    std::snprintf(line, sizeof line, "%g,%g: %s %a", x, z, hit.collider->gameObject()->name.c_str(),
                                  hit.point.y);
                else
                    std::snprintf(line, sizeof line, "%g,%g: nothing", x, z);
                seen.push_back(line);
            }
        return seen;
    }
};

// The looks after the edit and the bodies' states after each of the steps that follow.
std::vector<std::string> Fly(const std::function<void(Scene&)>& edit, bool skip) {
    const bool was = Collider::skipRedescribing;
    // Set before the Scene exists because its constructor already steps the world, and the setting
    // has to cover those steps too.
    Collider::skipRedescribing = skip;
    Scene s;
    edit(s);
    std::vector<std::string> flown = s.Look();
    for (int i = 0; i < 40; ++i) {
        s.world.Step(kDt);
        for (const std::string& state : BodyStates(s.world))
            flown.push_back(state);
    }
    // Kept in a variable because insert needs both iterators from one vector, and two calls to
    // Look would return two.
    const std::vector<std::string> after = s.Look();
    flown.insert(flown.end(), after.begin(), after.end());
    // The flag is shared by the whole process, so a changed value would carry over into later
    // tests.
    Collider::skipRedescribing = was;
    return flown;
}

struct EditCase {
    // Also the source of the gtest case name through TestName, so names must stay distinct after
    // that conversion.
    const char* name;
    std::function<void(Scene&)> edit;
    // False only waives the comparison with an unedited run; it doesn't assert that the two are
    // equal.
    bool seen;  // the edit changes what the simulation holds
};

class InPlaceShapes : public ::testing::TestWithParam<EditCase> {};

// Comparing only what of a description can change rebuilds the same shapes at the same syncs as describing anew.
TEST_P(InPlaceShapes, RebuildWhatADescriptionAnewRebuilds) {
    const EditCase& c = GetParam();
    const std::vector<std::string> skipped = Fly(c.edit, true);
    // The lists are compared in order, so a shape rebuilt a step late shows up even if the final
    // states agree.
    EXPECT_EQ(skipped, Fly(c.edit, false));
    if (c.seen) {
        EXPECT_NE(skipped, Fly([](Scene&) {}, true)) << "the edit should change the shapes";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, InPlaceShapes,
    ::testing::Values(EditCase{"nothing", [](Scene&) {}, false},
                      EditCase{"terrain heights raised, marked",
                               [](Scene& s) {
                                   for (float& h : s.terrain->heights)
                                       h += 0.1f;
                                   s.terrain->MarkChanged();
                               },
                               true},
                      EditCase{"terrain heights raised, unmarked",
                               [](Scene& s) {
                                   // The same change as in the marked case, but the number of
                                   // samples, the resolution and the size all stay as they were,
                                   // so nothing except the values tells of it.
                                   for (float& h : s.terrain->heights)
                                       h += 0.1f;
                               },
                               false},
                      EditCase{"terrain stretched", [](Scene& s) { s.terrain->size.x = 30.0f; }, true},
                      EditCase{"terrain raised", [](Scene& s) { s.terrain->size.y = 14.0f; }, true},
                      EditCase{"terrain read with fewer samples", [](Scene& s) { s.terrain->resolution = 9; }, true},
                      EditCase{"terrain samples cut, unmarked",
                               [](Scene& s) {
                                   s.terrain->resolution = 9;
                                   // 81 is 9 x 9, matching the new resolution. resize keeps the
                                   // first 81 values as they stand and does not resample the
                                   // field.
                                   s.terrain->heights.resize(81);
                               },
                               true},
                      EditCase{"grid vertex lifted, marked",
                               [](Scene& s) {
                                   // Every vertex rises by 0.5 while the vertex and triangle
                                   // counts stay the same.
                                   for (Vector3& v : s.grid->vertices)
                                       v.y += 0.5f;
                                   s.grid->MarkChanged();
                               },
                               true},
                      EditCase{"grid triangles dropped, unmarked",
                               [](Scene& s) { s.grid->triangles.resize(s.grid->triangles.size() / 2); }, true},
                      EditCase{"grid vertex added, unmarked",
                               [](Scene& s) {
                                   // The index is read before the push, when size() is the place
                                   // the new vertex will take: with 81 vertices it is 81. After
                                   // the push it would point one past the end.
                                   s.grid->triangles[0] = static_cast<int>(s.grid->vertices.size());
                                   s.grid->vertices.push_back({20, 9, 0});
                               },
                               true},
                      EditCase{"grid made convex", [](Scene& s) { s.grid->convex = true; }, true},
                      EditCase{"rock grown, marked",
                               [](Scene& s) {
                                   // Scaling is about the rock's local origin, so the corner there
                                   // stays put and the volume grows eightfold, from 1/6 to 4/3
                                   // cubic metres.
                                   for (Vector3& v : s.hull->vertices)
                                       v = v * 2.0f;
                                   s.hull->MarkChanged();
                               },
                               true},
                      EditCase{"rock made a triangle mesh", [](Scene& s) { s.hull->convex = false; }, false}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace sortie::engine::test
