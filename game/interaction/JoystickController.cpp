/*
 * Turns a finger's screen position into a knob offset and a normalised output. Start measures the
 * rest position and the travel range, DragTo measures each drag from that rest position, and
 * Release brings knob and output back to zero.
 */
#include "game/interaction/JoystickController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"

namespace sortie {

using engine::Mathf;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// Clears the deflection that a stick disabled in mid-drag would otherwise still report.
void JoystickController::OnEnable() {
    output = Vector2::zero();
}

void JoystickController::Start() {
    t = transform();
    if (const auto* rt = GetComponent<RectTransform>()) {
        // The rest position is the pivot point in pixels: a box at x 100, 40 wide, with pivot 0.5
        // rests at 120.
        const engine::Rect box = rt->screenRect();
        m_StartPos = Vector3(box.x + box.width * rt->pivot.x, box.y + box.height * rt->pivot.y, 0.0f);
        restAnchored_ = rt->anchoredPosition;
    } else {
        m_StartPos = transform()->position();
    }
    if (const engine::Transform* p = transform()->parent()) {
        if (const auto* prt = p->gameObject()->GetComponent<RectTransform>()) {
            parentRect = prt->rect();
            MovementRange = parentRect.width;
        }
    }
    started_ = true;
}

void JoystickController::OnDrag(engine::PointerEventData& e) {
    DragTo(e.position);
}

void JoystickController::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void JoystickController::DragTo(const Vector2& screenPosition) {
    // Whole pixels, and a square travel: each axis is limited on its own.
    Vector2 d(std::trunc(screenPosition.x - m_StartPos.x), std::trunc(screenPosition.y - m_StartPos.y));
    // With a range of 100, a finger 250 right and 40 up gives (100, 40) and an output of (1, 0.4).
    d.x = Mathf::Clamp(d.x, -MovementRange, MovementRange);
    d.y = Mathf::Clamp(d.y, -MovementRange, MovementRange);
    PlaceKnob(d);
    // A parent of zero width makes the range 0, which must not become a divisor.
    output = MovementRange != 0.0f ? Vector2(d.x / MovementRange, d.y / MovementRange) : Vector2::zero();
}

void JoystickController::Release() {
    PlaceKnob(Vector2::zero());
    output = Vector2::zero();
}

void JoystickController::PlaceKnob(const Vector2& offset) {
    // Before Start the rest position is unknown, so moving the knob would misplace it.
    if (!started_) return;
    auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr) {
        transform()->SetPosition(Vector3(m_StartPos.x + offset.x, m_StartPos.y + offset.y, m_StartPos.z));
        return;
    }
    // The knob is laid out in its parent's units; the offset is in screen pixels.
    Vector2 scale(1.0f, 1.0f);
    if (const engine::Transform* p = transform()->parent())
        if (const auto* prt = p->gameObject()->GetComponent<RectTransform>()) scale = prt->screenScale();
    // At a screen scale of 2, an offset of 100 px moves the knob 50 units; an axis of zero scale
    // stays at rest.
    rt->anchoredPosition = Vector2(restAnchored_.x + (scale.x != 0.0f ? offset.x / scale.x : 0.0f),
                                   restAnchored_.y + (scale.y != 0.0f ? offset.y / scale.y : 0.0f));
}

SORTIE_REGISTER(JoystickController) {
    c.Field("MovementRange", &JoystickController::MovementRange);
    c.Field("t", &JoystickController::t);
}

}  // namespace sortie
