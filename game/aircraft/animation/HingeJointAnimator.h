#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint.h"

namespace sortie {

// Turns a physical hinge joint's spring target to follow the magnitude of a transform's local angle about one axis
// (a flexing wing tip follows the animated wing).
class HingeJointAnimator : public engine::Component {
public:
    // The instruments' axis choice; the values are the content's.
    enum class RotateAxis { X = 0, Y = 1, Z = 2 };

    static constexpr float kSettle = 5.0f;  // s after start before it acts

    RotateAxis rotateAxis = RotateAxis::Z;
    engine::Ref<engine::Transform> followTransform;
    float targetAngle = 0.0f;
    float targetAngleOffset = 0.0f;
    float springStrength = 10000.0f;
    float springDamper = 10000.0f;
    engine::Ref<engine::HingeJoint> hinge;
    bool act = false;
    engine::JointSpring spring;  // the spring last set

    void Start() override;
    void Update() override;
    void SlowStart() { act = true; }

    // A local angle 0..360 as a magnitude: above 180 it counts from 360 (350 reads 10).
    static float Magnitude(float localAngle) { return localAngle > 180.0f ? 360.0f - localAngle : localAngle; }
};

}  // namespace sortie
