/*
 * Zooms a camera by a two-finger pinch or by an eased move to a requested orthographic size.
 * ZoomToOrthoSize only stores the target; Update does the moving frame by frame, then reads the
 * touches and lets an orthographic pinch cancel the ease. isDragging carries over between frames,
 * so a pinch that began over an allowed area goes on after the fingers leave it.
 */
#include "game/frontend/PinchZoom.h"

#include <algorithm>
#include <vector>

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "game/foundation/UITestPointerOver.h"

namespace sortie {

void PinchZoom::ZoomToOrthoSize(float targetSize) {
    targetOrthoSize = targetSize;
    autoLerp = true;
}

bool PinchZoom::PointerOverArea() const {
    if (uiPointerOvers.empty()) return true;
    return std::any_of(uiPointerOvers.begin(), uiPointerOvers.end(), [](const auto& p) { return p && p->isOver; });
}

void PinchZoom::Update() {
    engine::Camera* camera = fovCamera.get();
    if (camera == nullptr) return;
    // Covers a deltaTime share of the remaining gap, so it slows as it nears: from 10 towards 20
    // at 0.02 s the next size is 10.2. It needs no pointer over the area.
    if (autoLerp)
        camera->orthographicSize +=
            (targetOrthoSize - camera->orthographicSize) * engine::Mathf::Clamp01(engine::Time::deltaTime());
    if (!isDragging && !PointerOverArea()) return;
    std::vector<const engine::Touch*> fingers;
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) fingers.push_back(&t);
    const float height = static_cast<float>(engine::Screen::height());
    if (fingers.size() == 2 && height > 0.0f) {
        const engine::Vector2 before0 = fingers[0]->position - fingers[0]->deltaPosition / height;
        const engine::Vector2 before1 = fingers[1]->position - fingers[1]->deltaPosition / height;
        // Positive when the fingers close, which raises the size or the field of view and so zooms
        // out; a spread is negative.
        const float delta = (before0 - before1).magnitude() - (fingers[0]->position - fingers[1]->position).magnitude();
        if (camera->orthographic) {
            autoLerp = false;
            camera->orthographicSize =
                std::max(camera->orthographicSize + delta * orthoZoomSpeed * 20.0f, kMinOrthoSize);
        } else {
            camera->fieldOfView += delta * perspectiveZoomSpeed * height;
        }
    }
    isDragging = fingers.size() == 2;
    camera->fieldOfView = engine::Mathf::Clamp(camera->fieldOfView, minZoom, maxZoom);
}

}  // namespace sortie

using sortie::PinchZoom;
// isDragging and autoLerp are not listed: both are running state that starts false.
SORTIE_REGISTER(PinchZoom) {
    c.Field("uiPointerOvers", &PinchZoom::uiPointerOvers);
    c.Field("fovCamera", &PinchZoom::fovCamera);
    c.Field("perspectiveZoomSpeed", &PinchZoom::perspectiveZoomSpeed);
    c.Field("orthoZoomSpeed", &PinchZoom::orthoZoomSpeed);
    c.Field("minZoom", &PinchZoom::minZoom);
    c.Field("maxZoom", &PinchZoom::maxZoom);
    c.Field("pcZoomSpeed", &PinchZoom::pcZoomSpeed);
    c.Field("targetOrthoSize", &PinchZoom::targetOrthoSize);
    c.Method("ZoomToOrthoSize", &PinchZoom::ZoomToOrthoSize);
}
