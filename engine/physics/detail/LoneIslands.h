#pragma once

// Private to engine/physics: the island and solver passes of a step in which every simulated body is on its own.
// Never include from outside this folder.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace sortie::engine::detail {

// Bullet's island pass joins the bodies that touch, are near (a pair in the broadphase) or share a joint into
// islands, and its solver pass then works out every island's contacts and joints, writing each body's velocities
// back. With no joint and no contact to solve, the solver leaves velocities and poses as they are, and the passes
// come down to each island's sleep and the write-back, done here without Bullet's sorts and solver bodies.

// What TagLoneIslands found.
enum class LoneIslands {
    None,    // something to solve: the step is Bullet's
    Apart,   // nothing to solve, and every body an island of its own (tagged so)
    Joined,  // nothing to solve, but some bodies near each other share an island (left to Bullet's island pass)
};

// Whether the world's step has nothing for the solver: no joint, no predictive contact, no manifold that the solver
// would take in (one with contacts or a kinematic body, between objects that respond to each other), and no force,
// torque or gyroscopic term on any simulated body for the solver to apply. When so, the simulated bodies are listed
// in bodies (in the order of the world's objects) and tagged as the island pass tags bodies on their own (each its
// own island by that order; static and kinematic objects in none), which is what the pass gives unless two bodies
// near each other join: then Joined asks for the island pass itself.
// moving, when given, lists the world's simulated objects (those neither static nor kinematic) in its order, and
// every other object already holds what the pass gives it (no island, no companion, a hit fraction of one), as it
// does after any island pass while no object came or went and none changed its kind: only those listed are tagged.
// pairsPassedOver, when given with moving, lets the broadphase's pairs go unread while fewer than two of the listed
// objects join islands (a pair joins two such objects, and only simulated ones do), counting the steps that did so.
LoneIslands TagLoneIslands(btDiscreteDynamicsWorld& world, int predictiveManifolds, std::vector<btRigidBody*>& bodies,
                           const std::vector<btCollisionObject*>* moving = nullptr,
                           std::uint64_t* pairsPassedOver = nullptr);

// The objects neither static nor kinematic, in the order of objects.
void ListMoving(const btCollisionObjectArray& objects, std::vector<btCollisionObject*>& moving);

// What the island and solver passes do to a world TagLoneIslands found nothing to solve in, once its bodies carry
// their island tags: an island neither active nor kept awake sleeps, a sleeping member of an awake one is let sleep
// again from the start; an awake kinematic body wakes what its manifolds meet; every body of an island with an active
// member keeps its velocities and its pose, written back as the solver writes them. bodies: those TagLoneIslands
// listed; apart: it found them Apart; islands: scratch. True when no velocity changed in its bits (none had a negative
// zero for the write-back to turn positive).
bool SolveLoneIslands(btDiscreteDynamicsWorld& world, const btContactSolverInfo& info,
                      const std::vector<btRigidBody*>& bodies, bool apart, std::vector<unsigned char>& islands);

// Whether no body of bodies[0..count) could make a predictive contact in this step (none that is awake, simulated
// and convex has a swept-motion threshold while continuous detection is on) and none is left from the last step.
// When so, each body's hit fraction is reset as Bullet's pass resets it and true is returned.
bool NoPredictiveContacts(btRigidBody* const* bodies, int count, const btDispatcherInfo& info, int predictiveManifolds);

}  // namespace sortie::engine::detail
