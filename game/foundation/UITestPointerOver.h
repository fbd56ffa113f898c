#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

namespace sortie {

// Tracks the pointer over a touch panel: over or not, up to two fingers, and forwards downs and ups.
class UITestPointerOver : public engine::Component,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    bool isOver = false;
    int fingerCount = 0;  // 0..2
    int activeTouchIndex = 0;
    engine::Ref<engine::GameObject> eventReceiver;  // hears "Pt_Down" and "Pt_Up" with the event data

    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
};

}  // namespace sortie
