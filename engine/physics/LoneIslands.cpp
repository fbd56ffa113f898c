#include "engine/physics/detail/LoneIslands.h"

#include "engine/physics/detail/StepMotion.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <cstring>
#include <vector>

namespace sortie::engine::detail {

namespace {

constexpr int kGyroscopicTerms = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                 BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;

bool IsZero(const btVector3& v) {
    return v.x() == 0 && v.y() == 0 && v.z() == 0;
}

// Whether the solver, given the body alone, would change nothing but what SolveLoneIslands writes.
bool NothingToApply(const btRigidBody& body) {
    return IsZero(body.getTotalForce()) && IsZero(body.getTotalTorque()) && (body.getFlags() & kGyroscopicTerms) == 0;
}

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

// Whether at least two of the objects join islands.
bool TwoJoin(const std::vector<btCollisionObject*>& objects) {
    int joining = 0;
    for (const btCollisionObject* o : objects)
        if (o->mergesSimulationIslands() && ++joining == 2) return true;
    return false;
}

}  // namespace

void ListMoving(const btCollisionObjectArray& objects, std::vector<btCollisionObject*>& moving) {
    moving.clear();
    for (int i = 0; i < objects.size(); ++i)
        if (!objects[i]->isStaticOrKinematicObject()) moving.push_back(objects[i]);
}

LoneIslands TagLoneIslands(btDiscreteDynamicsWorld& world, int predictiveManifolds, std::vector<btRigidBody*>& bodies,
                           const std::vector<btCollisionObject*>* moving, std::uint64_t* pairsPassedOver) {
    bodies.clear();
    if (world.getNumConstraints() != 0 || predictiveManifolds != 0) return LoneIslands::None;
    if (!world.getSimulationIslandManager()->getSplitIslands()) return LoneIslands::None;
    // Two bodies near each other share an island, contacts or none.
    bool joined = false;
    btOverlappingPairCache* cache = world.getPairCache();
    const int pairCount = cache->getNumOverlappingPairs();
    if (pairCount != 0 && pairsPassedOver != nullptr && moving != nullptr && !TwoJoin(*moving)) {
        // An object that joins islands is simulated, so listed: with fewer than two of them listed, no pair joins.
        ++*pairsPassedOver;
    } else if (pairCount != 0) {
        const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
        for (int i = 0; i < pairCount; ++i) {
            const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            if (a != nullptr && b != nullptr && a->mergesSimulationIslands() && b->mergesSimulationIslands()) {
                joined = true;
                break;
            }
        }
    }
    // A manifold between objects that respond to each other goes to the solver: its contacts are solved, and a
    // kinematic body in it is given a solver body of its own.
    btDispatcher& dispatcher = *world.getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    btPersistentManifold* const* all = manifolds != 0 ? dispatcher.getInternalManifoldPointer() : nullptr;
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = all[i];
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (m->getNumContacts() == 0 && !a->isKinematicObject() && !b->isKinematicObject()) continue;
        if (dispatcher.needsResponse(a, b)) return LoneIslands::None;
    }
    // Each body its own island, numbered in the order of the objects; the others in none. Objects tagged before a
    // body turns the shortcut down are tagged again by the island pass, as are those of joined islands.
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    int island = 0;
    const int count = moving != nullptr ? static_cast<int>(moving->size()) : objects.size();
    for (int i = 0; i < count; ++i) {
        btCollisionObject* o = moving != nullptr ? (*moving)[static_cast<std::size_t>(i)] : objects[i];
        if (!o->isStaticOrKinematicObject()) {
            btRigidBody* body = btRigidBody::upcast(o);
            if (body == nullptr || !NothingToApply(*body)) return LoneIslands::None;
            bodies.push_back(body);
            o->setIslandTag(island++);
            o->setCompanionId(-1);
        } else {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
        o->setHitFraction(btScalar(1));
    }
    return joined ? LoneIslands::Joined : LoneIslands::Apart;
}

bool SolveLoneIslands(btDiscreteDynamicsWorld& world, const btContactSolverInfo& info,
                      const std::vector<btRigidBody*>& bodies, bool apart, std::vector<unsigned char>& islands) {
    // The islands are numbered below the number of bodies. An island with a member active or kept from sleeping
    // stays awake, a sleeping member let sleep again from the start; in any other every member sleeps (the step's
    // rest timing asked for it). A body on its own is its island.
    constexpr unsigned char kAwake = 1, kSolved = 2;
    if (apart) {
        for (btRigidBody* body : bodies) {
            const int state = body->getActivationState();
            if (state != ACTIVE_TAG && state != DISABLE_DEACTIVATION) body->setActivationState(ISLAND_SLEEPING);
        }
    } else {
        islands.assign(bodies.size(), 0);
        for (const btRigidBody* body : bodies) {
            const int state = body->getActivationState();
            if (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION) islands[body->getIslandTag()] = kAwake;
        }
        for (btRigidBody* body : bodies) {
            if (islands[body->getIslandTag()] == kAwake) {
                if (body->getActivationState() == ISLAND_SLEEPING) {
                    body->setActivationState(WANTS_DEACTIVATION);
                    body->setDeactivationTime(btScalar(0));
                }
            } else {
                body->setActivationState(ISLAND_SLEEPING);
            }
        }
    }
    // An awake kinematic body wakes what its manifolds meet (those without contacts too, unless Bullet is told to
    // pass over them).
    btDispatcher& dispatcher = *world.getDispatcher();
    const bool onlyTouching = world.getDispatchInfo().m_deterministicOverlappingPairs;
    const int manifolds = dispatcher.getNumManifolds();
    btPersistentManifold* const* all = manifolds != 0 ? dispatcher.getInternalManifoldPointer() : nullptr;
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = all[i];
        if (onlyTouching && m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING) continue;
        if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse())
            b->activate();
        if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse())
            a->activate();
    }
    // An island with an active member goes to the solver, whose write-back of a body with nothing to solve is its
    // velocities with no impulse and no force added (which turns a negative zero positive), its pose as it was, and
    // no solver body left.
    if (!apart)
        for (const btRigidBody* body : bodies)
            if (body->isActive()) islands[body->getIslandTag()] |= kSolved;
    const btVector3 none(0, 0, 0);
    bool kept = true;
    for (btRigidBody* body : bodies) {
        const bool solved = apart ? body->isActive() : (islands[body->getIslandTag()] & kSolved) != 0;
        if (!solved || body->getInvMass() == 0) continue;
        const btVector3 v = (body->getLinearVelocity() + none) + none;
        const btVector3 w = (body->getAngularVelocity() + none) + none;
        kept = kept && SameBits(v, body->getLinearVelocity()) && SameBits(w, body->getAngularVelocity());
        body->setLinearVelocity(v);
        body->setAngularVelocity(w);
        if (info.m_splitImpulse) {
            const btTransform pose = body->getWorldTransform();
            body->setWorldTransform(pose);
        }
        body->setCompanionId(-1);
    }
    return kept;
}

bool NoPredictiveContacts(btRigidBody* const* bodies, int count, const btDispatcherInfo& info,
                          int predictiveManifolds) {
    if (predictiveManifolds != 0 || AnySweptBody(bodies, count, info)) return false;
    for (int i = 0; i < count; ++i)
        bodies[i]->setHitFraction(btScalar(1));
    return true;
}

}  // namespace sortie::engine::detail
