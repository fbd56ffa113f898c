#pragma once

// Declaration of the free camera as far as the control modes use it; the camera code completes this class (mount,
// follow, zoom-out glide) in this file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class CameraFreeMode : public engine::Component {
public:
    // Scale of the free camera's zoom-out range: 1 in the air, 0.1 for ground vehicles.
    static inline float zoomOutRange_Factor = 1.0f;
};

}  // namespace sortie
