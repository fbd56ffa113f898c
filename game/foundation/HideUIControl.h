#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/foundation/ShowHideCanvas.h"

namespace sortie {

// Hides the gameplay UI on request; a Yes to its message box shows the subscription panel.
class HideUIControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> targetUIObject;
    engine::Ref<engine::GameObject> buttonShowUI;
    engine::Ref<engine::GameObject> buttonHideUI;
    engine::Ref<engine::GameObject> panelSubscription;
    std::vector<engine::Ref<ShowHideCanvas>> canvases;

    void Start() override;

    void HideUI();
    void MsgBoxYesButton_clicked();
};

}  // namespace sortie
