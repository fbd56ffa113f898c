/*
 * Each Update first advances the glide, then takes input if a drag is running or the pointer is
 * over a listed area. The travel limit is recomputed from the zoom before either the VR sticks or
 * a single finger move the rig through MoveLocal. Any movement from them ends the glide.
 */
#include "game/interaction/map/TranslateCamera.h"

#include <algorithm>

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "game/foundation/UITestPointerOver.h"
#include "game/frontend/MainUICanvasController.h"

namespace sortie {

namespace {
// Divided by the zoom, this gives the limit: size 50000 allows 1600000 m either way, size 500
// allows 160000000 m.
constexpr float kLimitScale = 10000.0f * 8000000.0f;  // m x orthographic size
constexpr float kStickScale = 0.01f;
}  // namespace

// The glide does not switch itself off on arrival; it holds the rig there until a drag or a stick
// moves it.
void TranslateCamera::TranslateToPosition(const engine::Vector3& position) {
    _targetPosition = position;
    autoLerp = true;
}

bool TranslateCamera::PointerOverArea() const {
    return std::any_of(uiPointerOvers.begin(), uiPointerOvers.end(), [](const auto& p) { return p && p->isOver; });
}

// The clamp and the zero depth apply to these moves only; the glide sets the world position
// directly.
void TranslateCamera::MoveLocal(float dx, float dy) {
    const engine::Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition(
        {engine::Mathf::Clamp(p.x + dx, -limit, limit), engine::Mathf::Clamp(p.y + dy, -limit, limit), 0.0f});
}

void TranslateCamera::Update() {
    // Covers a share of the remaining way equal to the frame time, 2% at 0.02 s, so the rig slows
    // as it nears the point.
    if (autoLerp)
        transform()->SetPosition(engine::Vector3::Lerp(transform()->position(), _targetPosition,
                                                       engine::Mathf::Clamp01(engine::Time::deltaTime())));
    // A drag already begun goes on when the finger leaves the area.
    if (!isDragging && !PointerOverArea()) return;
    const float size = mapCamera ? mapCamera->orthographicSize : 0.0f;
    // Without a camera or a positive size the limit is 0, which pins the rig to its origin.
    limit = size > 0.0f ? kLimitScale / size : 0.0f;
    if (MainUICanvasController::_isVR) {
        const engine::Vector2 stick =
            left_controller_Thumbstick.ReadVector2() + right_controller_Thumbstick.ReadVector2();
        AdjDelta = {stick.x * kStickScale, stick.y * kStickScale, 0.0f};
        if (AdjDelta != engine::Vector3::zero()) autoLerp = false;
        MoveLocal(AdjDelta.x * translateSpeed, AdjDelta.y * translateSpeed);
        return;
    }
    const std::vector<engine::Touch>& touches = engine::Input::touches();
    int down = 0;
    const engine::Touch* finger = nullptr;
    for (const engine::Touch& t : touches) {
        // A lifted finger can still be listed for a frame and must not count as down.
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
        ++down;
        finger = &t;
    }
    // A second finger also ends the drag, so a two-finger gesture does not pan; panning must begin
    // over an area again.
    if (down != 1) {
        isDragging = false;
        return;
    }
    isDragging = true;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (!(width > 0.0f && height > 0.0f)) return;
    // Pixels become screen fractions: 108 of 1080 is 0.1.
    AdjDelta = {finger->deltaPosition.x / width, finger->deltaPosition.y / height, 0.0f};
    // A finger at rest leaves a glide running.
    if (AdjDelta != engine::Vector3::zero()) autoLerp = false;
    // The map follows the finger.
    MoveLocal(-AdjDelta.x * translateSpeed, -AdjDelta.y * translateSpeed);
}

}  // namespace sortie

using sortie::TranslateCamera;
SORTIE_REGISTER(TranslateCamera) {
    c.Field("uiPointerOvers", &TranslateCamera::uiPointerOvers);
    c.Field("translateSpeed", &TranslateCamera::translateSpeed);
    c.Field("mapCamera", &TranslateCamera::mapCamera);
    c.Field("left_controller_Thumbstick", &TranslateCamera::left_controller_Thumbstick);
    c.Field("right_controller_Thumbstick", &TranslateCamera::right_controller_Thumbstick);
    c.Field("limit", &TranslateCamera::limit);
    c.Field("autoLerp", &TranslateCamera::autoLerp);
    c.Method("TranslateToPosition", &TranslateCamera::TranslateToPosition);
}
