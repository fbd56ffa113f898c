#pragma once

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace sortie {

// Frees an off-screen picture's memory while it is hidden.
class RenderTextureReleaseOnDisable : public engine::Component {
public:
    engine::RenderTextureRef targetRenderTexture;
    void OnDisable() override;
};

}  // namespace sortie
