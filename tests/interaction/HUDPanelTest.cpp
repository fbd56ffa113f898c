/*
 * Checks which HUD layers are visible before and after the label rules are applied. The rules are
 * static fields of MainGamePlay; InitHUDPanel reads them and switches each kind of layer as a
 * group, hiding both reticles as well. Because the fields outlive a test, the session is reset
 * before and after each one.
 */
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "game/interaction/HUDPanel_controller.h"
#include "game/session/MainGamePlay.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;

// The overlay with two layers of each kind and both reticles, built as content carries it.
class HUDPanelTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        MainGamePlay::ResetSession();
        GameObject* canvas = Make("HUDCanvas", nullptr, false);
        hud = canvas->AddComponent<HUDPanel_controller>();
        for (auto* layers : {&hud->friendly_label_HUDs, &hud->enemy_label_HUDs, &hud->blackDot_label_HUDs})
            for (int i = 0; i < 2; ++i)
                layers->emplace_back(Make("Layer", canvas));
        hud->white_Rectile = Make("White", canvas)->AddComponent<engine::Image>();
        hud->red_Rectile = Make("Red", canvas)->AddComponent<engine::Image>();
        canvas->SetActive(true);
    }
    void TearDown() override { MainGamePlay::ResetSession(); }
    // Reports whether a group is visible and fails the test if its layers disagree. An empty list
    // would count as shown, because `all` starts out true.
    static bool Shown(const std::vector<engine::Ref<GameObject>>& layers) {
        bool all = true, none = true;
        for (const auto& l : layers) {
            all = all && l->activeSelf();
            none = none && !l->activeSelf();
        }
        EXPECT_TRUE(all || none) << "the layers of one kind go together";
        return all;
    }
    HUDPanel_controller* hud = nullptr;
};

TEST_F(HUDPanelTest, EveryLayerIsHiddenUntilTheRulesAreKnown) {
    EXPECT_FALSE(Shown(hud->friendly_label_HUDs));
    EXPECT_FALSE(Shown(hud->enemy_label_HUDs));
    EXPECT_FALSE(Shown(hud->blackDot_label_HUDs));
    // The reticle is still visible here; it is InitHUDPanel that hides it.
    EXPECT_TRUE(hud->white_Rectile->gameObject()->activeSelf());
}

TEST_F(HUDPanelTest, TheRulesSwitchTheLayersOnAndTheReticlesHide) {
    struct Case {
        int friendly, enemy, blackDot;
    };
    for (const Case& c : {Case{1, 1, 0}, Case{0, 1, 1}, Case{1, 0, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.friendly) + std::to_string(c.enemy) + std::to_string(c.blackDot));
        // Hides what the previous case switched on, so a visible layer can only come from the
        // InitHUDPanel call below.
        for (auto* layers : {&hud->friendly_label_HUDs, &hud->enemy_label_HUDs, &hud->blackDot_label_HUDs})
            for (auto& l : *layers)
                l->SetActive(false);
        // Each flag governs its own kind: with 0, 1, 1 the enemy and black-dot layers show and the
        // friendly ones stay hidden.
        MainGamePlay::friendly_label = c.friendly;
        MainGamePlay::enemy_label = c.enemy;
        MainGamePlay::blackdot_label = c.blackDot;
        hud->InitHUDPanel();
        EXPECT_EQ(Shown(hud->friendly_label_HUDs), c.friendly == 1);
        EXPECT_EQ(Shown(hud->enemy_label_HUDs), c.enemy == 1);
        EXPECT_EQ(Shown(hud->blackDot_label_HUDs), c.blackDot == 1);
        EXPECT_FALSE(hud->white_Rectile->gameObject()->activeSelf());
        EXPECT_FALSE(hud->red_Rectile->gameObject()->activeSelf());
    }
}

}  // namespace
}  // namespace sortie
