#pragma once

// Declaration of the camera manager as far as the foundation's helpers use it; the player-interaction code
// completes this class (views, mounts, switching) in this file and its .cpp.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace sortie {

class CameraManager : public engine::Component {
public:
    // The camera of the view being shown.
    static inline engine::Ref<engine::Camera> activeCamera;
};

}  // namespace sortie
