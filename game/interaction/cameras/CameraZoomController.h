#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace sortie {

// Owns the field of view: one value shared by every camera, clamped by each to its own limits every frame, so a
// zoom survives view changes.
class CameraZoomController : public engine::Component {
public:
    static inline float defaultFOV = 60.0f;  // degrees
    static inline float maxFOV = 75.0f;
    static inline float minFOV = 15.0f;
    static inline float currentFOV = 60.0f;

    float minFOV_override = 15.0f;
    float maxFOV_override = 75.0f;
    engine::Ref<engine::Camera> childCamera;
    engine::Ref<engine::Camera> childCamera1;
    bool allowResetZoom = true;
    float _minFOV = 15.0f;
    float _maxFOV = 75.0f;

    void Start() override;
    void Update() override;

    void ResetZoom();

private:
    // The object's first camera as last looked up: components are only ever added after it, so while it lives it
    // stays the one a lookup finds; once it is gone the lookup is made again.
    engine::Ref<engine::Camera> own_;
};

}  // namespace sortie
