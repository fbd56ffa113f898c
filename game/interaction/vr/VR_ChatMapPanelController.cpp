/*
 * Keeps the panel, its instructions and the instructions toggle in step with two toggles. A change
 * of either toggle and each enabling of the component lead to Apply, which works out the whole
 * state afresh from the toggles, so it can be called at any time.
 */
#include "game/interaction/vr/VR_ChatMapPanelController.h"

#include "engine/core/Register.h"
#include "game/foundation/ShowHideCanvas.h"

namespace sortie {

void VR_ChatMapPanelController::Awake() {
    // Guards against a second Awake adding the listeners twice.
    if (listening_) return;
    listening_ = true;
    // The listener captures a Ref and tests it, so a toggle that outlives this component does not
    // call into it.
    engine::Ref<VR_ChatMapPanelController> self(this);
    for (engine::Toggle* toggle : {toggle_Show_UI.get(), toggle_Show_Instructions.get()})
        if (toggle != nullptr)
            toggle->onValueChanged.AddListener([self](bool) {
                if (self) self->Apply();
            });
}

void VR_ChatMapPanelController::OnEnable() {
    Apply();
}

void VR_ChatMapPanelController::Apply() {
    const bool instructionsOn = toggle_Show_Instructions && toggle_Show_Instructions->isOn();
    for (const auto& go : instructions)
        if (go) go->SetActive(instructionsOn);
    const bool ui = toggle_Show_UI && toggle_Show_UI->isOn();
    if (showHideCanvas) {
        if (ui)
            showHideCanvas->ShowCanvas();
        else
            showHideCanvas->HideCanvas();
    }
    // Hiding the panel locks the instructions toggle but leaves its value alone, so the choice is
    // still there when the panel is shown again.
    if (toggle_Show_Instructions) toggle_Show_Instructions->interactable = ui;
}

}  // namespace sortie

using sortie::VR_ChatMapPanelController;
SORTIE_REGISTER(VR_ChatMapPanelController) {
    c.Field("toggle_Show_UI", &VR_ChatMapPanelController::toggle_Show_UI);
    c.Field("toggle_Show_Instructions", &VR_ChatMapPanelController::toggle_Show_Instructions);
    c.Field("instructions", &VR_ChatMapPanelController::instructions);
    c.Field("showHideCanvas", &VR_ChatMapPanelController::showHideCanvas);
    c.Method("Apply", &VR_ChatMapPanelController::Apply);
}
