#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class CameraManager;

// Keeps its object (VR screens) on the camera of the active view.
class AutoAttachToActiveCamera : public engine::Component {
public:
    engine::Ref<CameraManager> cameraManager;
    engine::Ref<engine::Transform> t;

    void Start() override;
    void SlowUpdate();
};

}  // namespace sortie
