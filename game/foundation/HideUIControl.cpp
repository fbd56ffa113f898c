#include "game/foundation/HideUIControl.h"

#include "engine/core/Register.h"

namespace sortie {

void HideUIControl::Start() {
    if (targetUIObject) targetUIObject->SetActive(true);
}

void HideUIControl::HideUI() {
    if (buttonHideUI) buttonHideUI->SetActive(false);
    if (targetUIObject) targetUIObject->SetActive(false);
    if (buttonShowUI) buttonShowUI->SetActive(true);
    for (const auto& canvas : canvases)
        if (canvas) canvas->HideCanvas();
}

void HideUIControl::MsgBoxYesButton_clicked() {
    if (panelSubscription) panelSubscription->SetActive(true);
}

}  // namespace sortie

using sortie::HideUIControl;
SORTIE_REGISTER(HideUIControl) {
    c.Field("targetUIObject", &HideUIControl::targetUIObject);
    c.Field("buttonShowUI", &HideUIControl::buttonShowUI);
    c.Field("buttonHideUI", &HideUIControl::buttonHideUI);
    c.Field("panelSubscription", &HideUIControl::panelSubscription);
    c.Field("canvases", &HideUIControl::canvases);
    c.Method("HideUI", &HideUIControl::HideUI);
    c.Method("MsgBoxYesButton_clicked", &HideUIControl::MsgBoxYesButton_clicked);
}
