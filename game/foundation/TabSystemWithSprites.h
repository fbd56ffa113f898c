#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace sortie {

// Tabs: one button per panel, the shown tab's button in the active picture.
class TabSystemWithSprites : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> tabPanels;
    std::vector<engine::Ref<engine::Button>> tabButtons;  // same order as the panels
    std::string activeSprite;
    std::string inactiveSprite;

    void Start() override;

    void SwitchTab(int index);
};

}  // namespace sortie
