/*
 * Keeps a slider and the remembered `sliderValue` in step, with `isLocked` choosing the direction
 * at each timed check: while pressed, the slider's value is remembered; otherwise the remembered
 * value is written back. Awake takes the first value from the slider, so the first check does not
 * move it.
 */
#include "game/foundation/UISliderLock.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/text/Format.h"

namespace sortie {

void UISliderLock::Awake() {
    if (targetSlider) sliderValue = targetSlider->value();
}

void UISliderLock::OnEnable() {
    InvokeRepeating("SlowUpdate", 0.1f, 0.1f);
}

// OnEnable starts the timer without looking for a running one, so it has to be cancelled here or
// re-enabling would add a second.
void UISliderLock::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void UISliderLock::OnPointerDown(engine::PointerEventData&) {
    isLocked = false;
}

void UISliderLock::OnPointerUp(engine::PointerEventData&) {
    isLocked = true;
}

void UISliderLock::SetSliderValue(float value) {
    engine::Debug::Log(
        "************************************************* AUTO SET THROTTLE  "
        "******************************************* " +
        engine::Format::Number(value));
    // Setting the slider alone would not last: while locked, the next SlowUpdate would write the
    // old remembered value back.
    sliderValue = value;
    if (targetSlider) targetSlider->SetValue(value);
}

void UISliderLock::SlowUpdate() {
    if (!targetSlider) return;
    if (isLocked)
        targetSlider->SetValue(sliderValue);
    else
        sliderValue = targetSlider->value();
}

}  // namespace sortie

using sortie::UISliderLock;
SORTIE_REGISTER(UISliderLock) {
    c.Field("targetSlider", &UISliderLock::targetSlider);
    c.Field("sliderValue", &UISliderLock::sliderValue);
    c.Field("isLocked", &UISliderLock::isLocked);
    c.Method("SetSliderValue", &UISliderLock::SetSliderValue);
    c.Method("SlowUpdate", &UISliderLock::SlowUpdate);
}
