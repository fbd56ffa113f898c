/*
 * Shows one panel out of a set and marks its button by sprite. Start ties each button's click to
 * its position in the list and opens tab 0. SwitchTab hides and unmarks everything before it turns
 * on the chosen tab, so no record of the current tab is needed.
 */
#include "game/foundation/TabSystemWithSprites.h"

#include "engine/core/Register.h"
#include "engine/ui/Graphic.h"

namespace sortie {

namespace {

void SetSprite(engine::Button* button, const std::string& sprite) {
    if (button == nullptr) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->sprite = sprite;
}

}  // namespace

void TabSystemWithSprites::Start() {
    engine::Ref<TabSystemWithSprites> self(this);
    for (std::size_t i = 0; i < tabButtons.size(); ++i) {
        if (!tabButtons[i]) continue;
        const int index = static_cast<int>(i);
        // The position is captured by value because the loop variable is gone by the time of a
        // click, and the Ref is checked in case this component no longer exists then.
        tabButtons[i]->onClick.AddListener([self, index] {
            if (self) self->SwitchTab(index);
        });
    }
    SwitchTab(0);
}

void TabSystemWithSprites::SwitchTab(int index) {
    for (const auto& panel : tabPanels)
        if (panel) panel->SetActive(false);
    for (const auto& button : tabButtons)
        SetSprite(button, inactiveSprite);
    // Everything is already hidden here, so a negative index, like one past the end, leaves all
    // tabs closed.
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    if (i < tabPanels.size() && tabPanels[i]) tabPanels[i]->SetActive(true);
    if (i < tabButtons.size()) SetSprite(tabButtons[i], activeSprite);
}

}  // namespace sortie

using sortie::TabSystemWithSprites;
SORTIE_REGISTER(TabSystemWithSprites) {
    c.Field("tabPanels", &TabSystemWithSprites::tabPanels);
    c.Field("tabButtons", &TabSystemWithSprites::tabButtons);
    c.Field("activeSprite", &TabSystemWithSprites::activeSprite);
    c.Field("inactiveSprite", &TabSystemWithSprites::inactiveSprite);
    c.Method("SwitchTab", &TabSystemWithSprites::SwitchTab);
}
