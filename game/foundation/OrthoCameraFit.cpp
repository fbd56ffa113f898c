/*
 * Merges the bounds of all renderers under an object, sizes the camera to the larger need of
 * height and width, and centres its own transform on them.
 */
#include "game/foundation/OrthoCameraFit.h"

#include <algorithm>

#include "engine/core/Geometry.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace sortie {

void OrthoCameraFit::FitToObject(engine::GameObject* obj) {
    if (obj == nullptr || !cam) return;
    const auto renderers = obj->GetComponentsInChildren<engine::Renderer>();
    engine::Bounds bounds(obj->transform()->position(), engine::Vector3::zero());
    if (!renderers.empty()) {
        // Starts from a real box, so the object's pivot does not stretch the result.
        bounds = renderers.front()->bounds();
        for (std::size_t i = 1; i < renderers.size(); ++i)
            bounds.Encapsulate(renderers[i]->bounds());
    }
    const engine::Vector3 size = bounds.size();
    // Orthographic size is half the view height, so width is divided by aspect first. Size 8 x 2
    // at aspect 2 with padding 0.1 gives max(2, 4) * 0.5 * 1.1 = 2.2.
    cam->orthographicSize = std::max(size.y, size.x / cam->aspect()) * 0.5f * (1.0f + padding);
    const engine::Vector3 own = transform()->position();
    transform()->SetPosition({bounds.center.x, bounds.center.y, own.z});
}

}  // namespace sortie

using sortie::OrthoCameraFit;
SORTIE_REGISTER(OrthoCameraFit) {
    c.Field("padding", &OrthoCameraFit::padding);
    c.Field("cam", &OrthoCameraFit::cam);
    c.Field("target", &OrthoCameraFit::target);
    c.Method("FitToObject", &OrthoCameraFit::FitToObject);
}
