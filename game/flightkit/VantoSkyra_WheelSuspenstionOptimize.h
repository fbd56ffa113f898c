#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class Animator;
}

namespace sortie {

class VantoSkyra_WheelSuspensionAnimator;

// Switches a kit aircraft's suspension animators off while the gear animation is away from its down pose.
class VantoSkyra_WheelSuspenstionOptimize : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.25f;  // s
    static constexpr float kDownPose = 0.01f;    // normalized gear time up to which the gear counts as down

    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<VantoSkyra_WheelSuspensionAnimator>> wheelCodes;
    int gearAnimationLayer = 3;
    bool reverse = false;
    float gearAnimationTime = 0.0f;

    void Start() override;
    void SlowUpdate();
};

}  // namespace sortie
