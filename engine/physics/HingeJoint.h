#pragma once

#include "engine/physics/Joint.h"

namespace sortie::engine {

// Turns about `axis` through `anchor`. The spring pulls the angle toward spring.targetPosition; the motor drives
// the angular velocity toward motor.targetVelocity with at most motor.force; the limits keep min..max degrees.
class HingeJoint : public Joint {
public:
    bool useSpring = false;
    JointSpring spring;
    bool useMotor = false;
    JointMotor motor;
    bool useLimits = false;
    JointLimits limits;

    Kind kind() const override { return Kind::Hinge; }
    // Degrees from the pose when the joint was made, positive turning about the axis.
    float angle() const { return angle_; }
    float velocity() const { return velocity_; }  // degrees per second
    void StoreAngle(float angle, float velocity) {
        angle_ = angle;
        velocity_ = velocity;
    }

private:
    float angle_ = 0.0f;
    float velocity_ = 0.0f;
};

}  // namespace sortie::engine
