#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace sortie {

class ShowHideCanvas;

// The VR chat and map panel: one toggle shows the panel, the other its instructions.
class VR_ChatMapPanelController : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle_Show_UI;
    engine::Ref<engine::Toggle> toggle_Show_Instructions;
    std::vector<engine::Ref<engine::GameObject>> instructions;
    engine::Ref<ShowHideCanvas> showHideCanvas;

    void Awake() override;
    void OnEnable() override;

    void Apply();

private:
    bool listening_ = false;
};

}  // namespace sortie
