/*
 * Drives whole frames through the render pass and checks which cameras and renderers it picks up,
 * and in what order. MakeCamera and MakeBox fill the fixture's world, Step runs a frame, and the
 * outcome is read from the journal and from isVisible(). One test edits the scene between frames
 * to catch stale lists; the other compares the camera list with a stable sort by depth.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine::test {
namespace {

// Notes visibility changes and the pre-cull message into the journal.
class PassWatcher : public Component {
public:
    void OnBecameVisible() override { Journal::Note(this, "OnBecameVisible"); }
    void OnBecameInvisible() override { Journal::Note(this, "OnBecameInvisible"); }
    void OnPreCull() { Journal::Note(this, "OnPreCull"); }
};
// OnPreCull is no override, so it is registered under its name; the two visibility methods are
// virtual and need no entry.
SORTIE_REGISTER(PassWatcher) {
    c.Method("OnPreCull", &PassWatcher::OnPreCull);
}

class RenderPassTest : public EngineTest {
protected:
    RenderPassTest() { RenderSystem::Of(world).screen = {1000, 500}; }
    Camera* MakeCamera(const char* name) {
        GameObject* go = Make(name);
        go->tag = "MainCamera";
        return go->AddComponent<Camera>();
    }
    Renderer* MakeBox(const char* name, const Vector3& at) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(at);
        go->AddComponent<PassWatcher>();
        return go->AddComponent<MeshRenderer>();
    }
};

// The pass keeps its lists between frames: each frame's cameras and renderers are the ones of that frame.
TEST_F(RenderPassTest, EachFrameRendersTheCamerasAndRenderersOfThatFrame) {
    Camera* a = MakeCamera("A");
    a->gameObject()->AddComponent<PassWatcher>();
    Camera* b = MakeCamera("B");
    b->depth = 1.0f;
    b->gameObject()->AddComponent<PassWatcher>();
    Renderer* box = MakeBox("Box", {0.0f, 0.0f, 50.0f});
    Renderer* added = nullptr;
    struct Frame {
        const char* name;
        std::function<void()> edit;
        std::vector<std::string> cameras;  // whose OnPreCull ran, in order
        bool boxVisible;
    };
    // Each edit works on the scene the earlier rows left behind, so the order of the rows matters.
    // From the second row on A has depth 2, which is why the fifth gives C (-1), B (1), A (2).
    const std::vector<Frame> frames = {
        {"both", [] {}, {"A", "B"}, true},
        {"order swapped", [&] { a->depth = 2.0f; }, {"B", "A"}, true},
        {"one disabled", [&] { b->SetEnabled(false); }, {"A"}, true},
        {"its object inactive", [&] { a->gameObject()->SetActive(false); }, {}, false},
        {"back, another added",
         [&] {
             a->gameObject()->SetActive(true);
             b->SetEnabled(true);
             Camera* c = MakeCamera("C");
             c->depth = -1.0f;
             c->gameObject()->AddComponent<PassWatcher>();
         },
         {"C", "B", "A"},
         true},
        {"a renderer added, the box moved behind",
         [&] {
             added = MakeBox("Added", {0.0f, 0.0f, 40.0f});
             box->transform()->SetPosition({0.0f, 0.0f, -50.0f});
         },
         {"C", "B", "A"},
         false},
        {"the added one destroyed", [&] { world.DestroyImmediate(added->gameObject()); }, {"C", "B", "A"}, false},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        f.edit();
        // Cleared after the edit, so that messages raised by the edit itself are not taken for the
        // frame's.
        journal.Clear();
        Step();
        std::vector<std::string> culled;
        // Keeps the pre-cull texts and cuts the ten characters of the suffix: "A.OnPreCull"
        // becomes "A".
        for (const std::string& t : journal.Texts())
            if (t.size() > 10 && t.compare(t.size() - 10, 10, ".OnPreCull") == 0)
                culled.push_back(t.substr(0, t.size() - 10));
        EXPECT_EQ(culled, f.cameras);
        // With no camera left to render, as in the fourth row, the box must stop being visible
        // too.
        EXPECT_EQ(box->isVisible(), f.boxVisible);
    }
}

// Cameras render by depth; of equal depths, in the order they were added, however the depths interleave.
TEST_F(RenderPassTest, CamerasGoByDepthAndThenByTheOrderTheyCameIn) {
    const std::vector<std::vector<float>> tables = {
        {0.0f},
        {1.0f, 0.0f},
        {0.0f, 0.0f, 0.0f},
        {3.0f, -1.0f, 3.0f, 2.0f, -1.0f, 0.0f, 3.0f},
        {5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 0.0f, -1.0f, -2.0f, -3.0f},
        {-0.0f, 0.0f, 1e-7f, -1e-7f, 0.0f, 2.0f, 2.0f, -0.0f},
    };
    for (std::size_t t = 0; t < tables.size(); ++t) {
        SCOPED_TRACE("table " + std::to_string(t));
        std::vector<Camera*> made;
        for (std::size_t i = 0; i < tables[t].size(); ++i) {
            Camera* c = MakeCamera(("T" + std::to_string(t) + "C" + std::to_string(i)).c_str());
            c->depth = tables[t][i];
            made.push_back(c);
        }
        std::vector<Camera*> want = made;
        // A stable sort on strict less-than keeps equal depths in the order made, and -0.0 equals
        // 0.0. The depths 3, -1, 3, 2, -1, 0, 3 give cameras 1, 4, 5, 3, 0, 2, 6.
        std::stable_sort(want.begin(), want.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        EXPECT_EQ(RenderSystem::Of(world).cameras(), want);
        // Twice: a pass in between must not leave the list reordered for the next one.
        Step();
        EXPECT_EQ(RenderSystem::Of(world).cameras(), want);
        // The next table expects the list to hold its own cameras and no others.
        for (Camera* c : made)
            world.DestroyImmediate(c->gameObject());
    }
}

}  // namespace
}  // namespace sortie::engine::test
