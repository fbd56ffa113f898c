/*
 * Sets the canvas group's opacity and input together with the shared NaviText flag, which is
 * written even when no group is assigned.
 */
#include "game/foundation/ShowHideCanvas.h"

#include "engine/core/Register.h"
#include "game/interaction/NaviText.h"

namespace sortie {

void ShowHideCanvas::ShowCanvas() {
    if (canvasGroup) {
        canvasGroup->alpha = 1.0f;
        canvasGroup->interactable = true;
    }
    NaviText::isActive = true;
}

void ShowHideCanvas::HideCanvas() {
    if (canvasGroup) {
        canvasGroup->alpha = 0.0f;
        // With _interactable true, hiding changes only the opacity; with false it also turns input
        // off until ShowCanvas sets it again.
        canvasGroup->interactable = _interactable;
    }
    NaviText::isActive = false;
}

}  // namespace sortie

using sortie::ShowHideCanvas;
SORTIE_REGISTER(ShowHideCanvas) {
    c.Field("canvasGroup", &ShowHideCanvas::canvasGroup);
    c.Field("_interactable", &ShowHideCanvas::_interactable);
    c.Method("ShowCanvas", &ShowHideCanvas::ShowCanvas);
    c.Method("HideCanvas", &ShowHideCanvas::HideCanvas);
}
