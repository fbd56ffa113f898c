/*
 * Places renderers, a HUD and an outlined label in a small test world and compares what the render
 * and screen helpers return or draw with values worked out by hand. The fixture creates the camera
 * object and one parent for the LOD renderers. The camera reaches the projection helper through a
 * static pointer, which the second test sets and the destructor clears. Drawing is checked from
 * the list of calls that the UI system recorded for the frame.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ImmediateGUI.h"
#include "engine/ui/UISystem.h"
#include "game/foundation/Utilities.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/foundation/Utils.h"
#include "game/interaction/CameraManager.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::test::VectorNear;

// A camera at the origin looking along +z.
class RenderHelpersTest : public engine::test::EngineTest {
protected:
    // Member initialisers run before this body, so cameraObject already exists when it is tagged.
    RenderHelpersTest() {
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<engine::Camera>();
    }
    ~RenderHelpersTest() override { CameraManager::activeCamera = nullptr; }

    engine::Renderer* RendererAt(const char* name, const Vector3& position) {
        GameObject* go = Make(name, lodObject);
        go->transform()->SetPosition(position);
        return go->AddComponent<engine::MeshRenderer>();
    }

    GameObject* cameraObject = Make("Camera");
    engine::Camera* camera = nullptr;
    GameObject* lodObject = Make("Tank");
};

TEST_F(RenderHelpersTest, IsLODVisibleAsksTheLevelsRenderers) {
    engine::Renderer* ahead = RendererAt("Ahead", {0, 0, 10});
    engine::Renderer* behind = RendererAt("Behind", {0, 0, -10});
    engine::Renderer* behindToo = RendererAt("BehindToo", {0, 0, -20});
    // Levels that never switch with distance, so only the camera decides.
    auto* lod = lodObject->AddComponent<engine::LODGroup>();
    // Level 0 lists the unseen renderer first, so a check that stopped at the first entry would
    // wrongly give false.
    lod->lods = {
        {0.0f, {behind, ahead}},      // one renderer seen is enough
        {0.0f, {behind, behindToo}},  // none seen
        {0.0f, {}},                   // no renderers
    };
    lod->ForceLOD(0);
    Step();
    ASSERT_TRUE(ahead->isVisible());
    ASSERT_FALSE(behind->isVisible());

    struct Case {
        int index;
        bool visible;
    };
    // Indices 3 and -1 lie outside the three levels and must give false.
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(UtilityFunctions::IsLODVisible(lod, c.index), c.visible);
    }
    EXPECT_FALSE(UtilityFunctions::IsLODVisible(nullptr, 0));
}

TEST_F(RenderHelpersTest, WorldToHudSeesFromTheActiveCamera) {
    GameObject* aircraft = Make("Jet");
    GameObject* hud = Make("Hud", aircraft);
    hud->transform()->SetLocalPosition({0, 1, 2});
    cameraObject->transform()->SetPosition({0, 1, 0});

    // Without an active camera there is nothing to project from.
    EXPECT_EQ(Utilities::WorldToHud(aircraft->transform(), hud->transform(), {100, 1, 100}, 1, 1), Vector3::zero());

    CameraManager::activeCamera = camera;
    // The eye is level with the HUD and 2 units behind it, and the point lies 45 degrees to the
    // right, so the sight line crosses the HUD plane 2 units off centre; the expected x is that
    // distance with its sign reversed.
    const Vector3 viaManager = Utilities::WorldToHud(aircraft->transform(), hud->transform(), {100, 1, 100}, 1, 1);
    EXPECT_TRUE(VectorNear(viaManager, {-2.0f, -0.1f, 0}, 1e-3f));
}

TEST_F(RenderHelpersTest, DrawOutlineDrawsFourShadowsThenTheText) {
    const engine::Color black{0, 0, 0, 1};
    const engine::Color white{1, 1, 1, 1};
    Utils::outLineFactor = 2.0f;
    Utils::DrawOutline({100, 50, 300, 20}, "MISSILE LAUNCH", black, white);
    // The factor is static, so it is put back before the ASSERT below can leave the test early.
    Utils::outLineFactor = 1.0f;
    const auto& calls = engine::UISystem::Of(world).thisFrame();
    ASSERT_EQ(calls.size(), 5u);
    // With a factor of 2 the shadows sit at x 100 - 2 and 100 + 2, then at y 50 - 2 and 50 + 2;
    // the text comes last so that it lies over them.
    const engine::Rect expected[] = {
        {98, 50, 300, 20}, {102, 50, 300, 20}, {100, 48, 300, 20}, {100, 52, 300, 20}, {100, 50, 300, 20}};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].kind, engine::DrawCall::Kind::Label);
        EXPECT_EQ(calls[i].text, "MISSILE LAUNCH");
        EXPECT_FLOAT_EQ(calls[i].rect.x, expected[i].x);
        EXPECT_FLOAT_EQ(calls[i].rect.y, expected[i].y);
        EXPECT_FLOAT_EQ(calls[i].rect.width, 300.0f);
        EXPECT_EQ(calls[i].color, i < 4 ? black : white);
    }
    EXPECT_EQ(engine::GUI::color, engine::Color::white());  // the tint of later calls is left as it was
}

}  // namespace
}  // namespace sortie
