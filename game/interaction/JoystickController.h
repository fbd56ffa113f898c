#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"

namespace sortie {

// A draggable on-screen stick: the knob follows the finger inside a square of MovementRange around its rest
// position, and output is the offset in -1..1 per axis.
class JoystickController : public engine::Component,
                           public engine::IDragHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerDownHandler {
public:
    engine::Rect parentRect;
    engine::Vector3 m_StartPos;  // the knob's rest position on the screen, px
    engine::Ref<engine::Transform> t;
    float MovementRange = 100.0f;  // replaced at start by the parent's width
    engine::Vector2 output;

    void OnEnable() override;
    void Start() override;

    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData&) override {}

    // Places the knob for a finger at a screen position, as a drag does.
    void DragTo(const engine::Vector2& screenPosition);
    void Release();

private:
    void PlaceKnob(const engine::Vector2& offset);
    engine::Vector2 restAnchored_;
    bool started_ = false;
};

}  // namespace sortie
