#pragma once

// The free camera: when its rig has nothing left to follow (the aircraft is gone), it takes the controls away and
// backs the camera off diagonally from the last point it showed.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class CameraMountScript;
class SmoothFollowCSharp;

class CameraFreeMode : public engine::Component {
public:
    // Scale of the free camera's zoom-out range: 1 in the air, 0.1 for ground vehicles.
    static inline float zoomOutRange_Factor = 1.0f;
    static constexpr float kFirstCheck = 8.0f;   // s
    static constexpr float kCheckPeriod = 1.0f;  // s
    static constexpr float kZoomOutRate = 0.2f;  // of the remaining range per second

    engine::Ref<CameraMountScript> mountScript;    // none counts as a mount without a mount point
    engine::Ref<SmoothFollowCSharp> smoothFollow;  // none counts as a follow without a target
    bool _status = false;                          // the free camera has taken over
    float zoomOutRange = 500.0f;                   // m
    engine::Ref<engine::Transform> tEndPos;
    engine::Ref<engine::Transform> tAttachPos;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SlowUpdate();
};

}  // namespace sortie
