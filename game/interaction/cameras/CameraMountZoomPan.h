#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace sortie {

class CameraZoomPanTouchController;
class SimAircraft;

// Turns a camera mount with a finger drag or the named look axes, within pitch limits that close in near the
// ground, and applies the pinch zoom to the shared field of view.
class CameraMountZoomPan : public engine::Component {
public:
    static constexpr float kNoGroundDistance = -100.0f;
    static constexpr float kGroundNear = 50.0f;       // m: closer to the ground the pitch limits close in
    static constexpr int kGroundLayers = 272;         // water and ground (layers 4 and 8)
    static constexpr float kFovPerTurnSense = 70.0f;  // degrees of field of view for a turn sense of 1
    // Shared by every mount: a telescope sight lowers it.
    static inline float telescopeHeadTurnSense = 1.0f;

    int mainCameraIndex = -1;  // -1: works in every view; otherwise only while that view is shown
    engine::Ref<SimAircraft> ref_simaircraft_for_tail_cam_only;
    engine::Ref<engine::Transform> ref_for_spect_mode;  // the unit being spectated
    float rotationXSense = 5.0f;                        // replaced every frame
    float rotationYSense = -5.0f;
    float OffsetX = 0.0f, OffsetY = 0.0f;  // degrees, the look at rest
    engine::Vector3 v3Org;                 // local Euler angles at start
    float x = 0.0f;                        // pitch offset, degrees (positive looks down)
    float y = 0.0f;                        // yaw offset, degrees (positive looks right)
    bool groundMode = false;
    bool ignoreZoomHeadTurnSense = false;
    float zoomHeadTurnSenseFactor = 1.0f;
    float maxX = 145.0f;
    float maxY = 3600.0f;
    engine::Ref<CameraZoomPanTouchController> camZoomPanTouch;
    float gndDist = kNoGroundDistance;  // m
    engine::RaycastHit hit;
    float maxX_neg = -145.0f, maxX_pos = 145.0f;  // current pitch limits
    // Kept for the content; nothing reads them.
    int terrainWaterlayer = 0;
    bool enableZoom = true;
    float extraZoomSense = 1.0f;
    bool reverseX = false, reverseY = false;

    void Start() override;
    void Update() override;

    void ResetZoomPan();
    void SetXYRotation(const engine::Vector2& xyRotation);

private:
    void UpdateLimits();
    // Turns the mount to these local Euler angles unless the last turn wrote the very same ones and the mount's
    // local rotation is still what it left: a look held still then costs the mount and its camera no new pose.
    void Turn(const engine::Vector3& angles);

    struct Written {
        engine::Vector3 angles;       // as passed
        engine::Quaternion rotation;  // the local rotation they gave
        engine::Vector3 readBack;     // the local Euler angles they read back as
        bool made = false;
    } written_;
};

}  // namespace sortie
