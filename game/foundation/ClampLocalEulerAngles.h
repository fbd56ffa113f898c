#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sortie {

// Keeps its object's local Euler angles inside per-axis limits, checked every 0.1 s while enabled. A limit pair
// with min above max is a range through 0 (min 350, max 10 allows 350..360 and 0..10).
class ClampLocalEulerAngles : public engine::Component {
public:
    engine::Vector3 minEulerAngles;  // degrees
    engine::Vector3 maxEulerAngles;  // degrees

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();

    // Angle, min and max reduced into 0..360 first.
    static float ClampAngle(float angle, float min, float max);
    static engine::Vector3 ClampAngleVector3(const engine::Vector3& angle, const engine::Vector3& min,
                                             const engine::Vector3& max);
};

}  // namespace sortie
