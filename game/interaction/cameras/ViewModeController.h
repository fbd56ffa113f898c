#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace sortie {

class CameraMountZoomPan;
class SmoothFollowCSharp;

// Places the cineview rig for the chase view (the follow component carries it behind the player) or the fly-by
// (the rig waits ahead on the flight path and the camera turns after the aircraft as it passes).
class ViewModeController : public engine::Component {
public:
    static constexpr float kFlyByLeadSeconds = 5.0f;    // s ahead along the velocity
    static constexpr float kFlyByMinSpeed = 10.0f;      // m/s; slower: ahead of the nose
    static constexpr float kFlyByNoseDistance = 30.0f;  // m

    engine::Ref<CameraMountZoomPan> camZoomPan;
    engine::Ref<SmoothFollowCSharp> smoothFollow;
    engine::Ref<engine::Transform> tCamera;
    engine::Ref<engine::Transform> tLookTarget;
    engine::Ref<engine::Rigidbody> lookTargetRigid;
    int mode = 1;  // 1 chase, 2 fly-by
    engine::Ref<engine::GameObject> acf;
    engine::Ref<engine::Transform> t;

    void Start() override;
    void Update() override;

    void ExecuteMode(int newMode);

private:
    void SetListener(bool on);
};

}  // namespace sortie
