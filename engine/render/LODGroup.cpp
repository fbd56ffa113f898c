/*
 * Picks the level of detail a camera should show by comparing the object's estimated share of the
 * view height with each level's threshold. An enabled group is held by the world's RenderSystem.
 * LevelFor changes nothing in the group, so it can be asked for several cameras in turn.
 */
#include "engine/render/LODGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/EnumField.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace sortie::engine {

void LODGroup::OnEnable() {
    RenderSystem::Of(world()).Add(this);
}

void LODGroup::OnDisable() {
    if (auto* s = world().GetSystem<RenderSystem>()) s->Remove(this);
}

int LODGroup::LevelFor(const Camera& camera) const {
    if (lods.empty()) return -1;
    // A forced level skips the height test and is clamped to the last one: 5 with three levels
    // gives 2.
    if (forced_ >= 0) return std::min(forced_, lodCount() - 1);
    const Vector3 s = transform()->lossyScale();
    const float extent = size * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    float relative = 0.0f;
    if (camera.orthographic) {
        relative = camera.orthographicSize > 0.0f ? extent / (2.0f * camera.orthographicSize) : 1.0f;
    } else {
        const float d = Vector3::Distance(camera.transform()->position(), transform()->position());
        const float half = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
        // Extent 2 at distance 10 with a 60 degree field of view gives 2 / (20 * 0.577), about
        // 0.17. At almost no distance the object counts as filling the view, which avoids dividing
        // by zero.
        relative = d > 1e-6f ? extent / (2.0f * d * half) : 1.0f;
    }
    const float bias = RenderSystem::Of(world()).quality.lodBias;
    relative *= bias;
    // The first threshold reached wins, so levels must run from highest to lowest: with 0.5 then
    // 0.1, a height of 0.17 gives level 1.
    for (int i = 0; i < lodCount(); ++i)
        if (relative >= lods[i].screenRelativeTransitionHeight) return i;
    return -1;
}

SORTIE_RECORD(LOD) {
    c.Field("screenRelativeTransitionHeight", &LOD::screenRelativeTransitionHeight);
    c.Field("renderers", &LOD::renderers);
}

template <>
struct FieldTraits<LODFadeMode> {
    static void Read(const nlohmann::json& j, LODFadeMode& out, FieldReader& r) {
        static const std::pair<const char*, LODFadeMode> kNames[] = {
            {"None", LODFadeMode::None}, {"CrossFade", LODFadeMode::CrossFade}, {"SpeedTree", LODFadeMode::SpeedTree}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};

SORTIE_REGISTER(LODGroup) {
    c.Field("lods", &LODGroup::lods);
    c.Field("size", &LODGroup::size);
    c.Field("fadeMode", &LODGroup::fadeMode);
    c.Field("animateCrossFading", &LODGroup::animateCrossFading);
}

}  // namespace sortie::engine
