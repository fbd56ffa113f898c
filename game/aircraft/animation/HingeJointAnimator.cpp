/*
 * Feeds a hinge joint's spring a new target angle each frame once a settling delay has passed.
 * Start switches the spring on and schedules SlowStart, which sets act; until then Update leaves
 * the joint alone.
 */
#include "game/aircraft/animation/HingeJointAnimator.h"

#include <cmath>

#include "engine/core/Register.h"

namespace sortie {

void HingeJointAnimator::Start() {
    if (engine::HingeJoint* joint = hinge.get()) joint->useSpring = true;
    Invoke("SlowStart", kSettle);
}

void HingeJointAnimator::Update() {
    engine::HingeJoint* joint = hinge.get();
    if (!act || joint == nullptr) return;
    if (const engine::Transform* follow = followTransform.get()) {
        const engine::Vector3 e = follow->localEulerAngles();
        const float angle = rotateAxis == RotateAxis::X ? e.x : rotateAxis == RotateAxis::Y ? e.y : e.z;
        // Without a followTransform, targetAngle keeps the value it was given.
        targetAngle = Magnitude(angle);
    }
    // The offset is added before the sign is dropped: a local angle of 350 reads 10, and with an
    // offset of -15 the target is |-5| = 5.
    spring = {springStrength, springDamper, std::fabs(targetAngle + targetAngleOffset)};
    joint->spring = spring;
}

}  // namespace sortie

using sortie::HingeJointAnimator;
SORTIE_REGISTER(HingeJointAnimator) {
    using H = HingeJointAnimator;
    c.Field("rotateAxis", &H::rotateAxis);
    c.Field("followTransform", &H::followTransform);
    c.Field("targetAngle", &H::targetAngle);
    c.Field("targetAngleOffset", &H::targetAngleOffset);
    c.Field("springStrength", &H::springStrength);
    c.Field("springDamper", &H::springDamper);
    c.Field("hinge", &H::hinge);
    c.Method("SlowStart", &H::SlowStart);
}
