#pragma once

#include "engine/core/Component.h"

namespace sortie {

// Keeps the frame rate of the last frame, in whole frames per second, for the debug overlay.
class FrameRateCounter : public engine::Component {
public:
    static inline int currentFps = 0;

    void Update() override;
};

}  // namespace sortie
