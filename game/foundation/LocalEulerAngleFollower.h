#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sortie {

// Follows a source's local Euler angles with separate scale factors for positive and negative angles, every
// `updateRate` s while enabled.
class LocalEulerAngleFollower : public engine::Component {
public:
    engine::Ref<engine::Transform> tSource;
    engine::Ref<engine::Transform> tDest;
    float updateRate = 0.05f;  // s
    engine::Vector3 positiveMultiplier = engine::Vector3::one();
    engine::Vector3 negativeMultiplier = engine::Vector3::one();

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();

    // Modulo 360 keeping the sign of the remainder, then minus 360 above 180.
    static float NormalizeAngle(float angle);
    static engine::Vector3 NormalizeAngles(const engine::Vector3& angles);
};

}  // namespace sortie
