#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "game/interaction/vr/XRInputAction.h"

namespace sortie {

class UITestPointerOver;

// Moves the map camera rig in its own plane: a one-finger drag (begun over a listed screen area) or the VR
// thumbsticks, and a glide to a point that a drag stops.
class TranslateCamera : public engine::Component {
public:
    std::vector<engine::Ref<UITestPointerOver>> uiPointerOvers;  // where a drag may begin; empty: nowhere
    float translateSpeed = 1.0f;  // m per screen fraction; the map view rewrites it every physics step
    engine::Ref<engine::Camera> mapCamera;
    XRInputAction left_controller_Thumbstick;
    XRInputAction right_controller_Thumbstick;
    float limit = 0.0f;  // m either way of the rig's origin
    engine::Vector3 AdjDelta;
    engine::Vector3 _targetPosition;  // world point of the glide
    bool isDragging = false;
    bool autoLerp = false;

    void Update() override;

    void TranslateToPosition(const engine::Vector3& position);

private:
    bool PointerOverArea() const;
    void MoveLocal(float dx, float dy);
};

}  // namespace sortie
