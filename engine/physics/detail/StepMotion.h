#pragma once

// Private to engine/physics: the motion passes of Bullet's step, for bodies whose velocities the step's other passes
// leave as they are. Never include from outside this folder.

#include <btBulletDynamicsCommon.h>

namespace sortie::engine::detail {

// Bullet's pass before the contacts: every simulated body's velocities damped, and the pose they lead to over the
// step kept as its interpolation frame. A body with no damping keeps its velocities as they are (damping by a factor
// of one), so only the pose is worked out. The bodies here are built without Bullet's additional damping.
void PredictMotion(btRigidBody* const* bodies, int count, btScalar timeStep);

// Bullet's pass after the solver, for a step whose solver left every velocity and pose to the bit as the pass before
// the contacts saw them: each awake simulated body moves to the pose that pass worked out from them, which is what
// the same working out now gives. False, with nothing changed, when a body would be swept continuously (a convex
// shape with a motion threshold while continuous detection is on): that is Bullet's pass to do.
bool MoveToPredicted(btRigidBody* const* bodies, int count, const btDispatcherInfo& info);

// Whether a body would be swept continuously in this step: an awake simulated body with a convex shape and a motion
// threshold, while continuous detection is on.
bool AnySweptBody(btRigidBody* const* bodies, int count, const btDispatcherInfo& info);

}  // namespace sortie::engine::detail
