#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace sortie {

// Shows the stall warning object while the shared flag is set, checked every 0.5 s while enabled.
class TextStallController : public engine::Component {
public:
    static constexpr float kCheckSeconds = 0.5f;

    // Shared by all: the stall warning is to be shown.
    static inline bool show = false;

    engine::Ref<engine::GameObject> GO_textStall;

    void OnEnable() override;
    void OnDisable() override;
    void SlowUpdate();
};

// Frees an off-screen picture's memory while it is hidden.
class RenderTextureReleaseOnDisable : public engine::Component {
public:
    engine::RenderTextureRef targetRenderTexture;
    void OnDisable() override;
};

// Zoom limits carried by the content for the map canvas; no behaviour.
class ZoomInfo : public engine::Component {
public:
    float defaultZoom = 5.0f;
    float maxZoomIn = 2.5f;
    float maxZoomOut = 10.0f;
};

// A marker carried by the content; no behaviour.
class DisableStallText : public engine::Component {};

}  // namespace sortie
