/*
 * Releases the assigned render texture whenever the component is disabled, and does nothing if
 * none is assigned.
 */
#include "game/interaction/RenderTextureReleaseOnDisable.h"

#include "engine/core/Register.h"

namespace sortie {

void RenderTextureReleaseOnDisable::OnDisable() {
    if (targetRenderTexture) targetRenderTexture->Release();
}

}  // namespace sortie

using sortie::RenderTextureReleaseOnDisable;
SORTIE_REGISTER(RenderTextureReleaseOnDisable) {
    c.Field("targetRenderTexture", &RenderTextureReleaseOnDisable::targetRenderTexture);
}
