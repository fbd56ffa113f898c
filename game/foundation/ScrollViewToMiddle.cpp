/*
 * Enabling schedules one of two named calls on the layout group: a repeating on/off flip in VR, or
 * a single switch-on otherwise.
 */
#include "game/foundation/ScrollViewToMiddle.h"

#include "engine/core/Register.h"
#include "game/frontend/MainUICanvasController.h"

namespace sortie {

void ScrollViewToMiddle::OnEnable() {
    // Read at enable time only; a later change of mode takes effect at the next enable.
    if (MainUICanvasController::_isVR)
        InvokeRepeating("FlipLayout", 0.1f, 0.1f);
    else
        Invoke("EnableLayout", 0.1f);
}

void ScrollViewToMiddle::OnDisable() {
    // Stops the flipping wherever it stands, so the group keeps its last state, on or off.
    CancelInvoke("FlipLayout");
}

void ScrollViewToMiddle::FlipLayout() {
    if (horizontalLayoutGroup) horizontalLayoutGroup->SetEnabled(!horizontalLayoutGroup->enabled());
}

void ScrollViewToMiddle::EnableLayout() {
    if (horizontalLayoutGroup) horizontalLayoutGroup->SetEnabled(true);
}

}  // namespace sortie

using sortie::ScrollViewToMiddle;
SORTIE_REGISTER(ScrollViewToMiddle) {
    c.Field("scrollRect", &ScrollViewToMiddle::scrollRect);
    c.Field("horizontalLayoutGroup", &ScrollViewToMiddle::horizontalLayoutGroup);
    c.Method("FlipLayout", &ScrollViewToMiddle::FlipLayout);
    c.Method("EnableLayout", &ScrollViewToMiddle::EnableLayout);
}
