#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie::engine {
class WheelCollider;
}

namespace sortie {

// Nose-wheel steering of an own-model aircraft: copies the animated nose wheel's angle (the mixer's steering clip)
// into the wheel collider while it has hydraulic authority.
class WheelColliderSteering : public engine::Component {
public:
    enum class RefAxis { X = 0, Y = 1, Z = 2 };

    static constexpr float kTickPeriod = 0.05f;  // s
    static constexpr int kWheelLayer = 25;

    RefAxis refAxis = RefAxis::Y;
    engine::Ref<engine::WheelCollider> wheelCollider;
    engine::Ref<engine::Transform> steeringRef;
    float steeringAngle = 0.0f;  // degrees, -180..180
    float steerDir = 1.0f;
    bool act = true;  // hydraulic authority, written by the steering gate

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void SlowUpdate();
};

}  // namespace sortie
