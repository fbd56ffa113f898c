/*
 * Moves bodies in two passes: PredictMotion damps each dynamic body's velocity and writes its pose
 * at the end of the step into its interpolation transform, then MoveToPredicted takes the awake
 * ones there. If any body may need a continuous sweep, the second pass moves none and returns
 * false.
 */
#include "engine/physics/detail/StepMotion.h"

namespace sortie::engine::detail {

void PredictMotion(btRigidBody* const* bodies, int count, btScalar timeStep) {
    for (int i = 0; i < count; ++i) {
        btRigidBody* body = bodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0) body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

bool AnySweptBody(btRigidBody* const* bodies, int count, const btDispatcherInfo& info) {
    if (!info.m_useContinuous) return false;
    for (int i = 0; i < count; ++i) {
        const btRigidBody* body = bodies[i];
        if (body->isActive() && !body->isStaticOrKinematicObject() && body->getCcdSquareMotionThreshold() != 0 &&
            body->getCollisionShape()->isConvex())
            return true;
    }
    return false;
}

bool MoveToPredicted(btRigidBody* const* bodies, int count, const btDispatcherInfo& info) {
    // Asked before the loop, so a false return leaves every pose and hit fraction as it was.
    if (AnySweptBody(bodies, count, info)) return false;
    for (int i = 0; i < count; ++i) {
        btRigidBody* body = bodies[i];
        body->setHitFraction(btScalar(1));
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        // A copy, because proceedToTransform also writes the interpolation transform.
        const btTransform predicted = body->getInterpolationWorldTransform();
        body->proceedToTransform(predicted);
    }
    return true;
}

}  // namespace sortie::engine::detail
