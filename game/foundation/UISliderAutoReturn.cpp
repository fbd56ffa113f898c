/*
 * Holds a slider at `returnValue` except while it is pressed. The pointer handlers only flip
 * `isLocked` and a repeating check does the write, so a released slider can wait up to about 0.1 s
 * before it returns.
 */
#include "game/foundation/UISliderAutoReturn.h"

#include "engine/core/Register.h"

namespace sortie {

void UISliderAutoReturn::Return() {
    if (targetSlider) targetSlider->SetValue(returnValue);
}

void UISliderAutoReturn::OnEnable() {
    Return();
    // The check keeps running through a disable; one is enough.
    if (!IsInvoking("CheckReturn")) InvokeRepeating("CheckReturn", 0.1f, 0.1f);
}

// Does not consult `isLocked`, so a slider still held when the component is disabled is returned
// too.
void UISliderAutoReturn::OnDisable() {
    Return();
}

void UISliderAutoReturn::OnPointerDown(engine::PointerEventData&) {
    isLocked = false;
}

void UISliderAutoReturn::OnPointerUp(engine::PointerEventData&) {
    isLocked = true;
}

void UISliderAutoReturn::CheckReturn() {
    if (isLocked) Return();
}

}  // namespace sortie

using sortie::UISliderAutoReturn;
SORTIE_REGISTER(UISliderAutoReturn) {
    c.Field("targetSlider", &UISliderAutoReturn::targetSlider);
    c.Field("returnValue", &UISliderAutoReturn::returnValue);
    c.Field("isLocked", &UISliderAutoReturn::isLocked);
    c.Method("CheckReturn", &UISliderAutoReturn::CheckReturn);
}
