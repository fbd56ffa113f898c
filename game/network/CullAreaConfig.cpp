/*
 * Moves the culling area to its configured place and size at scene start, then has it take over
 * the new transform. Without an area it only warns and changes nothing.
 */
#include "game/network/CullAreaConfig.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"

namespace sortie {

void CullAreaConfig::Start() {
    // An area already assigned is kept; the search runs only for an empty reference.
    if (!cullArea) cullArea = world().FindObjectOfType<CullArea>(true);
    CullArea* area = cullArea.get();
    if (!area) {
        engine::Debug::LogWarning("CullAreaConfig on '" + gameObject()->name +
                                  "': no culling area in the scene; units stream to every client");
        return;
    }
    engine::Transform* t = area->transform();
    // When set, the reference object takes precedence over cullArea_position.
    if (const engine::Transform* ref = cullArea_position_ref.get()) {
        const engine::Vector3 p = ref->position();
        t->SetPosition({p.x, 0.0f, p.y});
    } else {
        t->SetPosition(cullArea_position);
    }
    t->SetLocalScale(cullArea_scale);
    // Rebuild copies position and scale from the transform, so both are set before it.
    area->Rebuild();
}

}  // namespace sortie

using sortie::CullAreaConfig;
SORTIE_REGISTER(CullAreaConfig) {
    c.Field("cullArea_position", &CullAreaConfig::cullArea_position);
    c.Field("cullArea_position_ref", &CullAreaConfig::cullArea_position_ref);
    c.Field("cullArea_scale", &CullAreaConfig::cullArea_scale);
    c.Field("cullArea", &CullAreaConfig::cullArea);
}
