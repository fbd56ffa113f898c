#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"

namespace sortie {

// Lets a slider be moved only by the finger (or by SetSliderValue): any other change is undone within 0.1 s.
class UISliderLock : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Ref<engine::Slider> targetSlider;
    float sliderValue = 0.0f;
    bool isLocked = true;  // false while pressed

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    void SetSliderValue(float value);
    void SlowUpdate();
};

}  // namespace sortie
