/*
 * Turns touches on the free screen area into two values, AdjDelta and zoomMagnitude. Update picks
 * the gesture by finger count: two fingers zoom, one finger looks, and other counts zero both
 * values. The pinch branch sets isLocking, which keeps a single finger from looking around until
 * Pt_Up has scheduled UnlockPan and its delay has run out. Pt_Down works apart from this and only
 * times taps.
 */
#include "game/interaction/cameras/CameraZoomPanTouchController.h"

#include <vector>

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/interaction/AdvancedTouchControlController.h"

namespace sortie {

namespace {

// A touch can still be listed in the frame it ends; it must not be taken for one of the pinch's
// two fingers.
bool Down(const engine::Touch& t) {
    return t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
}

}  // namespace

void CameraZoomPanTouchController::Start() {
    if (pointOver) pointOver->eventReceiver = gameObject();
}

int CameraZoomPanTouchController::Fingers() const {
    return pointOver ? pointOver->fingerCount : 0;
}

void CameraZoomPanTouchController::Update() {
    // While a touch stick is deflected the finger belongs to it; the last frame's values stay.
    if (AdvancedTouchControlController::airplane_joystick_R != engine::Vector2::zero() ||
        AdvancedTouchControlController::airplane_joystick_trim != engine::Vector2::zero())
        return;
    // The touches and the screen are read only with a finger on the free area: most frames there is none.
    const int fingers = Fingers();
    if (fingers == 2) {
        const std::vector<engine::Touch>& touches = engine::Input::touches();
        const float height = static_cast<float>(engine::Screen::height());
        const engine::Touch* first = nullptr;
        const engine::Touch* second = nullptr;
        for (const engine::Touch& t : touches) {
            if (!Down(t)) continue;
            if (first == nullptr)
                first = &t;
            else if (second == nullptr)
                second = &t;
        }
        // A pinch does not turn the view, so a look delta left from the frame before is cleared.
        AdjDelta = engine::Vector3::zero();
        isLocking = true;
        if (first != nullptr && second != nullptr && height > 0.0f) {
            const engine::Vector2 before0 = first->position - first->deltaPosition / height;
            const engine::Vector2 before1 = second->position - second->deltaPosition / height;
            const float previous = (before0 - before1).magnitude();
            const float current = (first->position - second->position).magnitude();
            // Example with zoomSpeed -20 on a screen 1000 pixels high: fingers 420 apart that each
            // moved 10 outward give previous 419.98 and current 420, so -0.02 * -20 = 0.4.
            zoomMagnitude = (previous - current) * zoomSpeed;
        } else {
            zoomMagnitude = 0.0f;
        }
        return;
    }
    if (fingers == 1 && !isLocking) {
        const std::vector<engine::Touch>& touches = engine::Input::touches();
        const float width = static_cast<float>(engine::Screen::width());
        const float height = static_cast<float>(engine::Screen::height());
        const engine::Touch* active = nullptr;
        // pointOver is not tested here because Fingers() can return 1 only when it is set.
        for (const engine::Touch& t : touches)
            if (t.fingerId == pointOver->activeTouchIndex) active = &t;
        if (active != nullptr && width > 0.0f && height > 0.0f) {
            // With rotateSpeed 200 on a 2000 by 1000 screen, 20 pixels sideways give 20 * 2 * 200
            // / 2000 = 4, and 20 pixels upward give 20 * 200 / 1000 = 4.
            AdjDelta = {active->deltaPosition.x * 2.0f * rotateSpeed / width,
                        active->deltaPosition.y * rotateSpeed / height, 0.0f};
            return;
        }
    }
    // Also reached by a locked finger, or one whose id matches no touch, so an old delta does not
    // linger.
    zoomMagnitude = 0.0f;
    AdjDelta = engine::Vector3::zero();
}

void CameraZoomPanTouchController::Pt_Up(const engine::PointerEventData&) {
    if (Fingers() != 1) return;
    zoomMagnitude = 0.0f;
    AdjDelta = engine::Vector3::zero();
    // The finger left on the screen after a pinch does not turn into a look drag at once.
    Invoke("UnlockPan", kUnlockSeconds);
}

void CameraZoomPanTouchController::UnlockPan() {
    isLocking = false;
}

void CameraZoomPanTouchController::Pt_Down(const engine::PointerEventData&) {
    if (ignoreResetDoubleTap) return;
    const float now = engine::Time::time();
    // The window is counted from the stored tap: taps at 10.0 and 10.2 reset, and since the reset
    // keeps 10.0, a further tap at 10.3 counts as a first tap again.
    if (prevClickTime >= 0.0f && now - prevClickTime < kDoubleTapSeconds && Fingers() == 1 && cameraMountController) {
        cameraMountController->BroadcastMessage("ResetZoomPan");
        return;
    }
    prevClickTime = now;
}

}  // namespace sortie

using sortie::CameraZoomPanTouchController;
SORTIE_REGISTER(CameraZoomPanTouchController) {
    c.Field("pointOver", &CameraZoomPanTouchController::pointOver);
    c.Field("rotateSpeed", &CameraZoomPanTouchController::rotateSpeed);
    c.Field("zoomSpeed", &CameraZoomPanTouchController::zoomSpeed);
    c.Field("cameraMountController", &CameraZoomPanTouchController::cameraMountController);
    c.Field("isLocking", &CameraZoomPanTouchController::isLocking);
    c.Method("Pt_Down", &CameraZoomPanTouchController::Pt_Down);
    c.Method("Pt_Up", &CameraZoomPanTouchController::Pt_Up);
    // Pt_Up passes this name to Invoke as a string, so both spellings must agree.
    c.Method("UnlockPan", &CameraZoomPanTouchController::UnlockPan);
}
