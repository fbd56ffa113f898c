#pragma once

// The camera zoom of the menu and the tactical map as far as the map uses it: an automatic zoom to an orthographic
// size, and the two-finger pinch that stops it. The front-end code completes this class (VR zoom buttons) in this
// file and its .cpp.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace sortie {

class UITestPointerOver;

class PinchZoom : public engine::Component {
public:
    static constexpr float kMinOrthoSize = 0.1f;

    std::vector<engine::Ref<UITestPointerOver>> uiPointerOvers;  // where a pinch may start; empty: anywhere
    engine::Ref<engine::Camera> fovCamera;
    float perspectiveZoomSpeed = 0.2f;
    float orthoZoomSpeed = 350.0f;
    float minZoom = 10.0f, maxZoom = 60.0f;  // field of view, degrees
    float pcZoomSpeed = 30.0f;
    float targetOrthoSize = 0.0f;
    bool isDragging = false;
    bool autoLerp = false;

    void Update() override;

    void ZoomToOrthoSize(float targetSize);

private:
    bool PointerOverArea() const;
};

}  // namespace sortie
