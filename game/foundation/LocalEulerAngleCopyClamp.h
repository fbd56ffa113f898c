#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sortie {

// Follows a source's local Euler angles inside per-axis limits, smoothed, every 0.05 s while enabled.
class LocalEulerAngleCopyClamp : public engine::Component {
public:
    engine::Ref<engine::Transform> tSource;
    engine::Ref<engine::Transform> tDest;
    engine::Vector3 max;                 // degrees, per axis
    engine::Vector3 min;                 // degrees, per axis
    float response_speed = 4.0f;         // 1/s
    float x = 0.0f, y = 0.0f, z = 0.0f;  // current output angles, degrees

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();

    // Above 180 counts as negative, then clamped.
    static float ClampAngle(float input, float min, float max);
};

}  // namespace sortie
