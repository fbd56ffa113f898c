/*
 * Decides which groups of HUD labels are visible from three settings in MainGamePlay. Awake hides
 * all the groups, and InitHUDPanel then shows those whose setting is 1, so it has to run after
 * Awake.
 */
#include "game/interaction/HUDPanel_controller.h"

#include "engine/core/Register.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

namespace {
// Empty entries in a list are skipped.
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& layers, bool show) {
    for (const auto& layer : layers)
        if (layer) layer->SetActive(show);
}
}  // namespace

void HUDPanel_controller::Awake() {
    ShowAll(friendly_label_HUDs, false);
    ShowAll(enemy_label_HUDs, false);
    ShowAll(blackDot_label_HUDs, false);
}

// The settings are read at the moment of the call, so a later change shows only after another
// call, and a setting that has left 1 does not hide its layer again.
void HUDPanel_controller::InitHUDPanel() {
    // A layer a rule does not switch on stays as it was: hidden since the panel was created.
    if (MainGamePlay::friendly_label == 1) ShowAll(friendly_label_HUDs, true);
    if (MainGamePlay::enemy_label == 1) ShowAll(enemy_label_HUDs, true);
    if (MainGamePlay::blackdot_label == 1) ShowAll(blackDot_label_HUDs, true);
    // Both images start hidden whatever the label settings say.
    if (white_Rectile) white_Rectile->gameObject()->SetActive(false);
    if (red_Rectile) red_Rectile->gameObject()->SetActive(false);
}

}  // namespace sortie

using sortie::HUDPanel_controller;
SORTIE_REGISTER(HUDPanel_controller) {
    c.Field("canvasRect", &HUDPanel_controller::canvasRect);
    c.Field("friendly_label_HUDs", &HUDPanel_controller::friendly_label_HUDs);
    c.Field("enemy_label_HUDs", &HUDPanel_controller::enemy_label_HUDs);
    c.Field("blackDot_label_HUDs", &HUDPanel_controller::blackDot_label_HUDs);
    c.Field("white_Rectile", &HUDPanel_controller::white_Rectile);
    c.Field("red_Rectile", &HUDPanel_controller::red_Rectile);
    c.Method("InitHUDPanel", &HUDPanel_controller::InitHUDPanel);
}
