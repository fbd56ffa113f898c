/*
 * Switches the global fog setting off before a render and puts the saved value back after it.
 */
#include "game/environment/DisableFogCamera.h"

#include "engine/core/Register.h"
#include "engine/render/RenderSystem.h"

namespace sortie {

void DisableFogCamera::OnPreRender() {
    fog_ = engine::RenderSettings::Get().fog;
    saved_ = true;
    engine::RenderSettings::Get().fog = false;
}

void DisableFogCamera::OnPostRender() {
    // Without a saved value, fog_ would overwrite the scene's setting with a stale one.
    if (!saved_) return;
    engine::RenderSettings::Get().fog = fog_;
    saved_ = false;
}

}  // namespace sortie

using sortie::DisableFogCamera;
SORTIE_REGISTER(DisableFogCamera) {
    c.Method("OnPreRender", &DisableFogCamera::OnPreRender);
    c.Method("OnPostRender", &DisableFogCamera::OnPostRender);
}
