#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"

namespace sortie {

// Springs a slider back to `returnValue` whenever it is not pressed, checked every 0.1 s.
class UISliderAutoReturn : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler {
public:
    engine::Ref<engine::Slider> targetSlider;
    float returnValue = 1.0f;
    bool isLocked = true;  // false while pressed

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    void CheckReturn();

private:
    void Return();
};

}  // namespace sortie
