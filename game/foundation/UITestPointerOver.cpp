/*
 * Turns pointer events into state that others can poll, and passes presses and releases on as
 * messages when `eventReceiver` is set.
 */
#include "game/foundation/UITestPointerOver.h"

#include <algorithm>

#include "engine/core/Register.h"

namespace sortie {

void UITestPointerOver::OnPointerEnter(engine::PointerEventData&) {
    isOver = true;
}

void UITestPointerOver::OnPointerExit(engine::PointerEventData&) {
    isOver = false;
}

void UITestPointerOver::OnPointerDown(engine::PointerEventData& e) {
    // The count saturates: three presses in a row give 2, and the next release gives 1.
    fingerCount = std::min(fingerCount + 1, 2);
    activeTouchIndex = e.pointerId;
    if (eventReceiver)
        eventReceiver->BroadcastMessage("Pt_Down", engine::Value::Record(e),
                                        engine::SendMessageOptions::RequireReceiver);
}

// Leaves `activeTouchIndex` at the id of the latest press, so that field alone does not tell
// whether a finger is still down; `fingerCount` does. The lower clamp keeps a release without a
// counted press from going below 0.
void UITestPointerOver::OnPointerUp(engine::PointerEventData& e) {
    fingerCount = std::max(fingerCount - 1, 0);
    if (eventReceiver)
        eventReceiver->BroadcastMessage("Pt_Up", engine::Value::Record(e), engine::SendMessageOptions::RequireReceiver);
}

}  // namespace sortie

using sortie::UITestPointerOver;
SORTIE_REGISTER(UITestPointerOver) {
    c.Field("isOver", &UITestPointerOver::isOver);
    c.Field("fingerCount", &UITestPointerOver::fingerCount);
    c.Field("activeTouchIndex", &UITestPointerOver::activeTouchIndex);
    c.Field("eventReceiver", &UITestPointerOver::eventReceiver);
}
