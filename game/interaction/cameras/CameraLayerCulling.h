#pragma once

#include <array>

#include "engine/core/Component.h"

namespace sortie {

// The player's draw distances for the layers that have their own (26 to 31), halved in VR.
class CameraLayerCulling : public engine::Component {
public:
    // m; the graphics settings write them from the level-of-detail slider. 0 draws to the far plane.
    static inline float BackgroundMaxDistance = 0.0f;
    static inline float FarMaxDistance = 0.0f;
    static inline float MiddleMaxDistance = 0.0f;
    static inline float CloseMaxDistance = 0.0f;
    static inline float VeryCloseMaxDistance = 0.0f;
    static inline float SuperCloseMaxDistance = 0.0f;

    std::array<float, 32> distances{};  // m per layer

    void Start() override;

    // Gives the distances to the camera on this object.
    void ApplyDistSettings();
};

}  // namespace sortie
