/*
 * Fills the panel with a button for each seat of the current picker and passes the choice back.
 * Activate expects selectController to be set first; it removes the old buttons, then clones the
 * template for each spot and places the copy over that spot in the camera picture. The button's
 * name carries the seat to ButtonClick and on to SelectGunner. TurnOff closes picker and panel
 * together but leaves the buttons for the next Activate to clear.
 */
#include "game/interaction/gunner/GunnerSelectPanelManager.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/interaction/gunner/GunnerSelectController.h"
#include "game/interaction/labels/HUDDisplayUI.h"

namespace sortie {

void GunnerSelectPanelManager::Activate() {
    GunnerSelectController* picker = selectController.get();
    // The aircraft that opened the picker flies on while the player chooses (not this panel's screen objects).
    if (picker != nullptr) picker->transform()->root()->gameObject()->BroadcastMessage("StartAutoPilot");
    // Every child goes, so buttonTemplate must not itself be a child of buttonPanel.
    if (buttonPanel)
        for (engine::Transform* child : buttonPanel->children())
            world().Destroy(child->gameObject());
    if (gunnerSelectPanel) gunnerSelectPanel->SetActive(true);
    // Without a picker or a template the panel is open but gets no buttons.
    if (picker == nullptr || !buttonTemplate || !buttonPanel) return;
    const engine::Camera* camera = picker->GetComponent<engine::Camera>();
    const engine::Rect area = rectRawImg ? rectRawImg->rect() : engine::Rect();
    engine::Ref<GunnerSelectPanelManager> self(this);
    for (const auto& spot : picker->tSelectSpots) {
        if (!spot) continue;
        const std::string& seat = spot->gameObject()->name;
        engine::GameObject* button = world().Instantiate(buttonTemplate.get(), buttonPanel.get());
        button->name = seat;
        if (auto* caption = button->GetComponentInChildren<engine::Text>(true)) caption->text = seat;
        button->transform()->SetLocalScale(engine::Vector3::one());
        const engine::Vector3 v =
            camera ? camera->WorldToViewportPoint(spot->position()) : engine::Vector3(0.5f, 0.5f, 0.0f);
        // Viewport coordinates have their middle at 0.5, canvas offsets at 0: in an 800 by 600
        // area, v (0.75, 0.5) becomes (200, 0). Without a camera v is the middle, so all buttons
        // land at (0, 0).
        HUDDisplayUI::PlaceOnCanvas(button, {(v.x - 0.5f) * area.width, (v.y - 0.5f) * area.height, 0.0f});
        if (auto* press = button->GetComponent<engine::Button>()) {
            // The listener holds references that it tests on each click, so a click does nothing
            // once the panel or the button is gone.
            engine::Ref<engine::GameObject> pressed(button);
            press->onClick.AddListener([self, pressed] {
                if (self && pressed) self->ButtonClick(pressed.get());
            });
        }
        button->SetActive(true);
    }
}

void GunnerSelectPanelManager::ButtonClick(engine::GameObject* button) {
    if (button == nullptr) return;
    if (GunnerSelectController* picker = selectController.get()) picker->SelectGunner(button->name);
    // Closes the panel even when no seat matched the name.
    TurnOff();
}

void GunnerSelectPanelManager::TurnOff() {
    if (GunnerSelectController* picker = selectController.get()) picker->TurnOff();
    if (gunnerSelectPanel) gunnerSelectPanel->SetActive(false);
}

}  // namespace sortie

using sortie::GunnerSelectPanelManager;
SORTIE_REGISTER(GunnerSelectPanelManager) {
    c.Field("rectRawImg", &GunnerSelectPanelManager::rectRawImg);
    c.Field("gunnerSelectPanel", &GunnerSelectPanelManager::gunnerSelectPanel);
    c.Field("buttonPanel", &GunnerSelectPanelManager::buttonPanel);
    c.Field("selectController", &GunnerSelectPanelManager::selectController);
    c.Field("buttonTemplate", &GunnerSelectPanelManager::buttonTemplate);
    c.Field("savedHUDActive", &GunnerSelectPanelManager::savedHUDActive);
    c.Method("Activate", &GunnerSelectPanelManager::Activate);
    c.Method("TurnOff", &GunnerSelectPanelManager::TurnOff);
    c.Method("ButtonClick", &GunnerSelectPanelManager::ButtonClick);
}
