#pragma once

// Private to engine/physics: the island and solver passes of a step in which every simulated body is on its own.
// Never include from outside this folder.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace sortie::engine::detail {

// Bullet's island pass joins the bodies that touch, are near (a pair in the broadphase) or share a joint into
// islands, and its solver pass then works out every island's contacts and joints, writing each body's velocities
// back. With no body near another, no joint and no contact to solve, every island is one body, and the solver
// leaves velocities and poses as they are. These do what the two passes do then, without their unions, sorts and
// solver bodies.

// Whether each simulated body of the world is an island of its own with nothing to solve: no pair of two bodies
// that join islands, no joint, no predictive contact, no manifold that the solver would take in (one with contacts
// or a kinematic body, between objects that respond to each other), and no force, torque or gyroscopic term on any
// body for the solver to apply. When it is, the objects are tagged as the island pass tags them (each body its own
// island in the order of the world's objects; static and kinematic ones in none), the bodies are listed in bodies
// and true is returned; otherwise false, and the tags are left for the island pass to set.
bool TagLoneIslands(btDiscreteDynamicsWorld& world, int predictiveManifolds, std::vector<btRigidBody*>& bodies);

// What the island and solver passes do to a world TagLoneIslands accepted: a body left to sleep (not active and not
// kept awake) sleeps; a kinematic body wakes what its manifolds meet; every awake body keeps its velocities and its
// pose, written back as the solver writes them. bodies: those TagLoneIslands listed. True when no velocity changed
// in its bits (none had a negative zero for the write-back to turn positive).
bool SolveLoneIslands(btDiscreteDynamicsWorld& world, const btContactSolverInfo& info,
                      const std::vector<btRigidBody*>& bodies);

// Whether no body of bodies[0..count) could make a predictive contact in this step (none that is awake, simulated
// and convex has a swept-motion threshold while continuous detection is on) and none is left from the last step.
// When so, each body's hit fraction is reset as Bullet's pass resets it and true is returned.
bool NoPredictiveContacts(btRigidBody* const* bodies, int count, const btDispatcherInfo& info, int predictiveManifolds);

}  // namespace sortie::engine::detail
