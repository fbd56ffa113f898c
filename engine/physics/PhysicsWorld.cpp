#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerEdits.h"
#include "engine/core/Transform.h"
#include "engine/physics/ApartCuts.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/ApartPrimitives.h"
#include "engine/physics/detail/BoundsWalk.h"
#include "engine/physics/detail/BulletChunks.h"
#include "engine/physics/detail/BulletRecords.h"
#include "engine/physics/detail/ColumnCeiling.h"
#include "engine/physics/detail/ExactRay.h"
#include "engine/physics/detail/FrameProducts.h"
#include "engine/physics/detail/FreeBodies.h"
#include "engine/physics/detail/GroundApart.h"
#include "engine/physics/detail/GroundReach.h"
#include "engine/physics/detail/HeightfieldShape.h"
#include "engine/physics/detail/HeldLanes.h"
#include "engine/physics/detail/HeldShift.h"
#include "engine/physics/detail/IgnoredPairs.h"
#include "engine/physics/detail/LoneIslands.h"
#include "engine/physics/detail/MeshShape.h"
#include "engine/physics/detail/NarrowPools.h"
#include "engine/physics/detail/SameFrame.h"
#include "engine/physics/detail/ShapeBox.h"
#include "engine/physics/detail/StaticTreeBroadphase.h"
#include "engine/physics/detail/StepMotion.h"
#include "engine/physics/detail/TerrainRay.h"
#include "engine/physics/detail/VelocityLimits.h"
#include "engine/physics/detail/WeldFold.h"
#include "engine/physics/detail/WeldedIntegration.h"
#include "engine/physics/detail/WheelRoom.h"

namespace sortie::engine {

using detail::BodyRec;
using detail::ColliderRec;
using detail::ExactRay;
using detail::FromBt;
using detail::HeldBox;
using detail::JointRec;
using detail::ShapeDesc;
using detail::ToBt;
using detail::WeldPart;

namespace {

constexpr float kMaxRayLength = 1.0e6f;  // m: "infinite" rays stop here, well inside float precision
constexpr float kMinExtent = 1e-4f;

// Surfaces combine by the average, as designers tune them.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

ColliderRec* RecOfShape(const btCollisionShape* s) {
    return s == nullptr ? nullptr : static_cast<ColliderRec*>(s->getUserPointer());
}

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 AbsScale(const Vector3& s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

float MaxComponent(const Vector3& v) {
    return std::max({v.x, v.y, v.z});
}

int LayerOf(const ColliderRec* r) {
    const GameObject* go = r->collider->gameObject();
    return go ? go->layer() : 0;
}

}  // namespace

struct PhysicsWorld::Impl {
    // Bullet asks the dispatcher before every narrow-phase test: the layer matrix, ignored pairs and the
    // trigger and body rules are applied here.
    class Dispatcher : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* config, Impl* impl) : btCollisionDispatcher(config), impl_(impl) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            // Sleeping bodies keep their contacts with each other and with the static world as they were.
            if (Resting(a) && Resting(b)) return false;
            // Bodies a joint links touch only when the joint lets them (Bullet keeps the links on the bodies).
            if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
            if (impl_->LeavesOutShapeless(a, b)) return false;
            return impl_->ObjectsMayTouch(a, b);
        }
        bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
            return a->hasContactResponse() && b->hasContactResponse() &&
                   !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
        }
        // Nothing moves during a contact pass: an object's travel is taken once in each (see Travelled).
        void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                       btDispatcher* dispatcher) override {
            ++impl_->travelStamp;
            if (impl_->self.walkPairsInLine && pairs == impl_->broadphase.getOverlappingPairCache() &&
                !info.m_deterministicOverlappingPairs && getNearCallback() == &NearPair) {
                WalkPairs(pairs->getOverlappingPairArray(), info);
                return;
            }
            btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        }
        // Bullet's walk of the broadphase's pairs, less its callback object: the pairs in the cache's order, each
        // handed to the near callback with this dispatcher, none of them removed (the callback removes none); a pair
        // with no algorithm whose body has no solids is left out in line, as the callback would leave it.
        void WalkPairs(btBroadphasePairArray& pairs, const btDispatcherInfo& info) {
            impl_->pairsWalkedInLine += static_cast<std::uint64_t>(pairs.size());
            for (int i = 0; i < pairs.size(); ++i) {
                btBroadphasePair& pair = pairs[i];
                if (pair.m_algorithm == nullptr && pair.m_internalInfo1 == nullptr &&
                    impl_->LeavesOutShapeless(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                                              static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)))
                    continue;
                NearPair(pair, *this, info);
            }
        }

        Impl* impl() const { return impl_; }

    private:
        Impl* impl_;
    };

    // Kinematic bodies take their velocity from their motion over the step; welded bodies, kinematic to Bullet
    // but posed from their carriers and touching nothing, need none.
    class DynamicsWorld : public btDiscreteDynamicsWorld {
    public:
        DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                      Impl* impl)
            : btDiscreteDynamicsWorld(d, b, s, c), impl_(impl) {}

        // Bullet refits the box of every active object at each step; moving ones keep looser boxes here.
        void updateAabbs() override { impl_->UpdateActiveBounds(); }

        std::uint64_t loneSteps = 0;            // see skipLoneIslands
        std::uint64_t lonePairsPassedOver = 0;  // see passPairsOfOneJoiner

    protected:
        // With nothing to solve, the island and solver passes come down to each island's sleep and a write-back (see
        // detail::TagLoneIslands); no body that could make a predictive contact, to resetting hit fractions.
        void calculateSimulationIslands() override {
            const detail::LoneIslands found =
                impl_->self.skipLoneIslands
                    ? detail::TagLoneIslands(*this, m_predictiveManifolds.size(), loneBodies_,
                                             impl_->MovingObjects(solverRan_),
                                             impl_->self.passPairsOfOneJoiner ? &lonePairsPassedOver : nullptr)
                    : detail::LoneIslands::None;
            solverRan_ = false;
            lone_ = found != detail::LoneIslands::None;
            apart_ = found == detail::LoneIslands::Apart;
            if (found != detail::LoneIslands::Apart) btDiscreteDynamicsWorld::calculateSimulationIslands();
        }
        void solveConstraints(btContactSolverInfo& info) override {
            if (!lone_) {
                solverRan_ = true;
                btDiscreteDynamicsWorld::solveConstraints(info);
                return;
            }
            kept_ = detail::SolveLoneIslands(*this, info, loneBodies_, apart_, loneIslands_);
            ++loneSteps;
        }
        // The motion passes: no damping to apply to a body without; after a solver that changed nothing, the poses
        // the first pass worked out are where the bodies go.
        void predictUnconstraintMotion(btScalar timeStep) override {
            kept_ = false;
            if (!impl_->self.skipLoneIslands) {
                btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
                return;
            }
            detail::PredictMotion(m_nonStaticRigidBodies.size() ? &m_nonStaticRigidBodies[0] : nullptr,
                                  m_nonStaticRigidBodies.size(), timeStep);
        }
        void integrateTransforms(btScalar timeStep) override {
            if (lone_ && kept_ && !m_applySpeculativeContactRestitution &&
                detail::MoveToPredicted(m_nonStaticRigidBodies.size() ? &m_nonStaticRigidBodies[0] : nullptr,
                                        m_nonStaticRigidBodies.size(), getDispatchInfo()))
                return;
            btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        }
        void createPredictiveContacts(btScalar timeStep) override {
            if (impl_->self.skipLoneIslands &&
                detail::NoPredictiveContacts(m_nonStaticRigidBodies.size() ? &m_nonStaticRigidBodies[0] : nullptr,
                                             m_nonStaticRigidBodies.size(), getDispatchInfo(),
                                             m_predictiveManifolds.size()))
                return;
            btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        }
        void saveKinematicState(btScalar timeStep) override {
            const auto save = [timeStep](BodyRec& b) {
                if (b.inWorld && b.weldedTo == nullptr && b.body->isKinematicObject() &&
                    b.body->getActivationState() != ISLAND_SLEEPING)
                    b.body->saveKinematicState(timeStep);
            };
            if (impl_->self.walkFreeBodies) {
                for (BodyRec* b : impl_->FreeBodies())
                    save(*b);
            } else {
                for (const auto& b : impl_->bodies)
                    save(*b);
            }
        }

    private:
        Impl* impl_;
        bool lone_ = false;                     // the step's island pass found nothing to solve
        bool apart_ = false;                    // and every body on its own
        std::vector<btRigidBody*> loneBodies_;  // and these are they
        // Bullet's solver ran since the island pass last tagged every object: it leaves a kinematic body it gave a
        // solver body to with a companion of its own.
        bool solverRan_ = true;
        std::vector<unsigned char> loneIslands_;
        bool kept_ = false;  // the step's solver changed no velocity
    };

    struct PairFilter : public btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->ObjectsMayTouch(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                         static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    struct StoredContact {
        Vector3 point;
        Vector3 normal;  // out of b toward a
        float separation;
        float impulse;
    };
    static constexpr int kMaxContacts = 8;  // kept per pair and reported
    struct PairState {
        std::uint32_t a = 0, b = 0;  // seqs, a < b
        bool trigger = false;
        int count = 0;
        StoredContact contacts[kMaxContacts];
    };
    using PairKey = std::pair<std::uint32_t, std::uint32_t>;
    struct RawContact {
        PairKey key;
        bool trigger;
        StoredContact contact;
    };
    struct ContactRun {
        std::uint64_t key;  // the pair's seqs, a in the high half
        std::uint32_t start, count;
    };
    struct PairEvent {
        int phase;  // 0 enter, 1 stay, 2 exit
        const PairState* state;
    };

    explicit Impl(PhysicsWorld& s)
        : self(s), dispatcher(&config, this), world(&dispatcher, &broadphase, &solver, &config, this) {
        world.setGravity(btVector3(0, 0, 0));  // gravity is ours, applied with the forces
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        broadphase.keepLeaves = &self.keepLooseBoxes;
        broadphase.keepMovers = &self.keepMoversDynamic;
        broadphase.stepTime = &lastDt;
        world.getSolverInfo().m_numIterations = 10;
        world.getDispatchInfo().m_useContinuous = true;
        // Every object is active but a welded body's: Bullet keeps the bounds of the active ones, ours are kept here.
        world.setForceUpdateAllAabbs(false);
        gCalculateCombinedFrictionCallback = &AverageFriction;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
        gCompoundChildShapePairCallback = &ChildPair;
        gCompoundCompoundChildShapePairCallback = &ChildPair;
        dispatcher.setNearCallback(&NearPair);
        for (auto& m : layerMasks)
            m = ~0u;
    }

    ~Impl() {
        for (auto& j : joints)
            DropConstraint(*j);
        for (auto& c : colliders)
            if (c->object) world.removeCollisionObject(c->object.get());
        for (auto& b : bodies)
            if (b->inWorld) world.removeRigidBody(b->body.get());
    }

    static bool ChildPair(const btCollisionShape* s0, const btCollisionShape* s1) {
        ColliderRec* a = RecOfShape(s0);
        ColliderRec* b = RecOfShape(s1);
        if (a == nullptr || b == nullptr || a->impl == nullptr) return true;
        return a->impl->CollidersMayTouch(a, b);
    }

    // ---------------------------------------------------------------- filtering

    // The body an object moves with, or nullptr for a static collider.
    static BodyRec* BodyOfObject(const btCollisionObject* o) {
        if (o->getUserIndex() == detail::kBodyObject) return static_cast<BodyRec*>(o->getUserPointer());
        if (o->getUserIndex() == detail::kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer())->body;
        return nullptr;
    }
    // Asleep, or a static solid: a pair of two of these has nothing new to find.
    static bool Resting(const btCollisionObject* o) {
        const int kind = o->getUserIndex();
        if (kind == detail::kBodyObject) return o->getActivationState() == ISLAND_SLEEPING;
        if (kind != detail::kColliderObject) return false;
        const auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
        if (r->body != nullptr) return r->body->body && r->body->body->getActivationState() == ISLAND_SLEEPING;
        return !r->trigger;
    }
    static bool ObjectIsTrigger(const btCollisionObject* o) {
        return o->getUserIndex() == detail::kColliderObject && static_cast<ColliderRec*>(o->getUserPointer())->trigger;
    }

    // A body's object with no solids stands for the body alone (its triggers are objects of their own): Bullet
    // would build an algorithm and a manifold for the empty shape, and test it against the other object (a
    // compound child by child) to find nothing, step after step. The pair stays in the broadphase's cache, so
    // the pairs that remain are met in the same order.
    bool Shapeless(const btCollisionObject* o) const {
        return o->getUserIndex() == detail::kBodyObject && o->getCollisionShape() == &emptyShape;
    }
    bool SkipsPair(const btCollisionObject* a, const btCollisionObject* b) const {
        return self.skipShapelessPairs && (Shapeless(a) || Shapeless(b));
    }
    // SkipsPair, counting the pair left out.
    bool LeavesOutShapeless(const btCollisionObject* a, const btCollisionObject* b) {
        if (!SkipsPair(a, b)) return false;
        ++shapelessPairsSkipped;
        return true;
    }

    // ---------------------------------------------------------------- pairs apart

    // Bullet's narrow phase for a pair it has already met finds nothing and changes nothing while the pair's
    // manifolds hold no contact and its shapes stay further apart than the distance it keeps contacts at: no
    // point is added or dropped, no algorithm or manifold built or freed. Most pairs in the cache are such (the
    // cockpit's hand triggers beside the jet's solids and its other triggers), and are passed over here. Spheres,
    // boxes and capsules are measured, alone and as the children of a compound met by one of them; any other pair
    // is left to Bullet. A pair of two of them found apart is passed over unmeasured while the point its distance
    // is measured from has not moved by as much as it was apart by (detail::PrimitivesStillApart).
    static void NearPair(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        Impl* im = static_cast<Dispatcher&>(d).impl();
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (pair.m_algorithm == nullptr) {
            SetApartLimit(pair, 0);                    // a bound found for an algorithm since freed
            if (im->LeavesOutShapeless(a, b)) return;  // as the dispatcher would refuse it
        } else if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
            if (im->self.skipRestingPairs && Resting(a) && Resting(b)) {
                ++im->restingPairsSkipped;  // as the dispatcher would refuse it
                return;
            }
            // The record is read as KeepSpheresTouching's only on two spheres (a compound's pair keeps a bound).
            if (detail::HoldsTouching(pair) && SphereShapes(a, b)) {
                if (im->self.skipApartPairs && im->self.keepTouchingTriggers && im->TouchingKept(pair, a, b, d)) return;
                SetApartLimit(pair, 0);  // it is measured anew below
            }
            if (im->self.skipApartPairs) {
                if (ApartCuts::skipGroundPairsApart) {
                    const bool groundA = detail::StaticGround(a);
                    if ((groundA || detail::StaticGround(b)) && im->GroundApart(pair, a, b, groundA)) return;
                }
                const bool compound = Compound(a, b);
                const bool bounded = im->self.boundApartPairs && compound;
                if (bounded && im->StillApart(pair, a, b)) {
                    ++im->apartPairsSkipped;
                    ++im->apartPairsBounded;
                    if (BothCompound(a, b)) ++ApartCuts::compoundPairsSkipped;
                    return;
                }
                // Two primitives, when found apart below (the one other kind it finds apart).
                const bool primitives = !compound && im->self.boundPrimitivePairs;
                if (primitives && detail::HoldsApart(pair) && detail::PrimitivesStillApart(pair, a, b)) {
                    ++im->apartPairsSkipped;
                    ++im->primitivePairsBounded;
                    return;
                }
                btScalar room = 0;
                if (im->PairApart(pair, room)) {
                    ++im->apartPairsSkipped;
                    if (BothCompound(a, b)) ++ApartCuts::compoundPairsSkipped;
                    if (bounded) im->BoundApart(pair, a, b, room);
                    if (primitives) detail::KeepPrimitivesApart(pair, a, b, room);
                    return;
                }
                SetApartLimit(pair, 0);
            }
            if (ObjectIsTrigger(a) || ObjectIsTrigger(b)) {
                if (!d.needsCollision(a, b)) return;  // all the default callback would do
                im->ForgetContacts(*pair.m_algorithm);
                if (im->self.skipTriggersAboveGround && detail::AboveGroundReach(a, b)) {
                    ++im->triggersAboveGround;
                    return;
                }
                TestPair(pair, a, b, info);  // the default callback, less asking the dispatcher again
                if (im->self.skipApartPairs && im->self.keepTouchingTriggers && TwoSpheres(pair, a, b) &&
                    im->OnePoint(pair))
                    detail::KeepSpheresTouching(pair, a, b);
                return;
            }
        }
        SetApartLimit(pair, 0);  // the narrow phase may fill the pair's manifold: what was kept of it apart is gone
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }

    // Two spheres met by Bullet's algorithm for them, which finds them touching where the distance between their
    // centres is no more than their radii's sum (detail::SpheresStillTouching).
    static bool TwoSpheres(const btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b) {
        return SphereShapes(a, b) && typeid(*pair.m_algorithm) == typeid(btSphereSphereCollisionAlgorithm);
    }
    static bool SphereShapes(const btCollisionObject* a, const btCollisionObject* b) {
        return a->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
               b->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    }
    // The pair's algorithm holds one manifold, with one point.
    bool OnePoint(const btBroadphasePair& pair) {
        apartManifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(apartManifolds);
        return apartManifolds.size() == 1 && apartManifolds[0]->getNumContacts() == 1;
    }
    // A trigger pair of two spheres that its last narrow phase found touching (detail::KeepSpheresTouching), its
    // manifold holding the one point it found, and its spheres still within the overlap kept: the passes below would
    // find it not apart (a point in its manifold) and, unless the dispatcher refuses it, empty its manifold for its
    // narrow phase to find one point again. The point it holds stands for that one, as a trigger pair's points are
    // not read (its events are, by whether it has any). True when the pair was dealt with so; false leaves it to the
    // passes below.
    bool TouchingKept(btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b,
                      btCollisionDispatcher& d) {
        if (!(ObjectIsTrigger(a) || ObjectIsTrigger(b)) || !TwoSpheres(pair, a, b) || !OnePoint(pair) ||
            !detail::SpheresStillTouching(pair, a, b))
            return false;
        if (!d.needsCollision(a, b)) {
            SetApartLimit(pair, 0);  // left as the trigger pass leaves it, its point kept
            return true;
        }
        ++touchingTriggersKept;
        return true;
    }

    // A pair of an object and the static ground (a mesh or a terrain) found apart, by the room it was last found
    // apart by or measured anew (detail::GroundRoom), is passed over; one not found apart keeps nothing of it.
    // A measure looks for triangles this far, and for a moving object as far as it moves in kGroundSteps steps: it
    // need not be measured again at every step.
    static constexpr btScalar kGroundReach = 2;  // m
    static constexpr btScalar kGroundSteps = 4;
    // groundA: whether a is the ground (else b is).
    bool GroundApart(btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b, bool groundA) {
        if (StillApart(pair, a, b)) {
            ++ApartCuts::groundPairsSkipped;
            return true;
        }
        const btCollisionObject* mover = groundA ? b : a;
        const BodyRec* body = BodyOfObject(mover);
        const btScalar moved = body != nullptr ? body->motion.length() : 0;
        const btScalar reach = kGroundReach + (std::isfinite(moved) ? kGroundSteps * moved : 0);
        const btScalar room = detail::GroundRoom(pair, mover, groundA ? a : b, reach);
        if (!(room > 0)) {
            SetApartLimit(pair, 0);
            return false;
        }
        ++ApartCuts::groundPairsSkipped;
        ++ApartCuts::groundPairsMeasured;
        BoundApart(pair, a, b, room);
        return true;
    }

    // The discrete narrow phase of a pair the dispatcher lets through, with the algorithm it already has.
    static void TestPair(btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b,
                         const btDispatcherInfo& info) {
        btCollisionObjectWrapper wrapA(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
        btCollisionObjectWrapper wrapB(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
        btManifoldResult result(&wrapA, &wrapB);
        pair.m_algorithm->processCollision(&wrapA, &wrapB, info, &result);
    }

    // A trigger pair touches when its narrow phase finds the shapes touching now. Bullet keeps a point met before
    // while its two ends have not parted along its normal nor slid apart beside it, which holds for solids the
    // solver pushes apart; a trigger passing through a thin box carries its point out the far side, deeper and
    // deeper, and would touch the box for as long as the two stay paired, which is as long as their broadphase
    // boxes meet. The points met before are let go first, so that what touches does not hang on those boxes.
    void ForgetContacts(btCollisionAlgorithm& algorithm) {
        forgetManifolds.resize(0);
        algorithm.getAllContactManifolds(forgetManifolds);
        for (int i = 0; i < forgetManifolds.size(); ++i)
            if (forgetManifolds[i]->getNumContacts() != 0) forgetManifolds[i]->clearManifold();
    }

    // Room for rounding between the bounds measured here and Bullet's own.
    static btScalar Slack(const btVector3& p, const btVector3& q) { return detail::ApartSlack(p, q); }

    static bool Primitive(int type) {
        return type == SPHERE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
    }

    // Half the extent of a primitive's own bounding box about its origin (margins included).
    static btVector3 PrimitiveHalf(const btCollisionShape* s) {
        switch (s->getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE: {
                const btScalar r = static_cast<const btSphereShape*>(s)->getRadius();
                return {r, r, r};
            }
            case BOX_SHAPE_PROXYTYPE:
                return static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            default: {
                const auto* c = static_cast<const btCapsuleShape*>(s);
                const btScalar r = c->getRadius();
                btVector3 h(r, r, r);
                h[c->getUpAxis()] += c->getHalfHeight();
                return h;
            }
        }
    }

    // No more than the distance between two primitives (negative when they overlap, roughly).
    static btScalar DistanceBelow(const btCollisionShape* sa, const btTransform& ta, const btCollisionShape* sb,
                                  const btTransform& tb) {
        const int ka = sa->getShapeType(), kb = sb->getShapeType();
        if (ka == SPHERE_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE)
            return (ta.getOrigin() - tb.getOrigin()).length() - static_cast<const btSphereShape*>(sa)->getRadius() -
                   static_cast<const btSphereShape*>(sb)->getRadius();
        if ((ka == SPHERE_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE) ||
            (ka == BOX_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE)) {
            const bool sphereFirst = ka == SPHERE_SHAPE_PROXYTYPE;
            const auto* sphere = static_cast<const btSphereShape*>(sphereFirst ? sa : sb);
            const auto* box = static_cast<const btBoxShape*>(sphereFirst ? sb : sa);
            const btTransform& tBox = sphereFirst ? tb : ta;
            const btVector3 local = tBox.invXform((sphereFirst ? ta : tb).getOrigin());
            const btVector3 h = box->getHalfExtentsWithMargin();  // the rounded box lies inside
            const btVector3 out(std::max(btFabs(local.x()) - h.x(), btScalar(0)),
                                std::max(btFabs(local.y()) - h.y(), btScalar(0)),
                                std::max(btFabs(local.z()) - h.z(), btScalar(0)));
            return out.length() - sphere->getRadius();
        }
        // Otherwise the spheres about the two bounding boxes.
        return (ta.getOrigin() - tb.getOrigin()).length() - PrimitiveHalf(sa).length() - PrimitiveHalf(sb).length();
    }

    // The compound algorithm's own record of its children: an algorithm per child it is testing, and the shape's
    // revision it was built for.
    struct CompoundPeek : btCompoundCollisionAlgorithm {
        static btAlignedObjectArray<btCollisionAlgorithm*> btCompoundCollisionAlgorithm::*Children() {
            return &CompoundPeek::m_childCollisionAlgorithms;
        }
        static int btCompoundCollisionAlgorithm::*Revision() { return &CompoundPeek::m_compoundShapeRevision; }
    };

    // room: by how much more than the reach of their contacts (and the rounding allowed for) the pair lies apart,
    // when it does.
    bool PairApart(const btBroadphasePair& pair, btScalar& room) {
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const btCollisionShape* sa = a->getCollisionShape();
        const btCollisionShape* sb = b->getCollisionShape();
        const int ka = sa->getShapeType(), kb = sb->getShapeType();
        if (Primitive(ka) && Primitive(kb)) {
            apartManifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(apartManifolds);
            if (apartManifolds.size() != 1 || apartManifolds[0]->getNumContacts() != 0) return false;
            const btScalar reach = apartManifolds[0]->getContactBreakingThreshold();
            const btTransform& ta = a->getWorldTransform();
            const btTransform& tb = b->getWorldTransform();
            room = DistanceBelow(sa, ta, sb, tb) - (reach + Slack(ta.getOrigin(), tb.getOrigin()));
            return room > 0;
        }
        const bool compoundA = ka == COMPOUND_SHAPE_PROXYTYPE;
        const bool compoundB = kb == COMPOUND_SHAPE_PROXYTYPE;
        if (!compoundA && !compoundB) return false;
        // Of two compounds, Bullet tests the first's children against the second as a whole, by its box.
        if (compoundA && compoundB ? !ApartCuts::skipCompoundPairsApart : !Primitive(compoundA ? kb : ka)) return false;
        const btCollisionObject* holder = compoundA ? a : b;
        const btCollisionObject* other = compoundA ? b : a;
        const auto* compound = static_cast<const btCompoundShape*>(holder->getCollisionShape());
        const bool bounding = self.boundApartPairs;  // every axis of a child is measured for its room
        // The algorithm tests no child now (it would free those it no longer reaches) and is up to date with the
        // shape (it would build its children anew).
        auto* algorithm = static_cast<btCompoundCollisionAlgorithm*>(pair.m_algorithm);
        if (algorithm->*CompoundPeek::Revision() != compound->getUpdateRevision()) return false;
        const auto& children = algorithm->*CompoundPeek::Children();
        if (children.size() != compound->getNumChildShapes()) return false;
        for (int i = 0; i < children.size(); ++i)
            if (children[i] != nullptr) return false;
        // A child is met when its bounding box overlaps the other's. Bullet turns the child's own box by the
        // child's and the compound's turns together; each turn taken alone, as absolute values, gives a box that
        // holds it.
        btVector3 otherMin, otherMax;
        other->getCollisionShape()->getAabb(other->getWorldTransform(), otherMin, otherMax);
        const btTransform& tc = holder->getWorldTransform();
        const btMatrix3x3& wb = tc.getBasis();
        btScalar w[3][3], oc[3], oh[3], wo[3];
        for (int k = 0; k < 3; ++k) {
            for (int j = 0; j < 3; ++j)
                w[k][j] = wb[k][j];
            oc[k] = (otherMin[k] + otherMax[k]) * btScalar(0.5);
            oh[k] = (otherMax[k] - otherMin[k]) * btScalar(0.5);
            wo[k] = tc.getOrigin()[k];
        }
        room = BT_LARGE_FLOAT;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound->getChildShape(i);
            if (!Primitive(child->getShapeType())) return false;
            const btTransform& local = compound->getChildTransform(i);
            const btMatrix3x3& cb = local.getBasis();
            const btVector3& co = local.getOrigin();
            const btVector3 h = PrimitiveHalf(child);
            btScalar e[3];  // the child's box in the compound's frame
            for (int j = 0; j < 3; ++j)
                e[j] = btFabs(cb[j][0]) * h[0] + btFabs(cb[j][1]) * h[1] + btFabs(cb[j][2]) * h[2];
            bool apart = false;
            btScalar widest = 0;  // the child's widest gap among the axes it is apart along
            for (int k = 0; k < 3 && (!apart || bounding); ++k) {
                const btScalar centre = w[k][0] * co[0] + w[k][1] * co[1] + w[k][2] * co[2] + wo[k];
                const btScalar reach = btFabs(w[k][0]) * e[0] + btFabs(w[k][1]) * e[1] + btFabs(w[k][2]) * e[2] + oh[k];
                const btScalar slack = btScalar(1e-3) + (btFabs(centre) + btFabs(oc[k])) * btScalar(1e-5);
                const btScalar gap = btFabs(centre - oc[k]) - (reach + slack);
                if (gap > 0) {
                    apart = true;
                    widest = std::max(widest, gap);
                }
            }
            if (!apart) return false;
            room = std::min(room, widest);
        }
        return true;
    }

    // ---------------------------------------------------------------- pairs still apart

    // A pair found apart by some room stays apart while its two objects' shapes have not moved by as much between
    // them: no point of either can come nearer the other, nor a box of a child or of a primitive grow towards it,
    // by more than what the object's frame moved (its origin's motion, plus its turn times the reach of its shapes
    // from that origin). The room is kept on the pair, as the sum of the two objects' travel it lasts until.
    static constexpr double kTravelJump = 1e4;  // m: added to the travel of an object whose shapes changed
    static constexpr btScalar kLongestRoom = 1e3;

    static_assert(sizeof(double) <= sizeof(void*), "the pair keeps its bound in its spare pointer");
    static double ApartLimit(const btBroadphasePair& pair) {
        double limit;
        std::memcpy(&limit, &pair.m_internalInfo1, sizeof limit);
        return limit;
    }
    static void SetApartLimit(btBroadphasePair& pair, double limit) {
        if (limit == 0 && pair.m_internalInfo1 == nullptr) return;
        pair.m_internalInfo1 = nullptr;
        std::memcpy(&pair.m_internalInfo1, &limit, sizeof limit);
    }

    // The travel record of an object, or nullptr for one not kept here.
    static detail::Travel* TravelOf(const btCollisionObject* o) {
        if (o->getUserIndex() == detail::kBodyObject) return &static_cast<BodyRec*>(o->getUserPointer())->travel;
        if (o->getUserIndex() == detail::kColliderObject)
            return &static_cast<ColliderRec*>(o->getUserPointer())->travel;
        return nullptr;
    }

    // How far the reach of a primitive's points and box goes from its origin.
    static btScalar PrimitiveReach(const btCollisionShape* s) { return PrimitiveHalf(s).length(); }

    // The topmost body carrying the object (its own body's, or that body itself), or nullptr for a static one.
    static const BodyRec* RootOf(const btCollisionObject* o) {
        const BodyRec* b = BodyOfObject(o);
        if (b == nullptr) return nullptr;
        const BodyRec* root = b->carrier != nullptr ? b->carrier : b;
        return root->body ? root : nullptr;
    }
    // A body's frame (its transform's, where its centre of mass is), once a contact pass; with reuseBodyFrames, its
    // axes kept where the product would give them back (see detail::ShiftAlongAxes).
    const btTransform& BodyFrame(const BodyRec& b) {
        auto& rec = const_cast<BodyRec&>(b);
        if (rec.frameStamp != travelStamp) {
            rec.frameStamp = travelStamp;
            const btTransform& com = b.body->getWorldTransform();
            if (!(self.reuseBodyFrames && detail::ShiftAlongAxes(com, -ToBt(b.com), rec.frameAt)))
                rec.frameAt = com * btTransform(btQuaternion::getIdentity(), -ToBt(b.com));
        }
        return rec.frameAt;
    }
    // The most any point of shapes reaching `reach` from their frame's origin moved from `from` to `to`: no more than
    // |o1 - o0| + |(R1 - R0) p|, and |(R1 - R0) p| is at most the Frobenius norm of R1 - R0 times |p|; a box's half
    // extent along an axis, as the sum of its turned halves, changes by no more than that norm times the length of
    // its halves.
    static double Moved(const btTransform& from, const btTransform& to, btScalar reach) {
        const btMatrix3x3& r0 = from.getBasis();
        const btMatrix3x3& r1 = to.getBasis();
        const btScalar turn2 = (r1[0] - r0[0]).length2() + (r1[1] - r0[1]).length2() + (r1[2] - r0[2]).length2();
        const btScalar moved = (to.getOrigin() - from.getOrigin()).length() + btSqrt(turn2) * reach;
        return static_cast<double>(moved) * (1 + 1e-5);
    }
    // Moved, for shapes of a reach measured (> 0) or measured only as shifted (0, the static ground's, see
    // ShapeReach): those are measured anew when turned.
    static double Shifted(const btTransform& from, const btTransform& to, btScalar reach) {
        if (reach == 0 && !(to.getBasis() == from.getBasis())) return kTravelJump;
        return Moved(from, to, reach);
    }
    // Rounded up: the sum never falls behind what it adds.
    static void Add(double& odometer, double moved) { odometer += moved + odometer * 1e-15; }

    // The object's own frame: a body's body frame, else its object's.
    const btTransform& FrameOf(const btCollisionObject* o) {
        if (o->getUserIndex() == detail::kBodyObject)
            return BodyFrame(*static_cast<const BodyRec*>(o->getUserPointer()));
        return o->getWorldTransform();
    }

    // How far an object's shapes may have moved since it was first looked at, or < 0 for one not measured here; with
    // carried, in the frame of the topmost body carrying it (RootOf), the same for both objects of a pair carried by
    // one body. A body's shapes are taken in its body frame, which a move of its centre of mass leaves where it is
    // (the compound moves the other way); they stay there but when a solid moves inside it (solidsPlaced) or it is
    // built anew. Each travel is brought up to date when read, from where it was last read: the sum over the times
    // it is read bounds the motion between any two of them.
    double Travelled(const btCollisionObject* o, bool carried) {
        detail::Travel* t = TravelOf(o);
        if (t == nullptr) return -1;
        const btCollisionShape* shape = o->getCollisionShape();
        const BodyRec* body =
            o->getUserIndex() == detail::kBodyObject ? static_cast<const BodyRec*>(o->getUserPointer()) : nullptr;
        const int build = body != nullptr ? body->build + body->solidsPlaced : 0;
        const BodyRec* root = RootOf(o);
        if (t->reach < 0 || t->shape != shape || t->build != build || t->root != root) {
            // Measured anew: what it travelled before says nothing of its shapes now.
            t->shape = shape;
            t->build = build;
            t->root = root;
            t->reach = ShapeReach(shape, body);
            Add(t->odometer, kTravelJump);
            Add(t->carried, kTravelJump);
            t->at = FrameOf(o);
            t->atRoot =
                root == nullptr || root == body ? btTransform::getIdentity() : BodyFrame(*root).inverseTimes(t->at);
            t->stamp = t->carriedStamp = travelStamp;
        }
        if (t->reach < 0 || (carried && root == nullptr)) return -1;
        if (!carried) {
            if (t->stamp != travelStamp) {
                t->stamp = travelStamp;
                const btTransform& frame = FrameOf(o);
                Add(t->odometer, Shifted(t->at, frame, t->reach));
                t->at = frame;
            }
            return t->odometer;
        }
        // A body is carried by none but itself: its shapes stay where they are in its own frame.
        if (t->carriedStamp != travelStamp && root != body) {
            t->carriedStamp = travelStamp;
            const btTransform inRoot = BodyFrame(*root).inverseTimes(FrameOf(o));
            Add(t->carried, Shifted(t->atRoot, inRoot, t->reach));
            t->atRoot = inRoot;
        }
        return t->carried;
    }

    // How far the points and boxes of an object's shapes reach from its frame's origin (a body's: its body frame),
    // padded for rounding, or < 0 for shapes not measured (those PairApart leaves to Bullet).
    static btScalar ShapeReach(const btCollisionShape* shape, const BodyRec* body) {
        btScalar reach = 0;
        if (Primitive(shape->getShapeType())) {
            reach = PrimitiveReach(shape);
        } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE && body != nullptr) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btCollisionShape* child = compound->getChildShape(i);
                if (!Primitive(child->getShapeType())) return -1;
                const btTransform& local = compound->getChildTransform(i);
                const btMatrix3x3& cb = local.getBasis();
                const btVector3 h = PrimitiveHalf(child);
                const btVector3 e(cb[0].absolute().dot(h), cb[1].absolute().dot(h), cb[2].absolute().dot(h));
                // The child's box reaches its points (|e| >= |h|).
                reach = std::max(reach, (local.getOrigin() + ToBt(body->com)).length() + e.length());
            }
        } else if (body == nullptr && (shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE ||
                                       shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)) {
            return 0;  // the static ground: measured only as shifted (see Shifted)
        } else {
            return -1;
        }
        return reach * btScalar(1.0001) + btScalar(1e-4);
    }

    // A pair of primitives is measured at once for less than its travel is; a compound's children are not.
    static bool Compound(const btCollisionObject* a, const btCollisionObject* b) {
        return a->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE ||
               b->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
    }

    static bool BothCompound(const btCollisionObject* a, const btCollisionObject* b) {
        return a->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
               b->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
    }

    // Both objects carried by one body (or one of them that body itself): their travel in its frame.
    static bool CarriedTogether(const btCollisionObject* a, const btCollisionObject* b) {
        const BodyRec* root = RootOf(a);
        return root != nullptr && root == RootOf(b);
    }

    bool StillApart(const btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b) {
        // A bound in carried travel is kept negated.
        const double kept = ApartLimit(pair);
        if (kept == 0) return false;
        const bool carried = CarriedTogether(a, b);
        if (carried != (kept < 0)) return false;
        const double ta = Travelled(a, carried), tb = Travelled(b, carried);
        return ta >= 0 && tb >= 0 && ta + tb < std::fabs(kept);
    }

    // A pair PairApart found apart by `room`: kept apart until the two have travelled that much, less the rounding
    // of the measure allowed for once more, and less what the rounding allowed for at the next measure can grow by
    // as they travel.
    void BoundApart(btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b, btScalar room) {
        const bool carried = CarriedTogether(a, b);
        const double ta = self.boundApartPairs ? Travelled(a, carried) : -1;
        const double tb = self.boundApartPairs ? Travelled(b, carried) : -1;
        if (ta < 0 || tb < 0) {
            SetApartLimit(pair, 0);
            return;
        }
        const btScalar spread = Slack(a->getWorldTransform().getOrigin(), b->getWorldTransform().getOrigin()) +
                                (TravelOf(a)->reach + TravelOf(b)->reach) * btScalar(2e-5);
        const btScalar margin = std::min(room - spread, kLongestRoom);
        const double limit = ta + tb + static_cast<double>(margin) / (1 + 1e-4);
        SetApartLimit(pair, margin > 0 ? (carried ? -limit : limit) : 0);
    }

    bool ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const {
        const int ka = a->getUserIndex(), kb = b->getUserIndex();
        if (ka == detail::kQueryObject || kb == detail::kQueryObject) return true;
        if (ka == 0 || kb == 0) return false;  // Bullet's own fixed body
        BodyRec* ba = BodyOfObject(a);
        BodyRec* bb = BodyOfObject(b);
        if (ba != nullptr && ba == bb) return false;
        if (ba == nullptr && bb == nullptr) return false;  // two static colliders
        // A welded body takes no contacts, even one without colliders that would take them.
        if ((ba != nullptr && ba->weldedTo != nullptr) || (bb != nullptr && bb->weldedTo != nullptr)) return false;
        const bool trig = ObjectIsTrigger(a) || ObjectIsTrigger(b);
        const bool dynA = ba != nullptr && !ba->kinematic;
        const bool dynB = bb != nullptr && !bb->kinematic;
        if (!trig && !dynA && !dynB) return false;  // kinematic against static or kinematic: no contact
        if ((ba && !ba->rb->detectCollisions) || (bb && !bb->rb->detectCollisions)) return false;
        if (ka == detail::kColliderObject && kb == detail::kColliderObject)
            return CollidersMayTouch(static_cast<ColliderRec*>(a->getUserPointer()),
                                     static_cast<ColliderRec*>(b->getUserPointer()));
        return true;  // compounds are filtered child by child
    }

    bool CollidersMayTouch(const ColliderRec* a, const ColliderRec* b) const {
        if (a->body != nullptr && a->body == b->body) return false;
        const int la = LayerOf(a), lb = LayerOf(b);
        if ((layerMasks[la] & (1u << lb)) == 0) return false;
        if (!ignored.empty()) {
            const int ia = a->collider->GetInstanceID(), ib = b->collider->GetInstanceID();
            if (ignored.count({std::min(ia, ib), std::max(ia, ib)})) return false;
        }
        return true;
    }

    ColliderRec* ColliderOf(const btCollisionObject* o, int childIndex) const {
        if (o->getUserIndex() == detail::kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer());
        if (o->getUserIndex() != detail::kBodyObject) return nullptr;
        auto* b = static_cast<BodyRec*>(o->getUserPointer());
        if (b->solids.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size()))
            return b->solids[static_cast<std::size_t>(childIndex)];
        return b->solids.front();
    }

    bool PassesQuery(const ColliderRec* r, int layerMask, QueryTriggerInteraction q) const {
        if (r == nullptr || r->wheel) return false;
        if ((static_cast<unsigned>(layerMask) & (1u << LayerOf(r))) == 0) return false;
        if (r->trigger) {
            const bool hit = q == QueryTriggerInteraction::Collide ||
                             (q == QueryTriggerInteraction::UseGlobal && self.queriesHitTriggers);
            if (!hit) return false;
        }
        return true;
    }

    // Whether a query on the layers of layerMask, taking triggers as q says, can meet nothing but static solids:
    // none of its layers holds a collider on a body, nor (when it takes triggers) a static trigger. The layers are
    // counted again once the colliders were attached anew or any object changed its layer.
    bool StaticOnly(int layerMask, QueryTriggerInteraction q) {
        if (!self.walkStaticTree) return false;
        CountLayers();
        const auto mask = static_cast<unsigned>(layerMask);
        if ((mask & bodyLayers) != 0) return false;
        const bool takesTriggers = q == QueryTriggerInteraction::Collide ||
                                   (q == QueryTriggerInteraction::UseGlobal && self.queriesHitTriggers);
        return !takesTriggers || (mask & staticTriggerLayers) == 0;
    }

    void CountLayers() {
        const std::uint64_t edits = LayerEdits();
        if (layersCounted && edits == layersCountedAt) return;
        bodyLayers = 0;
        staticTriggerLayers = 0;
        staticTriggers.clear();
        for (const auto& r : colliders) {
            if (r->wheel) continue;  // never hit by a query
            if (r->body != nullptr) {
                bodyLayers |= 1u << LayerOf(r.get());
            } else if (r->trigger && r->object) {
                staticTriggerLayers |= 1u << LayerOf(r.get());
                staticTriggers.push_back(r.get());
            }
        }
        layersCounted = true;
        layersCountedAt = edits;
    }

    // True when no suspension ray of the body's wheels can hit anything: no object the rays would test has its
    // bounds near them (a body in the air). A ray only tests the objects whose bounds it crosses, so a miss is then
    // certain and the rays need not be cast.
    bool WheelProbesClear(BodyRec& b) {
        btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
        unsigned mask = 0;
        // Room for the rounding of the rays placed from the body's frame rather than from each wheel's, on top of
        // the broadphase's below: a larger box can only find more, and then the rays are cast and miss.
        btScalar placing = 0;
        const RaysAbout about = self.boundWheelProbes ? WheelRaysAbout(b, mn, mx, mask, placing) : RaysAbout::Unknown;
        if (about == RaysAbout::Unclear) return false;
        if (about == RaysAbout::Unknown) {
            for (const WheelCollider* w : b.wheels) {
                if (!w->isActiveAndEnabled()) continue;
                Vector3 top, down;
                float reach;
                w->ProbeRay(top, down, reach);
                const Vector3 end = top + down.normalized() * std::min(reach, kMaxRayLength);
                if (!IsFinite(top) || !IsFinite(end)) return false;
                mn.setMin(ToBt(top));
                mn.setMin(ToBt(end));
                mx.setMax(ToBt(top));
                mx.setMax(ToBt(end));
                mask |= static_cast<unsigned>(self.GetLayerCollisionMask(w->gameObject()->layer()));
            }
        }
        if (mn.x() > mx.x()) return true;  // no wheel casts
        // Room for the rounding of the broadphase's ray and box tests.
        btScalar far = 0;
        for (int i = 0; i < 3; ++i)
            far = std::max({far, std::fabs(mn[i]), std::fabs(mx[i])});
        const btScalar pad = btScalar(0.01) + btScalar(1e-5) * far + placing;
        const btVector3 room(pad, pad, pad);
        const btVector3 lo = mn - room, hi = mx + room;
        if (self.boundWheelProbes && self.keepWheelRooms && detail::RoomWanted(b))
            return ClearAroundWheels(b, lo, hi, mask);
        if (self.boundWheelProbes) return !AnyProbeHittable(b, lo, hi, static_cast<int>(mask));
        struct Near : btBroadphaseAabbCallback {
            Impl* im;
            const BodyRec* own;
            int mask;
            bool hittable = false;
            bool process(const btBroadphaseProxy* proxy) override {
                hittable = hittable || im->ProbeHittable(proxy, own, mask);
                return !hittable;
            }
        } near;
        near.im = this;
        near.own = &b;
        near.mask = static_cast<int>(mask);
        broadphase.aabbTest(lo, hi, near);
        return !near.hittable;
    }

    // See detail::ClearAroundWheels.
    [[gnu::noinline]] bool ClearAroundWheels(BodyRec& b, const btVector3& lo, const btVector3& hi, unsigned mask) {
        struct Walk final : detail::ProbeWalk {
            Impl* im;
            const BodyRec* own;
            int mask;
            Walk(Impl* i, const BodyRec* o, int m) : im(i), own(o), mask(m) {}
            bool AnyHittable(const btVector3& l, const btVector3& h) override {
                return im->AnyProbeHittable(*own, l, h, mask);
            }
            bool AnyHittablePastHeld(const btVector3& l, const btVector3& h, BodyRec::ClearRoom& room) override {
                return im->AnyProbeHittable(*own, l, h, mask, &room);
            }
        } walk(this, &b, static_cast<int>(mask));
        return detail::ClearAroundWheels(b, broadphase, lo, hi, mask, LayerEdits(),
                                         b.body->getLinearVelocity() * btScalar(lastDt), walk, wheelRoomsKept,
                                         PhysicsWorld::roomsPastHeldBodies);
    }

    // What a suspension ray of own's wheels would test of the proxy's object (see RayFilter).
    bool ProbeHittable(const btBroadphaseProxy* proxy, const BodyRec* own, int mask) const {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == detail::kBodyObject) {
            const auto* other = static_cast<const BodyRec*>(o->getUserPointer());
            if (other == own) return false;
            for (const ColliderRec* r : other->solids)
                if (r->childIndex >= 0 && r->shape && PassesQuery(r, mask, QueryTriggerInteraction::Ignore))
                    return true;
        } else if (o->getUserIndex() == detail::kColliderObject) {
            const auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
            if (r->body != own && PassesQuery(r, mask, QueryTriggerInteraction::Ignore)) return true;
        }
        return false;
    }
    // A hittable leaf's proxy met by a walk past the bodies welded to own, noted in room: false when it is not of
    // such a body or the room holds no more.
    static bool PassHeld(const btBroadphaseProxy* proxy, const BodyRec& own, BodyRec::ClearRoom* room) {
        if (room == nullptr || room->heldCount == BodyRec::ClearRoom::kHeld) return false;
        const BodyRec* body = BodyOfObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (body == nullptr || body->weldedTo != &own) return false;
        room->held[room->heldCount++] = proxy;
        return true;
    }

    // Whether any object whose broadphase box meets [lo, hi] is one own's wheel rays would test: the leaves of the
    // broadphase's two trees walked as its box test walks them, with a stop at the first such object (the box test
    // makes a stack of its own for each tree and visits every leaf). The nodes ahead are kept in an array of the
    // call; a tree too deep for it is walked again with a stack kept from walk to walk (AnyProbeHittableDeep).
    static constexpr int kProbeNodes = 64;
    // With room, the walk passes over the leaves of the bodies welded to own, noted in the room (PassHeld).
    bool AnyProbeHittable(const BodyRec& own, const btVector3& lo, const btVector3& hi, int mask,
                          BodyRec::ClearRoom* room = nullptr) {
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        const btDbvtNode* nodes[kProbeNodes];
        for (const btDbvt& tree : broadphase.m_sets) {
            if (tree.m_root == nullptr) continue;
            int n = 0;
            nodes[n++] = tree.m_root;
            while (n > 0) {
                const btDbvtNode* node = nodes[--n];
                if (!Intersect(node->volume, box)) continue;
                if (node->isinternal()) {
                    if (n + 2 > kProbeNodes) {
                        if (room != nullptr) room->heldCount = 0;
                        return AnyProbeHittableDeep(own, box, mask, room);
                    }
                    nodes[n++] = node->childs[0];
                    nodes[n++] = node->childs[1];
                } else if (const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
                           ProbeHittable(proxy, &own, mask) && !PassHeld(proxy, own, room)) {
                    return true;
                }
            }
        }
        return false;
    }
    [[gnu::noinline]] bool AnyProbeHittableDeep(const BodyRec& own, const btDbvtVolume& box, int mask,
                                                BodyRec::ClearRoom* room) {
        std::vector<const btDbvtNode*>& stack = probeWalk;
        for (const btDbvt& tree : broadphase.m_sets) {
            if (tree.m_root == nullptr) continue;
            stack.assign(1, tree.m_root);
            while (!stack.empty()) {
                const btDbvtNode* n = stack.back();
                stack.pop_back();
                if (!Intersect(n->volume, box)) continue;
                if (n->isinternal()) {
                    stack.push_back(n->childs[0]);
                    stack.push_back(n->childs[1]);
                } else if (const auto* proxy = static_cast<const btBroadphaseProxy*>(n->data);
                           ProbeHittable(proxy, &own, mask) && !PassHeld(proxy, own, room)) {
                    return true;
                }
            }
        }
        return false;
    }

    enum class RaysAbout { Placed, Unclear, Unknown };
    // The box of the body's active wheel rays placed from the rays kept in its frame (BodyRec::WheelRays),
    // measured again from the wheels when what they were measured from changed, with the layers they test and the
    // room placing them needs. Unclear: a ray is not finite (cast it to see); Unknown: the box is left to the
    // wheels (a wheel outside the body's tree, whose edits its body's frame does not see).
    RaysAbout WheelRaysAbout(BodyRec& b, btVector3& mn, btVector3& mx, unsigned& mask, btScalar& placing) {
        BodyRec::WheelRays& kept = b.wheelRays;
        const Transform* frame = b.rb->transform();
        Vector3 p;
        Quaternion q;
        const std::uint64_t bodyVersion = frame->ReadWorldPose(p, q);
        if (!IsFinite(p) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
            return RaysAbout::Unknown;
        const World::TransformEdits& edits = self.world().transformEdits();
        bool same = kept.valid && kept.scales == edits.scales && kept.parents == edits.parents &&
                    kept.rays.size() == b.wheels.size();
        for (std::size_t i = 0; same && i < b.wheels.size(); ++i) {
            const WheelCollider* w = b.wheels[i];
            const BodyRec::WheelRays::Ray& ray = kept.rays[i];
            same = ray.wheel == w && detail::Same(ray.center, w->center) && ray.radius == w->radius &&
                   ray.suspension == w->suspensionDistance &&
                   w->transform()->poseVersion() - bodyVersion == ray.between;
        }
        if (!same) {
            ++wheelRaysMeasured;
            kept.valid = false;
            kept.boxKept = false;
            kept.scales = edits.scales;
            kept.parents = edits.parents;
            kept.rays.assign(b.wheels.size(), {});
            const Quaternion back = Quaternion::Inverse(q);
            for (std::size_t i = 0; i < b.wheels.size(); ++i) {
                const WheelCollider* w = b.wheels[i];
                if (!w->transform()->IsChildOf(frame)) return RaysAbout::Unknown;
                BodyRec::WheelRays::Ray& ray = kept.rays[i];
                ray.wheel = w;
                ray.center = w->center;
                ray.radius = w->radius;
                ray.suspension = w->suspensionDistance;
                ray.between = w->transform()->poseVersion() - bodyVersion;
                Vector3 top, down;
                float reach;
                w->ProbeRay(top, down, reach);
                const Vector3 end = top + down.normalized() * std::min(reach, kMaxRayLength);
                ray.finite = IsFinite(top) && IsFinite(end);
                ray.top = back * (top - p);
                ray.end = back * (end - p);
                ray.finite = ray.finite && IsFinite(ray.top) && IsFinite(ray.end);
            }
            kept.valid = true;
        }
        // The box of the active rays is kept while the rays and the wheels active are; made in the same order.
        const bool keepBox = PhysicsWorld::keepWheelRayBoxes && b.wheels.size() <= 64;
        const auto grow = [](Vector3& lo, Vector3& hi, const BodyRec::WheelRays::Ray& ray) {
            lo = Vector3::Min(lo, Vector3::Min(ray.top, ray.end));
            hi = Vector3::Max(hi, Vector3::Max(ray.top, ray.end));
        };
        Vector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        std::uint64_t active = 0;
        for (std::size_t i = 0; i < b.wheels.size(); ++i) {
            const WheelCollider* w = b.wheels[i];
            if (!w->isActiveAndEnabled()) continue;
            const BodyRec::WheelRays::Ray& ray = kept.rays[i];
            if (!ray.finite) return RaysAbout::Unclear;
            if (keepBox)
                active |= std::uint64_t{1} << i;
            else
                grow(lo, hi, ray);
            mask |= static_cast<unsigned>(self.GetLayerCollisionMask(w->gameObject()->layer()));
        }
        if (keepBox) {
            if (!kept.boxKept || kept.active != active) {
                for (std::size_t i = 0; i < b.wheels.size(); ++i)
                    if (((active >> i) & 1) != 0) grow(lo, hi, kept.rays[i]);
                kept.boxKept = true;
                kept.active = active;
                kept.lo = lo;
                kept.hi = hi;
            }
            lo = kept.lo;
            hi = kept.hi;
        }
        if (lo.x > hi.x) return RaysAbout::Placed;  // no wheel casts
        // The box in the body's frame turned into the world's: its centre placed, its half extents along the
        // turned axes.
        const btVector3 centre = ToBt(p + q * ((lo + hi) * 0.5f));
        const btVector3 half = ToBt((hi - lo) * 0.5f);
        const btMatrix3x3 turn(ToBt(q));
        btVector3 reach;
        for (int k = 0; k < 3; ++k)
            reach[k] = btFabs(turn[k][0]) * half[0] + btFabs(turn[k][1]) * half[1] + btFabs(turn[k][2]) * half[2];
        mn = centre - reach;
        mx = centre + reach;
        if (!IsFinite(FromBt(mn)) || !IsFinite(FromBt(mx))) return RaysAbout::Unclear;
        placing = btScalar(0.01) + btScalar(1e-5) * (btFabs(centre.x()) + btFabs(centre.y()) + btFabs(centre.z()) +
                                                     half.x() + half.y() + half.z());
        return RaysAbout::Placed;
    }

    // ---------------------------------------------------------------- shapes

    void BuildShape(ColliderRec& r, bool onDynamicBody) {
        Collider* c = r.collider;
        r.desc = c->Describe();
        r.scale = AbsScale(c->transform()->lossyScale());
        r.trigger = c->isTrigger;
        r.built = true;
        if (r.body != nullptr) ++r.body->partsEdits;  // its shape and disc are made anew
        r.shape.reset();
        r.motionDisc = 0;
        r.kept = false;
        r.mesh.reset();
        r.meshVertices.clear();
        r.meshIndices.clear();
        r.heightData.clear();
        r.shapeOffset = btTransform::getIdentity();
        const ShapeDesc& d = r.desc;
        const Vector3 s = r.scale;
        switch (d.kind) {
            case ShapeDesc::Kind::None:
                return;
            case ShapeDesc::Kind::Box: {
                Vector3 half(std::max(std::fabs(d.size.x * s.x) * 0.5f, kMinExtent),
                             std::max(std::fabs(d.size.y * s.y) * 0.5f, kMinExtent),
                             std::max(std::fabs(d.size.z * s.z) * 0.5f, kMinExtent));
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                box->setMargin(std::min(btScalar(0.04), btScalar(std::min({half.x, half.y, half.z}) * 0.5f)));
                r.shape = std::move(box);
                break;
            }
            case ShapeDesc::Kind::Sphere:
                r.shape = std::make_unique<btSphereShape>(std::max(std::fabs(d.radius) * MaxComponent(s), kMinExtent));
                break;
            case ShapeDesc::Kind::Capsule: {
                const int axis = d.direction;
                float axial = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
                float radial = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
                float radius = std::max(std::fabs(d.radius) * radial, kMinExtent);
                float cyl = std::max(std::fabs(d.height) * axial - 2.0f * radius, 0.0f);
                if (axis == 0)
                    r.shape = std::make_unique<btCapsuleShapeX>(radius, cyl);
                else if (axis == 2)
                    r.shape = std::make_unique<btCapsuleShapeZ>(radius, cyl);
                else
                    r.shape = std::make_unique<btCapsuleShape>(radius, cyl);
                break;
            }
            case ShapeDesc::Kind::ConvexMesh:
            case ShapeDesc::Kind::TriangleMesh: {
                const auto& verts = *d.vertices;
                if (verts.empty()) return;
                const bool convex = d.kind == ShapeDesc::Kind::ConvexMesh || onDynamicBody;
                if (d.kind == ShapeDesc::Kind::TriangleMesh && onDynamicBody)
                    Debug::LogWarning("MeshCollider on '" + c->gameObject()->name +
                                      "': a moving body uses the convex hull of its mesh");
                if (convex) {
                    auto hull = std::make_unique<btConvexHullShape>();
                    for (const Vector3& v : verts)
                        hull->addPoint(ToBt(Vector3::Scale(v, s)), false);
                    hull->recalcLocalAabb();
                    hull->setMargin(0.01f);
                    r.shape = std::move(hull);
                    break;
                }
                const auto& tris = *d.triangles;
                for (const Vector3& v : verts) {
                    Vector3 p = Vector3::Scale(v, s);
                    r.meshVertices.insert(r.meshVertices.end(), {p.x, p.y, p.z});
                }
                int dropped = 0;
                const int n = static_cast<int>(verts.size());
                for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
                    int a = tris[i], b = tris[i + 1], e = tris[i + 2];
                    if (a < 0 || b < 0 || e < 0 || a >= n || b >= n || e >= n) {
                        ++dropped;
                        continue;
                    }
                    r.meshIndices.insert(r.meshIndices.end(), {a, b, e});
                }
                if (dropped > 0)
                    Debug::LogError("MeshCollider on '" + c->gameObject()->name + "': " + std::to_string(dropped) +
                                    " triangles index past the vertex list and were left out");
                if (r.meshIndices.empty()) return;
                r.mesh = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(r.meshIndices.size() / 3), r.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                    static_cast<int>(verts.size()), r.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
                r.shape = std::make_unique<detail::MeshShape>(r.mesh.get());
                break;
            }
            case ShapeDesc::Kind::Heightfield: {
                int n = d.resolution;
                const std::vector<float>& h = *d.heights;
                if (n < 2 || h.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(n)) {
                    if (n != 0 || !h.empty())
                        Debug::LogError("TerrainCollider on '" + c->gameObject()->name +
                                        "': " + std::to_string(h.size()) + " heights do not fill a " +
                                        std::to_string(n) + " x " + std::to_string(n) + " field; it is flat");
                    n = 2;
                    r.heightData.assign(4, 0.0f);
                } else {
                    r.heightData.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
                    for (std::size_t i = 0; i < r.heightData.size(); ++i) {
                        float v = std::isfinite(h[i]) ? std::clamp(h[i], 0.0f, 1.0f) : 0.0f;
                        r.heightData[i] = v * d.size.y;
                    }
                }
                auto [lo, hi] = std::minmax_element(r.heightData.begin(), r.heightData.end());
                float minH = *lo, maxH = *hi;
                auto field = std::make_unique<detail::HeightfieldShape>(
                    n, n, static_cast<const float*>(r.heightData.data()), minH, maxH);
                float sx = std::max(d.size.x, kMinExtent) / static_cast<float>(n - 1);
                float sz = std::max(d.size.z, kMinExtent) / static_cast<float>(n - 1);
                field->setLocalScaling(btVector3(sx, 1, sz));
                field->trimSweeps = &self.trimSweeps;
                field->buildAccelerator();
                r.shapeOffset.setOrigin(btVector3(d.size.x * 0.5f, (minH + maxH) * 0.5f, d.size.z * 0.5f));
                r.shape = std::move(field);
                return;  // the terrain's offset is not scaled
            }
        }
        if (r.shape) {
            r.shape->setUserPointer(&r);
            r.motionDisc = r.shape->getAngularMotionDisc();
        }
        r.shapeOffset.setOrigin(ToBt(Vector3::Scale(d.center, s)));
    }

    // The collider's fields are plain ones, compared with what the shape was built from; its scale only when a
    // scale or a parent changed somewhere since the last look (scaleMayDiffer).
    bool ShapeChanged(const ColliderRec& r, const BodyRec* owner, bool scaleMayDiffer) const {
        if (!r.built) return true;
        const Collider* c = r.collider;
        if (c->isTrigger != r.trigger) return true;
        if (!c->StillDescribes(r.desc)) return true;
        if (scaleMayDiffer && !Same(AbsScale(c->transform()->lossyScale()), r.scale)) return true;
        // A triangle mesh becomes its hull on a moving body.
        if (r.desc.kind == ShapeDesc::Kind::TriangleMesh && r.shape &&
            (r.shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) != MovesWith(owner))
            return true;
        return false;
    }
    static bool MovesWith(const BodyRec* owner) { return owner != nullptr && !owner->rb->isKinematic; }
    static bool Same(const Vector3& a, const Vector3& b) { return detail::Same(a, b); }

    // World frame of a collider's shape.
    static btTransform ShapeWorld(const ColliderRec& r) {
        const Transform* t = r.collider->transform();
        if (r.desc.kind == ShapeDesc::Kind::Heightfield)
            return btTransform(btQuaternion::getIdentity(), ToBt(t->position())) * r.shapeOffset;
        return ToBt(t->position(), t->rotation()) * r.shapeOffset;
    }

    // A collider's shape frame in its body's frame (not its centre of mass), composed from the local values between
    // the two transforms: the world round trip would add the rounding of the body's distance from the origin.
    // A terrain keeps its world-aligned frame, so it is measured through the world.
    static btTransform FrameInBody(const ColliderRec& r, const BodyRec& b) {
        const Transform* t = r.collider->transform();
        const Transform* bt = b.rb->transform();
        Vector3 p;
        Quaternion q;
        if (r.desc.kind != ShapeDesc::Kind::Heightfield && t->PoseIn(*bt, p, q)) return ToBt(p, q) * r.shapeOffset;
        return ToBt(bt->position(), bt->rotation()).inverse() * ShapeWorld(r);
    }

    static float MaterialFriction(const PhysicMaterial* m) { return m ? m->dynamicFriction : 0.6f; }

    void ApplyMaterial(btCollisionObject* o, const ColliderRec* r) {
        const PhysicMaterial* m = r ? self.FindMaterial(r->collider->material) : nullptr;
        o->setFriction(MaterialFriction(m));
        o->setRestitution(m ? m->bounciness : 0.0f);
    }

    // ---------------------------------------------------------------- registration

    std::uint32_t NextSeq() { return ++seqCounter; }

    // A body the next sync looks at: its build due, its mass or centre of mass changed, or its settings written.
    // Whatever marks one of these lists the body (see detail::ListBody), so the sync walks the list instead of
    // every body.
    static void MarkDirty(BodyRec& b) { detail::ListBuild(b); }
    static void MarkMassDirty(BodyRec& b) { detail::ListMassEdit(b); }

    void MakeStandalone(ColliderRec& r) {
        if (!r.shape) return;
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(r.shape.get());
        o->setUserIndex(detail::kColliderObject);
        o->setUserPointer(&r);
        int flags = o->getCollisionFlags();
        if (r.body == nullptr)
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        else
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        // A static solid is never active: Bullet leaves its bounds alone (the sync moves them when its object
        // moves) and no pair of it with a sleeping body is tested. Triggers stay active to report Stay.
        o->setActivationState(r.body == nullptr && !r.trigger ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        o->setWorldTransform(ShapeWorld(r));
        r.kept = false;
        ApplyMaterial(o.get(), &r);
        r.object = std::move(o);
        world.addCollisionObject(r.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        r.lastPosition = r.collider->transform()->position();
        r.lastRotation = r.collider->transform()->rotation();
        r.posed = true;
    }

    void DropStandalone(ColliderRec& r) {
        if (!r.object) return;
        world.removeCollisionObject(r.object.get());
        r.object.reset();
    }

    void Detach(ColliderRec& r) {
        DropStandalone(r);
        layersCounted = false;
        if (r.body != nullptr) {
            BodyRec* b = r.body;
            if (!r.wheel) MarkDirty(*b);  // wheels are not part of the compound
            if (r.wheel) {
                auto& w = b->wheels;
                w.erase(std::remove(w.begin(), w.end(), static_cast<WheelCollider*>(r.collider)), w.end());
            }
            ++b->partsEdits;
            auto& t = b->triggers;
            t.erase(std::remove(t.begin(), t.end(), &r), t.end());
            auto& s = b->solids;
            s.erase(std::remove(s.begin(), s.end(), &r), s.end());
        }
        r.body = nullptr;
        r.childIndex = -1;
        broadphase.Rewatch();
    }

    void Attach(ColliderRec& r, BodyRec* body) {
        r.body = body;
        layersCounted = false;
        broadphase.Rewatch();
        if (body == nullptr) {
            if (!r.wheel) MakeStandalone(r);
            return;
        }
        if (!r.wheel) MarkDirty(*body);
        ++body->partsEdits;
        if (r.wheel) {
            body->wheels.push_back(static_cast<WheelCollider*>(r.collider));
            std::sort(body->wheels.begin(), body->wheels.end(),
                      [](WheelCollider* x, WheelCollider* y) { return x->rec()->seq < y->rec()->seq; });
        } else if (r.trigger) {
            body->triggers.push_back(&r);
            MakeStandalone(r);
        } else {
            body->solids.push_back(&r);
        }
    }

    // Every registered body by its object, sorted by object; remade only when a body comes or goes (a body never
    // changes its object).
    using BodyObjects = std::vector<std::pair<const GameObject*, BodyRec*>>;
    const BodyObjects& SortedBodyObjects() {
        if (!bodyObjectsStale) return bodyObjects;
        bodyObjects.clear();
        bodyObjects.reserve(bodies.size());
        for (const auto& b : bodies)
            bodyObjects.emplace_back(b->rb->gameObject(), b.get());
        std::sort(bodyObjects.begin(), bodyObjects.end(),
                  [](const auto& x, const auto& y) { return std::less<>()(x.first, y.first); });
        bodyObjectsStale = false;
        return bodyObjects;
    }

    // The first registered body on the collider's object or its nearest ancestor. Only objects that carry one need
    // a look, and an object with a single one needs no search of its components.
    BodyRec* DesiredBody(const ColliderRec& r, const BodyObjects& bodyObjects) const {
        for (const GameObject* go = r.collider->gameObject(); go != nullptr; go = go->parentObject()) {
            const auto [first, last] = std::equal_range(
                bodyObjects.begin(), bodyObjects.end(), std::pair<const GameObject*, BodyRec*>{go, nullptr},
                [](const auto& x, const auto& y) { return std::less<>()(x.first, y.first); });
            if (first == last) continue;
            if (last - first == 1) return first->second;
            for (const auto& comp : go->components()) {
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->rec()) return rb->rec();
            }
        }
        return nullptr;
    }

    // ---------------------------------------------------------------- bodies

    static btVector3 HalfExtents(const ColliderRec& r) {
        btVector3 mn, mx;
        r.shape->getAabb(btTransform::getIdentity(), mn, mx);
        return (mx - mn) * 0.5f;
    }

    // Centre of mass and principal moments from the solids where they sit in the body (inBody), each weighted by
    // its volume, handed to the component (which keeps the values it was given explicitly: with both given there
    // is nothing to work out).
    void StoreMassProperties(BodyRec& b) {
        Rigidbody* rb = b.rb;
        b.foldShare.valid = false;  // the mass goes with the rest
        if (rb->customCenterOfMass() && rb->customInertia()) return;
        std::vector<MassPart>& parts = massParts;
        parts.clear();
        float totalVolume = 0.0f;
        for (ColliderRec* r : b.solids) {
            if (!r->shape) continue;
            const btVector3 ext = HalfExtents(*r);
            float volume = 8.0f * static_cast<float>(ext.x() * ext.y() * ext.z());
            if (r->shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                float rad = static_cast<float>(static_cast<const btSphereShape*>(r->shape.get())->getRadius());
                volume = 4.18879f * rad * rad * rad;
            }
            volume = std::max(volume, 1e-9f);
            parts.push_back({r, volume});
            totalVolume += volume;
        }
        Vector3 com;
        Vector3 inertia(0.1f * rb->mass, 0.1f * rb->mass, 0.1f * rb->mass);
        const float mass = std::max(rb->mass.get(), 1e-7f);
        if (totalVolume > 0.0f) {
            btVector3 c(0, 0, 0);
            for (const MassPart& p : parts)
                c += p.r->inBody.getOrigin() * (p.volume / totalVolume);
            com = FromBt(c);
            btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
            for (const MassPart& p : parts) {
                float m = mass * p.volume / totalVolume;
                btVector3 local;
                p.r->shape->calculateLocalInertia(m, local);
                btMatrix3x3 rot = p.r->inBody.getBasis();
                btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
                btMatrix3x3 world3 = rot * diag * rot.transpose();
                btVector3 d = p.r->inBody.getOrigin() - c;
                btScalar dd = d.length2();
                for (int i = 0; i < 3; ++i)
                    for (int k = 0; k < 3; ++k)
                        sum[i][k] += world3[i][k] + m * ((i == k ? dd : 0) - d[i] * d[k]);
            }
            inertia =
                Vector3(static_cast<float>(sum[0][0]), static_cast<float>(sum[1][1]), static_cast<float>(sum[2][2]));
        }
        rb->StoreMassProperties(com, inertia);
    }

    static void ApplyMassProperties(BodyRec& b) {
        if (b.kinematic || b.weldedTo != nullptr) {
            b.body->setMassProps(0, btVector3(0, 0, 0));
        } else if (!b.welds.empty()) {
            const btVector3& i = b.weldInertia;
            b.body->setMassProps(b.weldMass, btVector3(std::max(i.x(), btScalar(1e-9)), std::max(i.y(), btScalar(1e-9)),
                                                       std::max(i.z(), btScalar(1e-9))));
        } else {
            const Vector3 inert = b.rb->inertiaTensor();
            b.body->setMassProps(
                std::max(b.rb->mass.get(), 1e-7f),
                ToBt(Vector3(std::max(inert.x, 1e-9f), std::max(inert.y, 1e-9f), std::max(inert.z, 1e-9f))));
        }
    }

    // A welded body's share of its carrier's fold, worked out from the values its component holds now. It is kept
    // while none of them can have changed: its mass is compared, its centre of mass and inertia change only where
    // its mass properties are stored (which drops the share) or through a setter (which marks it massDirty), and
    // its frame in the carrier only where the weld measures it (which drops the share too).
    // The check is in line (a carrier's every fold makes it for each welded body); the work is not.
    static const BodyRec::FoldShare& ShareOf(BodyRec& a) {
        const BodyRec::FoldShare& s = a.foldShare;
        if (s.valid && !a.massDirty && s.mass == a.rb->mass) [[likely]]
            return s;
        return WorkOutShare(a);
    }
    [[gnu::noinline]] static const BodyRec::FoldShare& WorkOutShare(BodyRec& a) {
        BodyRec::FoldShare& s = a.foldShare;
        const Rigidbody* rb = a.rb;
        const btTransform& frame = a.weldInCarrier;
        s.valid = true;
        s.mass = rb->mass;
        s.m = std::max(rb->mass.get(), 1e-7f);
        s.at = frame * ToBt(rb->centerOfMass());
        const btMatrix3x3& turn = frame.getBasis();
        const Vector3 d = rb->inertiaTensor();
        s.inertia = d;
        s.plainMoments = detail::PlainMoments(d);
        s.turned = turn * btMatrix3x3(d.x, 0, 0, 0, d.y, 0, 0, 0, d.z) * turn.transpose();
        return s;
    }
    // A frame that moves by by and does not turn: the same bits as one made from the identity rotation, whose
    // conversion to axes is not made.
    static btTransform Shift(const btVector3& by) { return btTransform(btMatrix3x3::getIdentity(), by); }
    // The same frame to the bit, zeros' signs too (a product of frames may carry them into its sums).
    static bool IdenticalBits(const btTransform& a, const btTransform& b) { return detail::IdenticalFrame(a, b); }
    // The same frame to the bit.
    static bool SameBits(const btTransform& a, const btTransform& b) {
        return a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
               a.getBasis()[2] == b.getBasis()[2] && a.getOrigin() == b.getOrigin();
    }

    // The centre of mass the simulation turns the body about, in body space: its own, or for a carrier that of
    // the carrier and its welded bodies together, whose mass and inertia (the parallel axis theorem, each welded
    // body turned into the carrier's axes) are kept beside it. The welded bodies' shares are kept between folds;
    // the sums about the common centre are not, since the carrier's own mass moves that centre and a sum kept
    // about another point would come back with other roundings.
    // With lanes, see PhysicsWorld::foldInLanes.
    static Vector3 FoldWelds(BodyRec& b, bool lanes) {
        Rigidbody* rb = b.rb;
        if (b.welds.empty()) return rb->centerOfMass();
        const float ownMass = std::max(rb->mass.get(), 1e-7f);
        const btVector3 ownCom = ToBt(rb->centerOfMass());
        float total = ownMass;
        btVector3 moment = ownCom * ownMass;
        for (BodyRec* a : b.welds) {
            const BodyRec::FoldShare& s = ShareOf(*a);
            total += s.m;
            moment += s.at * s.m;
        }
        const btVector3 com = moment / total;
        const btMatrix3x3 inertia = detail::FoldInertia(rb->inertiaTensor(), ownMass, ownCom, b.welds, com, lanes);
        b.weldMass = total;
        b.weldInertia = btVector3(inertia[0][0], inertia[1][1], inertia[2][2]);
        const btScalar det = inertia.determinant();
        if (std::isfinite(det) && det > btScalar(1e-12)) {
            b.weldInvInertia = inertia.inverse();
        } else {
            const btVector3& i = b.weldInertia;
            b.weldInvInertia =
                btMatrix3x3(1 / std::max(i.x(), btScalar(1e-9)), 0, 0, 0, 1 / std::max(i.y(), btScalar(1e-9)), 0, 0, 0,
                            1 / std::max(i.z(), btScalar(1e-9)));
        }
        return FromBt(com);
    }

    // A new mass, centre of mass or inertia (fuel burning, stores released) changes the body where it is: its
    // shapes, contacts and place in the broadphase stay.
    void UpdateMass(BodyRec& b) {
        Rigidbody* rb = b.rb;
        if (b.heldStale)
            PoseHeld(b, b.weldedTo->heldFrame, self.reuseBodyFrames);  // moved from where its carrier holds it
        StoreMassProperties(b);
        if (b.weldedTo != nullptr) MarkMassDirty(*b.weldedTo);
        const Vector3 com = FoldWelds(b, self.foldInLanes);
        if (!detail::Same(com, b.com)) {
            // The compound and the body's own frame are about the centre of mass: move both, the body stays put.
            const btTransform oldComWorld = b.body->getWorldTransform();
            const int oldGeneration = b.generation;
            const bool reuse = self.reuseBodyFrames;
            const btTransform bodyFrame = BodyFrameOf(b, oldComWorld, reuse);
            b.com = com;
            const bool axesKept = PlaceSolids(b, reuse);
            if (reuse)
                b.compound->RefitLocalBox(axesKept);  // every solid shifted, none turned
            else
                b.compound->recalculateLocalAabb();
            btTransform comWorld;
            if (!(reuse && detail::ShiftAlongAxes(bodyFrame, ToBt(b.com), comWorld)))
                comWorld = bodyFrame * Shift(ToBt(b.com));
            b.body->setWorldTransform(comWorld);
            b.body->setInterpolationWorldTransform(comWorld);
            if (b.inWorld) {
                // Its shapes moved in it as much as it moved: a loose box still holds them, most times.
                if (self.holdRefoldedBoxes)
                    PosedBounds(b.body.get());
                else
                    world.updateSingleAabb(b.body.get());
            }
            ++b.generation;  // trigger poses are about the centre of mass (joints re-frame, see ReframeJoint)
            // So are the frames the triggers were posed from, but the triggers stay where they are: one posed from
            // the body as it was counts as posed from its new frame (the sync re-poses one the body moved away from).
            for (ColliderRec* r : b.triggers)
                if (r->object && r->posedOnBody && r->posedGeneration == oldGeneration && r->posedFrom == oldComWorld) {
                    r->posedFrom = comWorld;
                    r->posedGeneration = b.generation;
                }
        }
        ApplyMassProperties(b);
        b.body->updateInertiaTensor();
        b.builtMass = rb->mass;
        b.massDirty = false;
    }

    // A body's solids placed in its compound about its centre of mass (com) as it is now. With reuse, each solid
    // keeps the parts of its placing that the centre does not change (its axes and its origin as the shift, which
    // turns nothing, turns them) while its frame in the body is the same to the bit, and the centre's shift is added
    // as the product of the frames adds it.
    // While no solid moved in the body since its children were placed so (placingsHeld), only their origins move:
    // then true.
    static bool PlaceSolids(BodyRec& b, bool reuse) {
        const btTransform toCom = Shift(-ToBt(b.com));
        std::vector<BodyRec::SolidPlacing>& placings = b.solidPlacings;
        if (!reuse) {
            b.placingsHeld = false;
            for (ColliderRec* r : b.solids)
                if (r->childIndex >= 0) b.compound->updateChildTransform(r->childIndex, toCom * r->inBody, false);
            return false;
        }
        if (b.placingsHeld && b.placingsAt == b.solidsPlaced && placings.size() == b.solids.size()) {
            for (const BodyRec::SolidPlacing& p : placings)
                if (p.child >= 0) b.compound->MoveChild(p.child, p.at + toCom.getOrigin());
            return true;
        }
        placings.resize(b.solids.size());
        const btMatrix3x3& turn = toCom.getBasis();
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            const ColliderRec* r = b.solids[i];
            BodyRec::SolidPlacing& p = placings[i];
            p.child = r->childIndex;
            if (r->childIndex < 0) continue;
            if (!p.valid || !IdenticalBits(p.inBody, r->inBody)) {
                p.inBody = r->inBody;
                p.basis = turn * r->inBody.getBasis();
                p.at = r->inBody.getOrigin().dot3(turn[0], turn[1], turn[2]);
                p.valid = true;
            }
            b.compound->PlaceChild(r->childIndex, btTransform(p.basis, p.at + toCom.getOrigin()));
        }
        b.placingsHeld = true;
        b.placingsAt = b.solidsPlaced;
        return false;
    }

    void RebuildBody(BodyRec& b) {
        ++activationsForced;  // its own and its triggers' (see walkSimulatedBounds)
        ++b.partsEdits;       // its solids' and triggers' frames are measured anew
        Rigidbody* rb = b.rb;
        if (b.inWorld) {
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        for (auto& j : joints)
            if (j->a == &b || j->b == &b) DropConstraint(*j);
        std::sort(b.solids.begin(), b.solids.end(), [](auto* x, auto* y) { return x->seq < y->seq; });
        std::sort(b.triggers.begin(), b.triggers.end(), [](auto* x, auto* y) { return x->seq < y->seq; });
        const Transform* t = rb->transform();
        const btTransform bodyFrame = ToBt(t->position(), t->rotation());
        b.solidScale = t->lossyScale();

        b.boundRadius = 0.0f;
        int shapes = 0;
        for (ColliderRec* r : b.solids) {
            if (!r->shape) continue;
            r->inBody = FrameInBody(*r, b);
            const btVector3 ext = HalfExtents(*r);
            float minHalf = static_cast<float>(std::min({ext.x(), ext.y(), ext.z()}));
            b.boundRadius = b.boundRadius == 0.0f ? minHalf : std::min(b.boundRadius, minHalf);
            ++shapes;
        }
        StoreMassProperties(b);
        if (b.weldedTo != nullptr) MarkMassDirty(*b.weldedTo);
        b.com = FoldWelds(b, self.foldInLanes);
        const float mass = std::max(rb->mass.get(), 1e-7f);
        Vector3 inert = rb->inertiaTensor();

        // The compound lives in the centre-of-mass frame.
        b.compound = std::make_unique<detail::BodyCompound>(shapes);
        b.placingsHeld = false;
        btTransform toCom(btQuaternion::getIdentity(), -ToBt(b.com));
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            ColliderRec* r = b.solids[i];
            r->childIndex = -1;
            if (!r->shape) continue;
            r->childIndex = b.compound->getNumChildShapes();
            b.compound->addChildShape(toCom * r->inBody, r->shape.get());
        }
        // Children without a shape keep the index order consistent with solids.
        std::vector<ColliderRec*> ordered;
        for (ColliderRec* r : b.solids)
            if (r->childIndex >= 0) ordered.push_back(r);
        for (ColliderRec* r : b.solids)
            if (r->childIndex < 0) ordered.push_back(r);
        b.solids = ordered;
        for (ColliderRec* r : b.triggers) {
            r->inBody = FrameInBody(*r, b);
            if (r->object)
                r->object->forceActivationState(b.weldedTo != nullptr ? DISABLE_SIMULATION : DISABLE_DEACTIVATION);
        }

        b.kinematic = rb->isKinematic;
        btCollisionShape* shape = b.compound->getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(b.compound.get())
                                                                      : static_cast<btCollisionShape*>(&emptyShape);
        const btTransform comWorld = bodyFrame * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0 : mass, nullptr, shape, ToBt(inert));
            info.m_startWorldTransform = comWorld;
            info.m_linearDamping = 0;
            info.m_angularDamping = 0;
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setUserIndex(detail::kBodyObject);
            b.body->setUserPointer(&b);
        } else {
            b.body->setCollisionShape(shape);
            b.body->setWorldTransform(comWorld);
            b.body->setInterpolationWorldTransform(comWorld);
        }
        int flags = b.body->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // A welded body is not simulated; it stays in the world for the queries, posed from its carrier.
        if (b.kinematic || b.weldedTo != nullptr) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (shape == &emptyShape) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.body->setCollisionFlags(flags);
        ApplyMassProperties(b);
        b.body->setDamping(0, 0);
        // Rebuilt bodies start awake; Bullet's own sleeping thresholds are out of play, the rest is timed here.
        b.body->forceActivationState(b.weldedTo != nullptr ? DISABLE_SIMULATION
                                     : b.kinematic         ? DISABLE_DEACTIVATION
                                                           : ACTIVE_TAG);
        b.body->setDeactivationTime(0);
        b.body->setSleepingThresholds(BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        b.restTime = 0.0f;
        b.asleep = false;
        b.body->setFlags(0);  // no world gravity
        b.body->setGravity(btVector3(0, 0, 0));
        b.body->updateInertiaTensor();
        ApplyFactors(b);
        ApplyMaterial(b.body.get(), b.solids.empty() ? nullptr : b.solids.front());
        ConfigureCcd(b);
        world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b.body->setGravity(btVector3(0, 0, 0));
        b.inWorld = true;
        const bool still = b.kinematic || b.weldedTo != nullptr;
        b.body->setLinearVelocity(still ? btVector3(0, 0, 0) : ToBt(rb->velocity()));
        b.body->setAngularVelocity(still ? btVector3(0, 0, 0) : ToBt(rb->angularVelocity()));
        b.lastPosition = t->position();
        b.lastRotation = t->rotation();
        b.posed = true;
        b.heldStale = false;  // placed from its transform, with the box the world gave it
        b.heldBoxes = false;
        b.heldLayersStamp = ~std::uint64_t(0);  // its colliders may be others
        b.dirty = false;
        b.massDirty = false;
        b.builtMass = rb->mass;
        b.builtConstraints = rb->constraints;
        b.builtMode = rb->collisionDetectionMode;
        ++b.generation;
        ++b.build;
    }

    static void ApplyFactors(BodyRec& b) {
        const RigidbodyConstraints c = b.rb->constraints;
        auto f = [c](RigidbodyConstraints flag) { return HasFlag(c, flag) ? btScalar(0) : btScalar(1); };
        b.body->setLinearFactor(btVector3(f(RigidbodyConstraints::FreezePositionX),
                                          f(RigidbodyConstraints::FreezePositionY),
                                          f(RigidbodyConstraints::FreezePositionZ)));
        b.body->setAngularFactor(btVector3(f(RigidbodyConstraints::FreezeRotationX),
                                           f(RigidbodyConstraints::FreezeRotationY),
                                           f(RigidbodyConstraints::FreezeRotationZ)));
    }

    static void ConfigureCcd(BodyRec& b) {
        const bool ccd = b.rb->collisionDetectionMode != CollisionDetectionMode::Discrete && !b.kinematic;
        float r = std::max(b.boundRadius, 0.005f);
        b.body->setCcdMotionThreshold(ccd ? r : 0.0f);
        b.body->setCcdSweptSphereRadius(ccd ? r * 0.9f : 0.0f);
    }

    // ---------------------------------------------------------------- sleeping

    // How long a body stays at rest before it sleeps.
    static constexpr float kSleepDelay = 0.5f;

    static bool Asleep(const BodyRec& b) {
        return b.body && b.inWorld && b.body->getActivationState() == ISLAND_SLEEPING;
    }

    // Awake and simulated from this step on (a welded body wakes its carrier).
    static void Wake(BodyRec& b) {
        if (b.weldedTo != nullptr) {
            Wake(*b.weldedTo);
            return;
        }
        if (!b.body || b.kinematic) return;
        b.restTime = 0.0f;
        b.body->activate(true);
    }

    // Kinetic energy per kilogram, J/kg, of the body as Bullet has it.
    static float Energy(const BodyRec& b) {
        const btRigidBody& body = *b.body;
        const btVector3& v = body.getLinearVelocity();
        const btVector3 w = body.getWorldTransform().getBasis().transpose() * body.getAngularVelocity();
        const btVector3& inertia = body.getLocalInertia();
        const btScalar turn = inertia.x() * w.x() * w.x() + inertia.y() * w.y() * w.y() + inertia.z() * w.z() * w.z();
        return static_cast<float>(btScalar(0.5) * (v.length2() + turn * body.getInvMass()));
    }

    static bool Moving(const Rigidbody* rb) {
        return rb != nullptr && (rb->velocity() != Vector3::zero() || rb->angularVelocity() != Vector3::zero());
    }

    // A wheel that drives, or stands on moving ground, keeps its body awake.
    static bool WheelsKeepAwake(const BodyRec& b) {
        for (const WheelCollider* w : b.wheels) {
            if (!w->isActiveAndEnabled()) continue;
            if (w->motorTorque != 0.0f) return true;
            WheelHit hit;
            if (w->GetGroundHit(hit) && hit.collider != nullptr && Moving(hit.collider->attachedRigidbody()))
                return true;
        }
        return false;
    }

    static bool Pushed(const Rigidbody& rb) {
        const Rigidbody::Accumulated& a = rb.accumulated();
        if (!a.any) return false;
        const Vector3 zero = Vector3::zero();
        return a.force != zero || a.acceleration != zero || a.impulse != zero || a.velocityChange != zero ||
               a.torque != zero || a.angularAcceleration != zero || a.angularImpulse != zero ||
               a.angularVelocityChange != zero;
    }

    static bool PushedWithWelds(const BodyRec& b) {
        if (Pushed(*b.rb)) return true;
        for (const BodyRec* a : b.welds)
            if (Pushed(*a->rb)) return true;
        return false;
    }

    // Something given to a sleeping body since the last step that must wake it.
    static bool WakeCause(const BodyRec& b) { return PushedWithWelds(b) || Moving(b.rb) || WheelsKeepAwake(b); }

    // After the step: a body at rest long enough is offered to Bullet, which puts it to sleep with the bodies it
    // touches once they all are; one Bullet woke (a touch) starts again.
    void UpdateRest(BodyRec& b, float dt) const {
        if (!b.inWorld || b.kinematic || b.weldedTo != nullptr) return;
        btRigidBody& body = *b.body;
        if (body.getActivationState() == ISLAND_SLEEPING) {
            b.asleep = true;
            return;
        }
        if (b.asleep) {
            b.asleep = false;
            b.restTime = 0.0f;
        }
        const float threshold = self.sleepThreshold;
        if (!(threshold > 0.0f) || b.pushed || Energy(b) >= threshold || (!b.wheels.empty() && WheelsKeepAwake(b)))
            b.restTime = 0.0f;
        else
            b.restTime += dt;
        if (b.restTime >= kSleepDelay) {
            body.setActivationState(WANTS_DEACTIVATION);
        } else {
            body.setActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
    }

    // ---------------------------------------------------------------- welds

    // A fixed joint holding a body that takes no contacts (a store on its hard point, or a body without colliders)
    // to another moving body: the pair moves as one body, so it is simulated as one. The solver then has no joint
    // to hold every step, nor the held body to integrate. The reaction the joint would give is worked out from the
    // held body's motion (HeldReaction), so a breakable weld breaks as a solver-held joint does.
    static bool Weldable(const JointRec& j, Rigidbody* own, Rigidbody* other) {
        const Joint* joint = j.joint;
        if (j.broken || joint->kind() != Joint::Kind::Fixed || !joint->autoConfigureConnectedAnchor) return false;
        if (own == nullptr || other == nullptr || own == other || own->isKinematic || other->isKinematic) return false;
        const BodyRec* a = own->rec();
        const BodyRec* b = other->rec();
        if (a == nullptr || b == nullptr || !a->inWorld || !b->inWorld) return false;
        // One that would take contacts has a collider; given one, it is handed back to the solver.
        if (own->detectCollisions && !(a->solids.empty() && a->triggers.empty())) return false;
        // One level only, and a body held by nothing else: a chain or a second joint needs the solver.
        return a->jointCount == 1 && a->wheels.empty() && a->welds.empty() && b->weldedTo == nullptr &&
               (a->weldedTo == nullptr || a->weldedTo == b);
    }

    // The held body's frame in its carrier's body frame. From the local chain when it hangs in the carrier's tree:
    // world poses carry float steps that grow with the distance from the origin (2 mm at 30 km), and the mass
    // properties and arms built on this frame must not depend on where the weld was made.
    static btTransform FrameInCarrier(const Transform* held, const Transform* carrier) {
        Vector3 p;
        Quaternion q;
        if (held != carrier && held->PoseIn(*carrier, p, q)) return ToBt(p, q.normalized());
        return ToBt(carrier->position(), carrier->rotation()).inverse() * ToBt(held->position(), held->rotation());
    }

    void Weld(JointRec& j, BodyRec* a, BodyRec* b) {
        broadphase.Rewatch();  // the rooms kept clear past the bodies welded to a body (roomsPastHeldBodies)
        DropConstraint(j);
        j.welded = true;
        j.a = a;
        j.b = b;
        a->weldInCarrier = FrameInCarrier(a->rb->transform(), b->rb->transform());
        a->weldUnturned = detail::IsIdentity(a->weldInCarrier.getBasis());
        a->weldBetween = a->rb->transform()->poseVersion() - b->rb->transform()->poseVersion();
        a->weldMeasured = Transform::latestStamp();
        a->weldWatched = false;
        a->heldTreeStamp = 0;
        a->foldShare.valid = false;
        a->weldedTo = b;
        freeBodiesStale = true;
        a->heldVelocity = a->rb->velocity();
        a->heldAngularVelocity = a->rb->angularVelocity();
        b->welds.insert(std::upper_bound(b->welds.begin(), b->welds.end(), a,
                                         [](const BodyRec* x, const BodyRec* y) { return x->seq < y->seq; }),
                        a);
        RebuildBody(*a);  // out of the simulation
        MarkMassDirty(*b);
        Wake(*b);
    }

    // The force and torque the joint of a welded body gave it over the step (about its centre of mass, as the
    // solver reports them): what it gained beyond its own pushes, gravity and drag, as the solver would have held
    // it after the integration. The velocities it ends with are where the next step starts, should no integration
    // note them (a sleeping carrier). With deferTorque the torque is left to the joint to work out when it is read,
    // from the change of angular velocity and the axes the step left.
    static void HeldReaction(BodyRec& a, Joint& joint, const Vector3& gravity, float dt, bool deferTorque) {
        const Rigidbody* rb = a.rb;
        const float m = std::max(rb->mass.get(), 1e-7f);
        Vector3 v = a.heldVelocity;
        if (rb->useGravity) v += gravity * dt;
        v *= std::max(0.0f, 1.0f - rb->drag * dt);
        const Vector3 w = a.heldAngularVelocity * std::max(0.0f, 1.0f - rb->angularDrag * dt);
        const Vector3 endV = rb->velocity();
        const Vector3 endW = rb->angularVelocity();
        const Vector3 force = (endV - v) * (m / dt);
        const Vector3 turned = endW - w;
        // Its axes as FollowCarrier left them, whether or not it has been placed since.
        if (deferTorque) {
            // Each row's three elements after the last's: a row is copied whole, its fourth float overwritten by
            // the next row's first, and the last row without it.
            auto rows = [](float* out, const btMatrix3x3& m3) {
                static_assert(sizeof(btVector3) == 4 * sizeof(float));
                std::memcpy(out, &m3[0], 4 * sizeof(float));
                std::memcpy(out + 3, &m3[1], 4 * sizeof(float));
                std::memcpy(out + 6, &m3[2], 3 * sizeof(float));
            };
            Joint::HeldTorque& h = joint.StoreReactionLater(force);
            h.turned = turned;
            h.inertia = rb->inertiaTensor();
            h.dt = dt;
            h.product = a.heldStale;
            if (a.heldStale) {
                rows(h.axes, a.weldedTo->heldFrame.getBasis());
                rows(h.inCarrier, a.weldInCarrier.getBasis());
            } else {
                rows(h.axes, a.body->getWorldTransform().getBasis());
            }
        } else {
            const btMatrix3x3 turn = a.heldStale ? a.weldedTo->heldFrame.getBasis() * a.weldInCarrier.getBasis()
                                                 : a.body->getWorldTransform().getBasis();
            joint.StoreReaction(force, detail::HeldTorqueOf(turn, turned, rb->inertiaTensor(), dt));
        }
        a.heldVelocity = endV;
        a.heldAngularVelocity = endW;
    }

    // Back to a body of its own, with the velocity it had on its carrier; rebuilt now or at the next sync.
    void Unweld(JointRec& j, bool now) {
        broadphase.Rewatch();  // see Weld
        j.welded = false;
        BodyRec* a = j.a;
        if (a == nullptr) return;
        if (BodyRec* b = a->weldedTo) {
            std::erase(b->welds, a);
            MarkMassDirty(*b);
            Wake(*b);
        }
        a->weldedTo = nullptr;
        freeBodiesStale = true;
        a->heldStale = false;  // posed from its transform when rebuilt
        a->heldBoxes = false;
        for (ColliderRec* r : a->triggers)
            if (r->object) broadphase.SeekPairsLater(*r);
        if (now)
            RebuildBody(*a);
        else
            MarkDirty(*a);
    }

    // A welded body and its triggers meet nothing: only queries read their broadphase boxes, which need only hold
    // them. A box reaches kLooseSteps steps ahead along the motion and changes once the body has left it, not at
    // every step, which spares the broadphase a re-insert and a search for pairs each time.
    // A trigger that follows its body, from the body's simulated frame (about its centre of mass).
    // With trim, its frames are worked out with less work to the same bits (BodyFrameOf, detail::Compose).
    static void PoseOnBody(ColliderRec& r, const btTransform& com, bool trim) {
        PoseOnBody(r, com, BodyFrameOf(*r.body, com, trim), trim);
    }
    // The body's frame (its transform's) from its simulated frame com: what its triggers are posed from. With trim,
    // com's own axes where their product with the identity gives them back (see detail::ShiftAlongAxes).
    static btTransform BodyFrameOf(const BodyRec& b, const btTransform& com, bool trim) {
        btTransform frame;
        if (trim && detail::ShiftAlongAxes(com, -ToBt(b.com), frame)) return frame;
        return com * Shift(-ToBt(b.com));
    }
    // The same, the body's frame given (BodyFrameOf(body, com)): a body's triggers share it.
    static void PoseOnBody(ColliderRec& r, const btTransform& com, const btTransform& bodyFrame, bool trim) {
        const BodyRec& b = *r.body;
        r.kept = false;
        r.object->setWorldTransform(trim ? detail::Compose(bodyFrame, r.inBody) : bodyFrame * r.inBody);
        r.posedFrom = com;
        r.posedGeneration = b.generation;
        r.posedOnBody = true;
    }

    static constexpr int kLooseSteps = detail::StaticTreeBroadphase::kLooseSteps;
    static constexpr double kLooseRoom = detail::StaticTreeBroadphase::kLooseRoom;
    // A box set here for a welded body's object is one of a pose written outside the carrier's placing (the sync's,
    // one held outside its carrier's tree): the body is placed, and its boxes are not those the carrier's motion
    // is checked against (see HeldBoxesHold) until they are set anew.
    void LooseBounds(btCollisionObject* o, const btVector3& stepMotion) {
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (proxy == nullptr) return;
        if (BodyRec* held = BodyOfObject(o); held != nullptr && held->weldedTo != nullptr) {
            held->heldBoxes = false;
            if (o == held->body.get()) held->heldStale = false;
        }
        btVector3 mn, mx;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
        Loosen(proxy, mn, mx, stepMotion, true);
    }
    // See StaticTreeBroadphase::Loosen.
    void Loosen(btBroadphaseProxy* proxy, const btVector3& mn, const btVector3& mx, const btVector3& stepMotion,
                bool meetsNothing = false) {
        broadphase.Loosen(proxy, mn, mx, stepMotion, &dispatcher, meetsNothing);
    }

    // An object that takes contacts gets the box Bullet would give it (its shape where it is and, for a dynamic body
    // within the step, where it is headed, with the contact threshold around), but a box that still holds that one
    // is kept, and a new one reaches ahead along the motion as a welded body's does. Bullet's fitted boxes left their
    // tree leaf at every step of a moving body, and each re-insert searched both trees for new pairs. A looser box
    // only makes a pair earlier: the narrow phase decides what touches.
    void KeepBounds(btCollisionObject* o) {
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (proxy == nullptr) return;
        const btCollisionShape* shape = o->getCollisionShape();
        btVector3 mn, mx;
        if (self.boxShapesInLine)
            detail::ShapeBox(shape, o->getWorldTransform(), mn, mx);
        else
            shape->getAabb(o->getWorldTransform(), mn, mx);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        mn -= threshold;
        mx += threshold;
        const btRigidBody* body = btRigidBody::upcast(o);
        // Where it is headed, when that is elsewhere (after the step both frames are where it ended).
        if (body != nullptr && !o->isStaticOrKinematicObject() && world.getDispatchInfo().m_useContinuous &&
            !(o->getInterpolationWorldTransform() == o->getWorldTransform())) {
            btVector3 mn2, mx2;
            shape->getAabb(o->getInterpolationWorldTransform(), mn2, mx2);
            mn.setMin(mn2 - threshold);
            mx.setMax(mx2 + threshold);
        }
        // A runaway box is Bullet's to handle (it takes the object out of the simulation).
        if (!o->isStaticObject() && !((mx - mn).length2() < btScalar(1e12))) {
            world.updateSingleAabb(o);
            return;
        }
        // Most boxes are held where they are: Loosen would change nothing, and needs no motion.
        if (self.holdKeptBoxes && BoxHeld(o, proxy, mn, mx)) {
            ++keptBoxesHeld;
        } else {
            btVector3 motion(0, 0, 0);
            if (body != nullptr) {
                motion = body->getLinearVelocity() * btScalar(lastDt);
            } else if (o->getUserIndex() == detail::kColliderObject) {
                const BodyRec* owner = static_cast<const ColliderRec*>(o->getUserPointer())->body;
                if (owner != nullptr && owner->body) motion = owner->body->getLinearVelocity() * btScalar(lastDt);
            }
            Loosen(proxy, mn, mx, motion);
        }
        if (o->getUserIndex() == detail::kColliderObject) {
            auto* r = static_cast<ColliderRec*>(o->getUserPointer());
            r->kept = r->body != nullptr && r->trigger;
        }
    }

    // Whether the proxy's leaf and its own box hold [mn, mx]; a collider's object first asks the hold kept in its
    // record (see keepHoldsInRecord), which lies on a line the step reads, where the proxy and its leaf may not.
    bool BoxHeld(const btCollisionObject* o, const btBroadphaseProxy* proxy, const btVector3& mn, const btVector3& mx) {
        if (!self.keepHoldsInRecord || o->getUserIndex() != detail::kColliderObject)
            return broadphase.Holds(proxy, mn, mx);
        auto* r = static_cast<ColliderRec*>(o->getUserPointer());
        if (broadphase.HeldBy(r->hold, mn, mx)) {
            ++holdsInRecord;
            return true;
        }
        return broadphase.Holds(proxy, mn, mx, r->hold);
    }

    // A trigger on a body is posed with its body after the step and its box kept there (or by the sync, when its body
    // was moved since); the bounds pass of the next step finds it where it was unless something posed it since (a
    // shifted origin, a weld), and its leaf, which held it, holds it still (a leaf changes only to hold its object
    // where it is): KeepBounds would find the same box and change nothing. It does change something when the
    // trigger's pairs are to be sought (SeekPairs), which is left to it.
    bool StillKept(const btCollisionObject& o) const {
        if (!self.skipStillTriggers || o.getUserIndex() != detail::kColliderObject) return false;
        const auto* r = static_cast<const ColliderRec*>(o.getUserPointer());
        return r->kept && !r->seekPairs;
    }

    void UpdateActiveBounds() {
        const btCollisionObjectArray& objects = world.getCollisionObjectArray();
        const bool all = world.getForceUpdateAllAabbs();
        if (self.walkSimulatedBounds && !all) {
            // The objects out of the simulation are passed over below whatever else holds: they are not listed
            // (see detail::ListBoundsWalk), and the list is made again once that may have changed.
            const std::uint64_t at = broadphase.proxyChanges + activationsForced;
            if (at != boundsWalkAt) {
                detail::ListBoundsWalk(objects, boundsWalk);
                boundsWalkAt = at;
            }
            boundsPassedOver += static_cast<std::uint64_t>(objects.size()) - boundsWalk.size();
            for (btCollisionObject* o : boundsWalk)
                if (o->isActive()) KeepActiveBounds(o);
            return;
        }
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            if (!all && !o->isActive()) continue;
            KeepActiveBounds(o);
        }
    }
    // The simulated objects for the island tags (see walkMovingIslands), or nullptr when every object is to be tagged:
    // the switch is off, Bullet's solver ran since every object was last tagged (solverRan), or an object came or
    // went or changed its kind since the list was made (it is made anew). This step's island pass, ours or Bullet's,
    // then tags every object.
    const std::vector<btCollisionObject*>* MovingObjects(bool solverRan) {
        if (!self.walkMovingIslands) return nullptr;
        const std::uint64_t at = broadphase.proxyChanges + activationsForced;
        if (at == movingAt && !solverRan) {
            ++movingWalks;
            return &moving;
        }
        if (at != movingAt) detail::ListMoving(world.getCollisionObjectArray(), moving);
        movingAt = at;
        return nullptr;
    }
    void KeepActiveBounds(btCollisionObject* o) {
        if (StillKept(*o)) {
            ++stillTriggersSkipped;
            return;
        }
        KeepBounds(o);
    }

    // The box of a moving object the sync posed, as Bullet's would be: with loose boxes kept, Bullet hands it to
    // Loosen (see StaticTreeBroadphase::setAabb), which KeepBounds does once it has found the leaf does not hold it.
    void PosedBounds(btCollisionObject* o) {
        if (self.keepLooseBoxes && self.holdKeptBoxes)
            KeepBounds(o);
        else
            world.updateSingleAabb(o);
    }

    // What a carrier's step leaves for its welded bodies (as the step left the carrier), worked out once for all,
    // with the stamps of the last parent, scale and layer changes, which placing them changes none of.
    struct CarrierStep {
        const btTransform& frame;    // its body frame
        const Transform* transform;  // its component's
        std::uint64_t version;       // its pose version
        const btVector3& v;          // the velocity of the common centre of mass
        const btVector3& w;
        btVector3 motion;   // of the common centre over the step
        btScalar rounding;  // HeldRounding(frame)
        std::uint64_t parentChange, scaleChange, layerEdits, watchedEdit;
        std::optional<detail::CarrierLanes> lanes;  // with followInLanes: its axes, centre and velocities
    };
    CarrierStep StepOf(const btTransform& frame, const Transform* transform, std::uint64_t version, const btVector3& v,
                       const btVector3& w, const Vector3& com) const {
        CarrierStep step{frame,
                         transform,
                         version,
                         v,
                         w,
                         v * btScalar(lastDt),
                         HeldRounding(frame),
                         Transform::lastParentChange(),
                         Transform::lastScaleChange(),
                         LayerEdits(),
                         Transform::lastWatchedEdit(),
                         std::nullopt};
        if (self.followInLanes) step.lanes.emplace(frame.getBasis(), com, v, w);
        return step;
    }

    // After the step: a welded body where its carrier holds it, moving as a point of its carrier. One inside its
    // carrier's tree (a store under its hard point) is already there: its frame in the carrier, measured from the
    // chain between them, places it from the carrier's frame without a walk up its world pose. The frame is measured
    // again once a transform between them was edited (their pose versions no longer differ by what they did) or a
    // scale or parent changed anywhere; one that moved on its carrier moves the carrier's centre of mass too.
    // Such a body's velocity is stored at once, but its frame in the simulation and its triggers' are only read by
    // the queries: they are placed when one may meet them (PoseWelded), while the boxes they were given still hold
    // them wherever the carrier has carried them (HeldBoxesHold); otherwise they are placed and boxed anew now.
    void FollowCarrier(BodyRec& a, const CarrierStep& step) {
        const btTransform& carrierFrame = step.frame;
        const btVector3& v = step.v;
        const btVector3& w = step.w;
        const btVector3& motion = step.motion;
        Transform* t = a.transform;
        const Transform* carrier = step.transform;
        // Whether it hangs in its carrier's tree changes only with a parent.
        if (a.heldTreeStamp == 0 || step.parentChange >= a.heldTreeStamp) {
            a.heldInTree = t->IsChildOf(carrier);
            a.heldTreeStamp = Transform::latestStamp() + 1;
        }
        if (!a.heldInTree) {
            const btTransform frame = carrierFrame * a.weldInCarrier;
            t->SetPositionAndRotation(FromBt(frame.getOrigin()), FromBt(frame.getRotation()).normalized());
            Vector3 p;
            Quaternion q;
            a.poseVersion = t->ReadWorldPose(p, q);
            const btTransform com = ToBt(p, q) * Shift(ToBt(a.com));
            a.lastPosition = p;
            a.lastRotation = q;
            a.body->setWorldTransform(com);
            a.body->setInterpolationWorldTransform(com);
            LooseBounds(a.body.get(), motion);
            PoseTriggers(a, com, self.reuseBodyFrames);
            for (ColliderRec* r : a.triggers)
                if (r->object) LooseBounds(r->object.get(), motion);
        } else {
            const std::uint64_t measured = a.weldMeasured;
            const bool stamped = step.scaleChange > measured || step.parentChange > measured;
            std::uint64_t version;
            if (a.weldWatched && !stamped && step.watchedEdit <= measured) {
                // Nothing between them edited since the measure: the chain sums to what it summed to then.
                version = step.version + a.weldBetween;
            } else {
                version = t->poseVersion();
                const std::uint64_t between = version - step.version;
                if (between != a.weldBetween || stamped) {
                    const btTransform now = FrameInCarrier(t, carrier);
                    a.weldBetween = between;
                    a.weldMeasured = Transform::latestStamp();
                    if (!SameBits(now, a.weldInCarrier)) {
                        a.weldInCarrier = now;
                        a.weldUnturned = detail::IsIdentity(now.getBasis());
                        a.foldShare.valid = false;
                        MarkMassDirty(*a.weldedTo);
                        a.heldBoxes = false;  // its shapes moved on the carrier
                    }
                }
                // The chain as measured holds now (an edit moves its sum on, a relink stamps): watched from here.
                if (self.watchHeldChains) {
                    for (Transform* up = t; up != nullptr && up != carrier; up = up->parent())
                        if (!up->watched()) up->Watch();
                    a.weldMeasured = Transform::latestStamp();
                    a.weldWatched = true;
                }
            }
            // Its transform's own pose, which an edit before the next step is compared with, is noted once the
            // carrier comes to rest (after the step): at speed the carrier is awake whatever an edit wakes.
            a.poseVersion = version;
            if (a.heldBoxes && HeldBoxesKept(a) && HeldBoxesHold(a, carrierFrame, step.rounding)) {
                a.heldStale = true;
                a.weldedTo->weldsStale = true;
                NoteWaiting(a, step.layerEdits);
            } else {
                PoseHeld(a, carrierFrame, self.reuseBodyFrames);
                RenewHeldBoxes(a, carrierFrame, motion, w.length() * btScalar(lastDt), step.rounding);
            }
        }
        a.posed = true;
        // Its arm from the common centre out of the carrier's body frame, as the integration has it.
        const btVector3 centre = CentreInCarrier(a, a.com, self.reuseBodyFrames);
        if (step.lanes) {
            a.rb->StoreState(step.lanes->PointVelocity(centre), FromBt(w));
            return;
        }
        const btVector3 arm = carrierFrame.getBasis() * (centre - ToBt(a.weldedTo->com));
        a.rb->StoreState(FromBt(v + w.cross(arm)), FromBt(w));
    }

    // A welded body in its carrier's tree and its triggers, placed in the simulation from the carrier's body frame.
    static void PoseHeld(BodyRec& a, const btTransform& carrierFrame, bool reuse = true) {
        const btTransform frame = carrierFrame * a.weldInCarrier;
        const btTransform com(frame.getBasis(), frame(ToBt(a.com)));
        a.body->setWorldTransform(com);
        a.body->setInterpolationWorldTransform(com);
        PoseTriggers(a, com, reuse);
        a.heldStale = false;
    }
    // A body's triggers posed from its simulated frame com; with reuse, from its body frame worked out once for all
    // (and trimmed, see BodyFrameOf).
    static void PoseTriggers(const BodyRec& b, const btTransform& com, bool reuse) {
        if (b.triggers.empty()) return;
        if (!reuse) {
            for (ColliderRec* r : b.triggers)
                if (r->object) PoseOnBody(*r, com, false);
            return;
        }
        const btTransform bodyFrame = BodyFrameOf(b, com, true);
        for (ColliderRec* r : b.triggers)
            if (r->object) PoseOnBody(*r, com, bodyFrame, true);
    }

    // A welded body's centre of mass in its carrier's body frame, centre being its centre of mass in its own frame.
    // With reuse, the one its share of the carrier's fold holds while the share holds (see ShareOf): it was worked
    // out from the same frame in the carrier and the same centre.
    static btVector3 CentreInCarrier(const BodyRec& a, const Vector3& centre, bool reuse) {
        if (reuse && a.foldShare.valid && !a.massDirty) return a.foldShare.at;
        return a.weldInCarrier * ToBt(centre);
    }

    // Whether the boxes of a welded body and its triggers still hold their shapes, its carrier's body frame being
    // carrierFrame now. Each shape moved with the carrier's origin and turned about it since its box was set: no
    // point of it moved further from where the origin's shift alone would have taken it than its reach from the
    // origin times the change of the carrier's axes (whose Frobenius norm bounds the turn of any arm), with room for
    // the roundings of the poses; the boxes are those the placing set (HeldBoxesKept). rounding:
    // HeldRounding(carrierFrame).
    bool HeldBoxesHold(const BodyRec& a, const btTransform& carrierFrame, btScalar rounding) const {
        if (self.heldCheckInLanes)
            return detail::HeldShiftInside(carrierFrame, a.heldRef, a.heldSlackLo, a.heldSlackHi, a.heldReach,
                                           rounding);
        const btVector3 shift = carrierFrame.getOrigin() - a.heldRef.getOrigin();
        const btMatrix3x3& now = carrierFrame.getBasis();
        const btMatrix3x3& then = a.heldRef.getBasis();
        const btScalar turn =
            btSqrt((now[0] - then[0]).length2() + (now[1] - then[1]).length2() + (now[2] - then[2]).length2());
        const btScalar pad = turn * a.heldReach + rounding;
        const btVector3 lo = a.heldSlackLo + btVector3(pad, pad, pad);
        const btVector3 hi = a.heldSlackHi - btVector3(pad, pad, pad);
        return (lo.x() <= shift.x()) & (lo.y() <= shift.y()) & (lo.z() <= shift.z()) & (shift.x() <= hi.x()) &
               (shift.y() <= hi.y()) & (shift.z() <= hi.z());
    }

    // Whether the broadphase boxes of a welded body and of its triggers are still those its carrier's placing gave
    // them (a box someone else set since, a refit or a shifted origin, holds nothing here). None was set since the
    // placing while the broadphase has not noted one (heldBoxesSet); one that was is compared, and when it is still
    // the same the note is cleared.
    bool HeldBoxesKept(BodyRec& a) const {
        if (self.keepHeldInRecord && !a.heldBoxesSet) return true;
        auto same = [](const btVector3& x, const btVector3& y) {
            return (x.x() == y.x()) & (x.y() == y.y()) & (x.z() == y.z());
        };
        auto kept = [&same](const btCollisionObject* o, const HeldBox& h) {
            const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            return proxy == nullptr || (same(proxy->m_aabbMin, h.lo) & same(proxy->m_aabbMax, h.hi));
        };
        if (!kept(a.body.get(), a.heldBox)) return false;
        for (const ColliderRec* r : a.triggers)
            if (r->object && !kept(r->object.get(), r->heldBox)) return false;
        a.heldBoxesSet = false;
        return true;
    }

    // Room for the roundings of poses placed from the carrier's frame: float steps grow with the distance from the
    // world's origin.
    static btScalar HeldRounding(const btTransform& carrierFrame) {
        return btScalar(0.005) + btScalar(1e-6) * carrierFrame.getOrigin().length();
    }

    // New boxes for a welded body just placed from carrierFrame, and for its triggers: as Loosen gives them, from
    // where the shape is to kLooseSteps steps of the carrier's motion ahead with room on every side (more than the
    // check's roundings, so that a small shape's box outlasts a step, and what kTurnSteps steps of the carrier's turn
    // at its rate now, stepTurn radians a step, carry the shape by), moved in the broadphase without a search for
    // pairs (they meet nothing). rounding: HeldRounding(carrierFrame).
    static constexpr int kTurnSteps = 8;
    void RenewHeldBoxes(BodyRec& a, const btTransform& carrierFrame, const btVector3& stepMotion, btScalar stepTurn,
                        btScalar rounding) {
        const btVector3& origin = carrierFrame.getOrigin();
        const btVector3 ahead = stepMotion * btScalar(kLooseSteps);
        a.heldSlackLo.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
        a.heldSlackHi.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        a.heldReach = 0;
        auto renew = [&](btCollisionObject* o, HeldBox& h) {
            btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            if (proxy == nullptr) return;
            btVector3 fitLo, fitHi;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), fitLo, fitHi);
            btVector3 far = (fitLo - origin).absolute();
            far.setMax((fitHi - origin).absolute());
            const btScalar reach = far.length();
            a.heldReach = std::max(a.heldReach, reach);
            // The check bounds a turn by the change of the axes, up to sqrt(2) times the angle.
            const btScalar side = (fitHi - fitLo).length() * btScalar(kLooseRoom) + 4 * rounding +
                                  reach * stepTurn * btScalar(1.5 * kTurnSteps);
            const btVector3 room(side, side, side);
            h.lo = fitLo;
            h.lo.setMin(fitLo + ahead);
            h.lo -= room;
            h.hi = fitHi;
            h.hi.setMax(fitHi + ahead);
            h.hi += room;
            a.heldSlackLo.setMax(h.lo - fitLo);
            a.heldSlackHi.setMin(h.hi - fitHi);
            const bool deferred = broadphase.m_deferedcollide;
            broadphase.m_deferedcollide = true;
            broadphase.SetBox(proxy, h.lo, h.hi, &dispatcher);
            broadphase.m_deferedcollide = deferred;
        };
        renew(a.body.get(), a.heldBox);
        for (ColliderRec* r : a.triggers)
            if (r->object) renew(r->object.get(), r->heldBox);
        a.heldRef = carrierFrame;
        a.heldBoxes = true;
        a.heldBoxesSet = false;  // the broadphase noted the boxes just set
    }

    // A welded body waits to be placed: the layers its colliders are in join those a query is checked against.
    // stamp: LayerEdits().
    void NoteWaiting(BodyRec& a, std::uint64_t stamp) {
        if (!weldsStale) {
            weldsStale = true;
            weldLayers = 0;
            weldLayersStamp = stamp;
        }
        if (a.heldLayersStamp != stamp) {
            a.heldLayers = 0;
            for (const ColliderRec* r : a.solids)
                a.heldLayers |= 1u << LayerOf(r);
            for (const ColliderRec* r : a.triggers)
                a.heldLayers |= 1u << LayerOf(r);
            a.heldLayersStamp = stamp;
        }
        weldLayers |= a.heldLayers;
    }

    // The welded bodies that wait, placed before a query in layerMask reads the simulation. A query in none of their
    // layers cannot meet them (a layer changed since they were noted counts as any).
    void PoseWelded(int layerMask = ~0) {
        if (!weldsStale) return;
        if ((static_cast<unsigned>(layerMask) & weldLayers) == 0 && weldLayersStamp == LayerEdits()) return;
        for (auto& up : bodies) {
            BodyRec& c = *up;
            if (!c.weldsStale) continue;
            c.weldsStale = false;
            for (BodyRec* a : c.welds)
                if (a->heldStale) PoseHeld(*a, c.heldFrame, self.reuseBodyFrames);
        }
        weldsStale = false;
    }

    // ---------------------------------------------------------------- joints

    void DropConstraint(JointRec& j) {
        if (j.constraint) {
            world.removeConstraint(j.constraint.get());
            j.constraint.reset();
            if (j.a != nullptr) Wake(*j.a);
            if (j.b != nullptr) Wake(*j.b);
        }
        j.buildA = j.buildB = -1;
    }

    static Quaternion BodyRotation(const BodyRec* b) {
        return b ? b->rb->transform()->rotation() : Quaternion::identity();
    }

    void BuildJoint(JointRec& j) {
        Joint* joint = j.joint;
        Rigidbody* own = joint->GetComponent<Rigidbody>();
        Rigidbody* other = joint->connectedBody.get();
        BodyRec* a = own ? own->rec() : nullptr;
        BodyRec* b = other ? other->rec() : nullptr;
        if (a == nullptr || !a->inWorld || (other != nullptr && (b == nullptr || !b->inWorld)) || a == b) return;
        j.a = a;
        j.b = b;
        j.buildA = a->build;
        j.buildB = b ? b->build : 0;
        const Transform* ta = own->transform();
        const btTransform bodyA = ToBt(ta->position(), ta->rotation());
        const btTransform bodyB =
            other ? ToBt(other->transform()->position(), other->transform()->rotation()) : btTransform::getIdentity();
        const Vector3 anchorWorld = ta->TransformPoint(joint->anchor);
        if (!j.referenced) {
            // The pose when the joint is first made is its rest pose (hinge angle zero) for good: a body rebuilt
            // later (a collider added, a mass changed) keeps the joint's reference.
            Vector3 axisWorld = ta->TransformDirection(joint->axis.normalized());
            if (axisWorld.sqrMagnitude() < 0.5f) axisWorld = ta->right();
            j.relBody0 = bodyB.inverse() * bodyA;
            j.anchorInA = bodyA.inverse() * ToBt(anchorWorld);
            j.axisInA = (bodyA.getBasis().transpose() * ToBt(axisWorld)).normalized();
            j.relative0 = FromBt(j.relBody0.getRotation());
            j.axisInB = FromBt(j.relBody0.getBasis() * j.axisInA);
            j.referenced = true;
        }
        if (joint->autoConfigureConnectedAnchor) {
            joint->connectedAnchor = other ? other->transform()->InverseTransformPoint(anchorWorld) : anchorWorld;
        }
        btVector3 x, y;
        const btVector3 z = j.axisInA;
        btPlaneSpace1(z, x, y);
        if (x.cross(y).dot(z) < 0) y = -y;
        const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        const btTransform jointInA(basis, j.anchorInA);
        btTransform jointInB = j.relBody0 * jointInA;
        if (!joint->autoConfigureConnectedAnchor) {
            const Vector3 connectedWorld =
                other ? other->transform()->TransformPoint(joint->connectedAnchor) : joint->connectedAnchor;
            jointInB.setOrigin(bodyB.inverse() * ToBt(connectedWorld));
        }
        j.jointInA = jointInA;
        j.jointInB = jointInB;
        btTransform frameA, frameB;
        JointFrames(j, frameA, frameB);
        btRigidBody& rbB = b ? *b->body : btTypedConstraint::getFixedBody();
        if (joint->kind() == Joint::Kind::Fixed) {
            j.constraint = std::make_unique<btFixedConstraint>(*a->body, rbB, frameA, frameB);
        } else {
            j.constraint = std::make_unique<btHingeConstraint>(*a->body, rbB, frameA, frameB, false);
        }
        j.constraint->enableFeedback(true);
        j.constraint->setJointFeedback(&j.feedback);
        world.addConstraint(j.constraint.get(), !joint->enableCollision);
        Wake(*a);
        if (b != nullptr) Wake(*b);
        ConfigureHinge(j, world.getSolverInfo().m_timeStep);
    }

    // The constraint's frames, about the centres of mass of its bodies as they are now.
    static void JointFrames(JointRec& j, btTransform& frameA, btTransform& frameB) {
        j.comA = j.a->com;
        j.comB = j.b ? j.b->com : Vector3::zero();
        frameA = btTransform(btQuaternion::getIdentity(), -ToBt(j.comA)) * j.jointInA;
        frameB =
            (j.b ? btTransform(btQuaternion::getIdentity(), -ToBt(j.comB)) : btTransform::getIdentity()) * j.jointInB;
    }

    static bool ComMoved(const JointRec& j) {
        return !detail::Same(j.comA, j.a->com) || (j.b != nullptr && !detail::Same(j.comB, j.b->com));
    }

    // A centre of mass moved (fuel burning) on a body that was not rebuilt: the constraint's frames follow it in
    // place. Bullet keeps nothing of a joint from one step to the next but its frames and settings, so this holds
    // the bodies as a constraint made anew would, without Bullet's constraint lists remade.
    void ReframeJoint(JointRec& j) {
        btTransform frameA, frameB;
        JointFrames(j, frameA, frameB);
        if (j.joint->kind() == Joint::Kind::Fixed)
            static_cast<btFixedConstraint*>(j.constraint.get())->setFrames(frameA, frameB);
        else
            static_cast<btHingeConstraint*>(j.constraint.get())->setFrames(frameA, frameB);
        // As a drop and rebuild would.
        Wake(*j.a);
        if (j.b != nullptr) Wake(*j.b);
    }

    static void ConfigureHinge(JointRec& j, float dt) {
        if (!j.constraint || j.joint->kind() != Joint::Kind::Hinge) return;
        auto* h = static_cast<HingeJoint*>(j.joint);
        auto* c = static_cast<btHingeConstraint*>(j.constraint.get());
        if (h->useLimits) {
            c->setLimit(h->limits.min * Mathf::Deg2Rad, h->limits.max * Mathf::Deg2Rad, 0.9f, 0.3f,
                        h->limits.bounciness);
        } else {
            c->setLimit(1, -1);  // low above high: free
        }
        if (h->useMotor) {
            c->enableAngularMotor(true, h->motor.targetVelocity * Mathf::Deg2Rad,
                                  h->motor.freeSpin ? 0.0f : h->motor.force * dt);
        } else {
            c->enableMotor(false);
        }
    }

    // Angle of A about the hinge axis since the joint was made, degrees in -180..180.
    static float HingeAngle(const JointRec& j) {
        Quaternion rel = Quaternion::Inverse(BodyRotation(j.b)) * BodyRotation(j.a);
        Quaternion d = rel * Quaternion::Inverse(j.relative0);
        float along = d.x * j.axisInB.x + d.y * j.axisInB.y + d.z * j.axisInB.z;
        float angle = 2.0f * std::atan2(along, d.w) * Mathf::Rad2Deg;
        while (angle > 180.0f)
            angle -= 360.0f;
        while (angle < -180.0f)
            angle += 360.0f;
        return angle;
    }

    PhysicsWorld& self;
    btDefaultCollisionConfiguration config{detail::CollisionConstruction()};
    Dispatcher dispatcher;
    detail::StaticTreeBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    PairFilter filter;
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<BodyRec>> bodies;         // registration order
    std::vector<std::unique_ptr<ColliderRec>> colliders;  // registration order
    std::vector<std::unique_ptr<JointRec>> joints;
    // The bodies welded to none, in registration order (see walkFreeBodies): made anew when first walked after a
    // body came or went or a weld was made or let go.
    std::vector<BodyRec*> freeBodies;
    bool freeBodiesStale = true;
    std::uint64_t weldedPassedOver = 0;
    const std::vector<BodyRec*>& FreeBodies() {
        if (freeBodiesStale) {
            detail::ListFreeBodies(bodies, freeBodies);
            freeBodiesStale = false;
        }
        return freeBodies;
    }
    std::unordered_map<std::uint32_t, ColliderRec*> bySeq;
    std::uint32_t seqCounter = 0;
    std::uint32_t layerMasks[32];
    // Layers holding a collider on a body, and a static trigger (see StaticOnly), with the count of layer edits
    // they were taken at.
    std::uint32_t bodyLayers = 0;
    std::uint32_t staticTriggerLayers = 0;
    bool layersCounted = false;
    std::uint64_t layersCountedAt = 0;
    std::vector<ColliderRec*> staticTriggers;  // taken with the layers
    std::uint64_t staticTreeWalks = 0;
    std::uint64_t downRaysBounded = 0;
    std::uint64_t terrainRaysDirect = 0;
    std::uint64_t meshRaysKept = 0;       // see keepMeshRayWindows
    std::uint64_t terrainRaysPassed = 0;  // see lateTerrainRays
    std::uint64_t staticOnlySyncs = 0;
    std::uint64_t wheelRaysMeasured = 0;       // see WheelRays
    std::uint64_t wheelRoomsKept = 0;          // see keepWheelRooms
    std::vector<const btDbvtNode*> probeWalk;  // scratch of AnyProbeHittable
    std::uint64_t shapelessPairsSkipped = 0;
    std::uint64_t pairsWalkedInLine = 0;  // see walkPairsInLine
    std::uint64_t apartPairsSkipped = 0;
    std::uint64_t restingPairsSkipped = 0;
    std::uint64_t apartPairsBounded = 0;
    std::uint64_t primitivePairsBounded = 0;
    std::uint64_t touchingTriggersKept = 0;  // see keepTouchingTriggers
    std::uint64_t triggersAboveGround = 0;
    std::uint64_t sweepsAboveTerrain = 0;
    std::uint64_t sweepsOutOfBodyReach = 0;
    std::uint64_t partsReachKept = 0;
    std::uint64_t travelStamp = 0;           // moves on with every contact pass (see Travelled)
    std::uint64_t stillTriggersSkipped = 0;  // see StillKept
    std::uint64_t keptBoxesHeld = 0;         // see KeepBounds
    std::uint64_t holdsInRecord = 0;         // see BoxHeld
    btManifoldArray apartManifolds;          // scratch of PairApart
    btManifoldArray forgetManifolds;         // scratch of ForgetContacts
    btManifoldArray touchedManifolds;        // scratch of TouchedTriggerPairs
    std::uint64_t touchedCastsSkipped = 0;   // see PhysicsWorld::skipTouchedTriggerCasts
    detail::IgnoredPairs ignored;            // instance ids, smaller first
    std::map<std::string, PhysicMaterial, std::less<>> materials;
    std::vector<PairState> touching;  // by (a, b)

    // The bounds pass's objects (see walkSimulatedBounds), listed when the proxies made and destroyed and the
    // activations forced summed to boundsWalkAt.
    std::vector<btCollisionObject*> boundsWalk;
    std::uint64_t boundsWalkAt = ~std::uint64_t{0};
    // Activation states forced (a body rebuilt, or put to sleep by hand): an object may have left the simulation or
    // come back to it.
    std::uint64_t activationsForced = 0;
    std::uint64_t boundsPassedOver = 0;
    // The simulated objects (see walkMovingIslands), listed at movingAt as boundsWalk is.
    std::vector<btCollisionObject*> moving;
    std::uint64_t movingAt = ~std::uint64_t{0};
    std::uint64_t movingWalks = 0;

    // Scratch of the step, kept for its capacity.
    std::vector<PairState> nextTouching;
    std::vector<RawContact> rawContacts;
    std::vector<ContactRun> contactRuns;
    // The sweeps': the moving bodies, those in reach of one sweep, one body's parts, one part's hits, and what
    // they touched.
    static constexpr std::size_t kFewSweepMovers = 8;  // their bounds are taken as the sweeps need them
    struct SweepMover {
        BodyRec* body;
        btVector3 min, max;  // its solids and triggers over the step, once bounded
        bool tiny;
        bool bounded;
    };
    struct SweepPart {
        ColliderRec* part;
        btConvexShape* convex;
        btTransform from, to;  // the part's frames at either end of the sweep
        btVector3 lo, hi;      // what its walk through the broadphase may visit
        bool reach;            // some object there it would test
        bool reachOthers;      // one of them not a static solid (always, when the whole broadphase was asked)
    };
    struct SweepHit {
        ColliderRec* other;
        Vector3 point, normal;
        float fraction;
        bool relative;
    };
    struct SweptContact {
        ColliderRec* self;
        ColliderRec* other;
        Vector3 point, normal;
    };
    std::vector<SweepMover> sweepMovers;
    // The movers by the least x of their bounds (see sortSweepMovers), each with the largest greatest x among it and
    // those before it: a sweep's bounds meet in x only those from the first whose reach is not short of its least x
    // to the last that starts at or before its greatest. Movers whose x bounds are not numbers are listed apart.
    struct SweepMoverAlongX {
        btScalar min;
        btScalar reach;
        std::uint32_t at;  // in sweepMovers
    };
    std::vector<SweepMoverAlongX> sweepAlongX;
    std::vector<std::uint32_t> sweepUnordered;
    std::vector<std::uint32_t> sweepFound;  // scratch of one sweep, in sweepMovers
    std::uint64_t sweepMoversPassedOver = 0;
    std::vector<const SweepMover*> sweepNear;
    // A trigger of a moving body in reach of a sweep: where it ended and its box there, worked out for the first
    // part of the swept body cast against it (see PhysicsWorld::keepSweptFrames).
    struct SweepTrigger {
        btTransform post;
        btVector3 lo, hi;
        bool placed;
        bool boxed;  // lo and hi hold its box
    };
    std::vector<SweepTrigger> sweepTriggers;
    // By body in sweepNear: where its triggers start in sweepTriggers, and the boxes of its children (lo and hi by
    // child, in its compound's frame, then the box holding them all) in sweepChildBoxes once worked out.
    struct SweepNearKept {
        std::size_t firstTrigger;
        std::size_t firstBox;
        bool boxed;
        // With skipSweepsOutOfUnion: the box holding every trigger's box that is taken whole and the largest
        // coordinate of their frames' origins, once worked out (united); a box that is not a number holds
        // none that is finite.
        bool united;
        btVector3 triggersLo, triggersHi;
        double triggersAt;
    };
    std::vector<SweepNearKept> sweepNearKept;
    std::vector<btVector3> sweepChildBoxes;
    std::vector<btVector3> sweepUnionScratch;
    std::vector<SweepPart> sweepParts;
    std::vector<SweepHit> sweepHits;
    std::vector<btBroadphaseProxy*> sweepOthers;
    static constexpr std::size_t kFewSweepOthers = 48;
    std::vector<SweptContact> swept;
    // The step's contact events point into touching and nextTouching: while they are delivered, a collider
    // removed leaves both lists alone and is dropped from touching afterwards.
    std::vector<PairEvent> events;
    bool delivering = false;
    std::vector<std::uint32_t> removedWhileDelivering;
    BodyObjects bodyObjects;
    std::vector<std::pair<Ref<Rigidbody>, Rigidbody*>> jointEnds;  // own and connected body of each joint
    // The last weighing of the welds changed none (see Syncer::Topology), and how many syncs weighed them.
    bool weldsSteady = false;
    std::uint64_t weldWeighings = 0;
    std::vector<WeldPart> weldParts;
    // Welded bodies waiting to be placed (see PoseWelded): any at all, and the layers of their colliders, worked
    // out since the layer stamp weldLayersStamp.
    bool weldsStale = false;
    unsigned weldLayers = 0;
    std::uint64_t weldLayersStamp = 0;
    // Scratch of StoreMassProperties, kept for its capacity: the centre of mass moves as fuel burns.
    struct MassPart {
        ColliderRec* r;
        float volume;
    };
    std::vector<MassPart> massParts;
    bool bodyObjectsStale = true;
    bool topologyDirty = true;
    std::uint64_t compoundRefits = 0;  // bodies whose solids were re-placed in their compound by the sync
    // The world's counts of parent and scale changes of marked transforms when the last sync began.
    std::uint64_t syncedParents = 0;
    std::uint64_t syncedScales = 0;
    // The edited sync (see Syncer): the records filed by transform, sorted by it, with the transforms above them
    // marked; remade by every full pass. Bodies below another body that the step does not place after it.
    std::vector<std::pair<const Transform*, BodyRec*>> bodiesAt;
    std::vector<std::pair<const Transform*, ColliderRec*>> collidersAt;
    // Where each transform that carries a record starts in bodiesAt and collidersAt (kNoRecords where it carries
    // none of one kind), in an open-addressed table of at least twice as many slots as transforms: the edited sync
    // looks up every transform it walks, and most carry nothing.
    static constexpr std::uint32_t kNoRecords = ~std::uint32_t{0};
    struct RecordsAt {
        const Transform* t = nullptr;
        std::uint32_t body = kNoRecords;
        std::uint32_t collider = kNoRecords;
    };
    std::vector<RecordsAt> recordsAt;
    static std::size_t RecordsSlot(const Transform* t, std::size_t slots) {
        const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t));
        return static_cast<std::size_t>((key >> 4) * 0x9E3779B97F4A7C15ull >> 32) & (slots - 1);
    }
    RecordsAt& RecordsSlotFor(const Transform* t) {
        std::size_t i = RecordsSlot(t, recordsAt.size());
        while (recordsAt[i].t != nullptr && recordsAt[i].t != t)
            i = (i + 1) & (recordsAt.size() - 1);
        return recordsAt[i];
    }
    const RecordsAt* FindRecords(const Transform* t) const {
        if (recordsAt.empty()) return nullptr;
        for (std::size_t i = RecordsSlot(t, recordsAt.size());; i = (i + 1) & (recordsAt.size() - 1)) {
            if (recordsAt[i].t == t) return &recordsAt[i];
            if (recordsAt[i].t == nullptr) return nullptr;
        }
    }
    void FileRecords() {
        std::size_t slots = 16;
        while (slots < 2 * (bodiesAt.size() + collidersAt.size()))
            slots *= 2;
        recordsAt.assign(slots, {});
        for (std::size_t i = bodiesAt.size(); i-- > 0;)
            RecordsSlotFor(bodiesAt[i].first) = {bodiesAt[i].first, static_cast<std::uint32_t>(i), kNoRecords};
        for (std::size_t i = collidersAt.size(); i-- > 0;) {
            RecordsAt& at = RecordsSlotFor(collidersAt[i].first);
            at.t = collidersAt[i].first;
            at.collider = static_cast<std::uint32_t>(i);
        }
    }
    std::vector<BodyRec*> carried;
    std::vector<Ref<Component>> receivers;  // scratch of the contact events' delivery
    std::vector<ColliderRec*> alwaysPlaced;
    // The transforms that carry a static collider and those above them, sorted: the edits a query that can meet
    // only static solids places (see Syncer::Statics).
    std::vector<const Transform*> staticsAbove;
    // The settings pass: colliders whose settings were written since the last sync, and those compared at every
    // sync (meshes and terrains, whose data is edited in place), by seq; remade by every pass over all colliders.
    std::vector<ColliderRec*> settingsEdits;
    std::vector<ColliderRec*> alwaysCompared;
    std::vector<ColliderRec*> comparing;  // scratch of each sync, kept for its capacity
    detail::ListedBodies bodyEdits;       // the bodies listed for the next sync (see detail::ListBody)
    bool marksBuilt = false;
    std::uint64_t syncVisits = 0;
    // Scratch of each sync, kept for its capacity.
    std::vector<Transform*> editsTaken;
    std::vector<const Transform*> syncWalk;
    std::vector<BodyRec*> visitBodies;
    std::vector<ColliderRec*> visitColliders;
    std::vector<ColliderRec*> staticsPlaced;
    int syncedFrame = -1;
    std::uint64_t syncedFixedStep = ~std::uint64_t(0);
    float lastDt = 0.02f;
    // Scratch of the sphere query, kept for its capacity: a search radar asks one every few frames.
    std::vector<btCollisionObject*> queryObjects;
    std::vector<std::pair<std::uint32_t, ColliderRec*>> queryFound;  // (seq, collider)
};

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), impl_((detail::BulletChunks::Install(), std::make_unique<Impl>(*this))) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& b : impl_->bodies)
        b->rb->SetRec(nullptr);
    for (auto& c : impl_->colliders)
        c->collider->SetRec(nullptr);
    for (auto& j : impl_->joints)
        j->joint->SetRec(nullptr);
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (PhysicsWorld* p = world.GetSystem<PhysicsWorld>()) return *p;
    return world.AddSystem<PhysicsWorld>(world);
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
    return world.GetSystem<PhysicsWorld>();
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}
std::size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
std::uint64_t PhysicsWorld::compoundRefits() const {
    return impl_->compoundRefits;
}
std::uint64_t PhysicsWorld::downRaysBounded() const {
    return impl_->downRaysBounded;
}
std::uint64_t PhysicsWorld::terrainRaysDirect() const {
    return impl_->terrainRaysDirect;
}
std::uint64_t PhysicsWorld::terrainRaysPassed() const {
    return impl_->terrainRaysPassed;
}
std::uint64_t PhysicsWorld::meshRaysKept() const {
    return impl_->meshRaysKept;
}
std::uint64_t PhysicsWorld::staticTreeWalks() const {
    return impl_->staticTreeWalks;
}
std::uint64_t PhysicsWorld::staticOnlySyncs() const {
    return impl_->staticOnlySyncs;
}
std::uint64_t PhysicsWorld::wheelRaysMeasured() const {
    return impl_->wheelRaysMeasured;
}
std::uint64_t PhysicsWorld::wheelRoomsKept() const {
    return impl_->wheelRoomsKept;
}
std::uint64_t PhysicsWorld::weldWeighings() const {
    return impl_->weldWeighings;
}
std::size_t PhysicsWorld::pendingSettingsEdits() const {
    std::size_t n = impl_->settingsEdits.size();
    for (const auto& b : impl_->bodies)
        n += b->settingsEdited ? 1 : 0;
    return n;
}

std::uint64_t PhysicsWorld::boxesSet() const {
    return impl_->broadphase.boxesSet;
}
std::uint64_t PhysicsWorld::shapelessPairsSkipped() const {
    return impl_->shapelessPairsSkipped;
}
std::uint64_t PhysicsWorld::pairsWalkedInLine() const {
    return impl_->pairsWalkedInLine;
}

std::uint64_t PhysicsWorld::movingIslandWalks() const {
    return impl_->movingWalks;
}
std::uint64_t PhysicsWorld::boundsPassedOver() const {
    return impl_->boundsPassedOver;
}
std::uint64_t PhysicsWorld::stillTriggersSkipped() const {
    return impl_->stillTriggersSkipped;
}
std::uint64_t PhysicsWorld::keptBoxesHeld() const {
    return impl_->keptBoxesHeld;
}

std::uint64_t PhysicsWorld::holdsFoundInRecord() const {
    return impl_->holdsInRecord;
}
std::uint64_t PhysicsWorld::touchingTriggersKept() const {
    return impl_->touchingTriggersKept;
}
std::uint64_t PhysicsWorld::primitivePairsBounded() const {
    return impl_->primitivePairsBounded;
}
std::uint64_t PhysicsWorld::triggersAboveGround() const {
    return impl_->triggersAboveGround;
}

std::uint64_t PhysicsWorld::sweepMoversPassedOver() const {
    return impl_->sweepMoversPassedOver;
}
std::uint64_t PhysicsWorld::sweepsAboveTerrain() const {
    return impl_->sweepsAboveTerrain;
}
std::uint64_t PhysicsWorld::touchedCastsSkipped() const {
    return impl_->touchedCastsSkipped;
}
std::uint64_t PhysicsWorld::sweepsOutOfBodyReach() const {
    return impl_->sweepsOutOfBodyReach;
}
std::uint64_t PhysicsWorld::partsReachKept() const {
    return impl_->partsReachKept;
}

std::uint64_t PhysicsWorld::weldedBodiesPassedOver() const {
    return impl_->weldedPassedOver;
}

std::uint64_t PhysicsWorld::loneIslandSteps() const {
    return impl_->world.loneSteps;
}
std::uint64_t PhysicsWorld::lonePairsPassedOver() const {
    return impl_->world.lonePairsPassedOver;
}

std::pair<int, float> PhysicsWorld::ActivationOf(const Rigidbody& body) const {
    const BodyRec* b = body.rec();
    if (b == nullptr || !b->body || !b->inWorld) return {0, 0.0f};
    return {b->body->getActivationState(), b->body->getDeactivationTime()};
}

std::uint64_t PhysicsWorld::moversKeptDynamic() const {
    return impl_->broadphase.moversKept;
}

std::uint64_t PhysicsWorld::apartPairsSkipped() const {
    return impl_->apartPairsSkipped;
}
std::uint64_t PhysicsWorld::restingPairsSkipped() const {
    return impl_->restingPairsSkipped;
}

std::uint64_t PhysicsWorld::apartPairsBounded() const {
    return impl_->apartPairsBounded;
}

void PhysicsWorld::Add(Rigidbody* body) {
    if (body->rec() != nullptr) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = body;
    rec->listedIn = &impl_->bodyEdits;
    rec->transform = body->transform();
    rec->seq = impl_->NextSeq();
    body->SetRec(rec.get());
    impl_->bodies.push_back(std::move(rec));
    impl_->freeBodiesStale = true;
    impl_->bodyObjectsStale = true;
    impl_->topologyDirty = true;
}

void PhysicsWorld::Remove(Rigidbody* body) {
    BodyRec* rec = body->rec();
    if (rec == nullptr) return;
    for (auto& j : impl_->joints)
        if (j->a == rec || j->b == rec) {
            if (j->welded) impl_->Unweld(*j, false);
            impl_->DropConstraint(*j);
            j->a = j->b = nullptr;
        }
    std::vector<ColliderRec*> members(rec->solids);
    members.insert(members.end(), rec->triggers.begin(), rec->triggers.end());
    for (WheelCollider* w : rec->wheels)
        members.push_back(w->rec());
    for (ColliderRec* c : members)
        impl_->Detach(*c);
    if (rec->inWorld) impl_->world.removeRigidBody(rec->body.get());
    body->SetRec(nullptr);
    auto& v = impl_->bodies;
    v.erase(std::remove_if(v.begin(), v.end(), [rec](const auto& p) { return p.get() == rec; }), v.end());
    impl_->freeBodiesStale = true;
    impl_->bodyObjectsStale = true;
    impl_->topologyDirty = true;
}

void PhysicsWorld::Add(Collider* collider) {
    if (collider->rec() != nullptr) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = collider;
    rec->impl = impl_.get();
    rec->seq = impl_->NextSeq();
    rec->wheel = dynamic_cast<WheelCollider*>(collider) != nullptr;
    collider->SetRec(rec.get());
    impl_->bySeq[rec->seq] = rec.get();
    impl_->colliders.push_back(std::move(rec));
    impl_->topologyDirty = true;
}

void PhysicsWorld::Remove(Collider* collider) {
    ColliderRec* rec = collider->rec();
    if (rec == nullptr) return;
    BodyRec* owner = rec->body;
    const bool inCompound = owner != nullptr && rec->childIndex >= 0;
    impl_->Detach(*rec);
    // The compound refers to the shape about to go: rebuild its body now, not at the next step.
    if (inCompound && owner->inWorld) impl_->RebuildBody(*owner);
    if (impl_->delivering)
        impl_->removedWhileDelivering.push_back(rec->seq);
    else
        std::erase_if(impl_->touching, [rec](const Impl::PairState& p) { return p.a == rec->seq || p.b == rec->seq; });
    impl_->bySeq.erase(rec->seq);
    if (rec->settingsListed) std::erase(impl_->settingsEdits, rec);
    collider->SetRec(nullptr);
    auto& v = impl_->colliders;
    v.erase(std::remove_if(v.begin(), v.end(), [rec](const auto& p) { return p.get() == rec; }), v.end());
    impl_->topologyDirty = true;
}

void PhysicsWorld::Add(Joint* joint) {
    if (joint->rec() != nullptr) return;
    auto rec = std::make_unique<JointRec>();
    rec->joint = joint;
    rec->seq = impl_->NextSeq();
    joint->SetRec(rec.get());
    impl_->joints.push_back(std::move(rec));
    impl_->topologyDirty = true;
}

void PhysicsWorld::Remove(Joint* joint) {
    JointRec* rec = joint->rec();
    if (rec == nullptr) return;
    if (rec->welded) impl_->Unweld(*rec, false);
    impl_->topologyDirty = true;
    impl_->DropConstraint(*rec);
    joint->SetRec(nullptr);
    auto& v = impl_->joints;
    v.erase(std::remove_if(v.begin(), v.end(), [rec](const auto& p) { return p.get() == rec; }), v.end());
}

void detail::ListSettingsEdit(ColliderRec& r) {
    if (r.settingsListed) return;
    r.settingsListed = true;
    r.impl->settingsEdits.push_back(&r);
}

void detail::ListSettingsEdit(BodyRec& b) {
    b.settingsEdited = true;
    detail::ListBody(b);
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
                        std::to_string(b));
        return;
    }
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->layerMasks[x] &= ~(1u << y);
        else
            impl_->layerMasks[x] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    // Pairs already found keep their cache entry; the narrow phase re-checks the matrix every step.
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->layerMasks[a] & (1u << b)) == 0;
}

int PhysicsWorld::GetLayerCollisionMask(int layer) const {
    if (layer < 0 || layer > 31) return 0;
    return static_cast<int>(impl_->layerMasks[layer]);
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (a == nullptr || b == nullptr) return;
    std::pair<int, int> key{std::min(a->GetInstanceID(), b->GetInstanceID()),
                            std::max(a->GetInstanceID(), b->GetInstanceID())};
    if (ignore)
        impl_->ignored.insert(key);
    else
        impl_->ignored.erase(key);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    if (a == nullptr || b == nullptr) return false;
    return impl_->ignored.count({std::min(a->GetInstanceID(), b->GetInstanceID()),
                                 std::max(a->GetInstanceID(), b->GetInstanceID())}) != 0;
}

void PhysicsWorld::SetMaterial(const PhysicMaterial& material) {
    impl_->materials[material.name] = material;
    impl_->topologyDirty = true;
}

const PhysicMaterial* PhysicsWorld::FindMaterial(std::string_view name) const {
    if (name.empty()) return nullptr;
    constexpr std::string_view kInstance = " (Instance)";
    while (name.size() > kInstance.size() && name.substr(name.size() - kInstance.size()) == kInstance)
        name.remove_suffix(kInstance.size());
    auto it = impl_->materials.find(name);
    return it == impl_->materials.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- sync

namespace {

struct Syncer {
    PhysicsWorld::Impl& im;
    World& world;
    bool regroup = false;  // the registrations, a parent or the records' marks changed since the last sync
    bool rescale = false;  // a scale or a parent changed at or above a record since the last sync
    // Every record is visited: the records, the hierarchy above them or the welds changed. Else only the records
    // at and below the transforms listed as edited, and those the settings pass rebuilt or re-massed.
    bool full = false;
    std::uint64_t visit = 0;  // the stamp of this sync's visits (ColliderRec/BodyRec::syncVisit)
    bool attached = false;    // a collider attached to a body or let go by one in this sync
    bool rebuilt = false;     // a body built anew in this sync (see Settle)

    Syncer(PhysicsWorld::Impl& impl, World& w) : im(impl), world(w), visit(++impl.syncVisits) {}

    void Topology() {
        // Colliders find their body and rebuild edited shapes. The body a collider belongs to changes only with the
        // registrations and the hierarchy, and its scale only with a scale or a parent: with neither changed since
        // the last sync every collider keeps its body and only its own fields are compared.
        // Only the marked transforms (those that carry a record, and those above them) can change either.
        const World::TransformEdits& edits = world.transformEdits();
        regroup = im.topologyDirty || !im.marksBuilt || edits.parents != im.syncedParents;
        rescale = regroup || edits.scales != im.syncedScales;
        im.syncedParents = edits.parents;
        im.syncedScales = edits.scales;
        full = regroup;
        // A collider's settings are compared when one was written since the last sync (its component lists it),
        // and every collider's when any may have changed otherwise: with the body it belongs to, or its scale.
        // Meshes and terrains are compared every time: their data is edited in place. The list is taken first:
        // what the pass writes lists for the next sync.
        std::vector<ColliderRec*>& comparing = im.comparing;
        comparing.swap(im.settingsEdits);
        im.settingsEdits.clear();
        for (ColliderRec* r : comparing)
            r->settingsListed = false;
        if (rescale) {
            CompareColliders(im.colliders);
        } else if (comparing.empty()) {
            CompareColliders(im.alwaysCompared);  // kept in registration order, which is seq order
        } else {
            comparing.insert(comparing.end(), im.alwaysCompared.begin(), im.alwaysCompared.end());
            std::sort(comparing.begin(), comparing.end(),
                      [](const ColliderRec* x, const ColliderRec* y) { return x->seq < y->seq; });
            comparing.erase(std::unique(comparing.begin(), comparing.end()), comparing.end());
            CompareColliders(comparing);
        }
        comparing.clear();
        if (regroup) {
            im.alwaysCompared.clear();
            for (auto& r : im.colliders)
                if (ComparedAlways(*r)) im.alwaysCompared.push_back(r.get());
        }
        if (regroup) {
            // The list may name bodies gone since: it is dropped unread, and every body is looked at.
            im.bodyEdits.edits.clear();
            for (auto& b : im.bodies)
                b->listed = false;
            for (auto& b : im.bodies) {
                Settle(*b);
                if (b->dirty || b->massDirty || b->settingsEdited) detail::ListBody(*b);
            }
        } else {
            WalkListed(&Syncer::Settle);
        }
        // Welds first (they change their carriers' mass), then the constraints of the other joints.
        // A joint's own body changes only with the registrations; the connected one may be set at any time.
        // The bodies' joint counts change only with the registrations (a body's record comes and goes with them)
        // and the ends: they are counted again when a connected body was set.
        auto& ends = im.jointEnds;
        const bool regather = im.topologyDirty || ends.size() != im.joints.size();
        ends.resize(im.joints.size());
        // The welds are weighed again only when what the test reads may have changed since a weighing that changed
        // nothing: the joints' ends or their counts, a body built anew, a collider attached or let go, or what each
        // joint reads itself (its state, its anchor rule, its bodies' kinematic settings and its own body's
        // contacts, some written without notice). A weighing that welded or let go changes what the others read:
        // the next sync weighs them again. What each joint reads is compared in the pass over its ends (the
        // counts below read none of it).
        const auto weighed = [](const JointRec& j, const Rigidbody* own, const Rigidbody* other) {
            return JointRec::Weighed{j.broken,
                                     j.welded,
                                     j.joint->autoConfigureConnectedAnchor,
                                     own != nullptr && own->detectCollisions,
                                     own != nullptr && own->isKinematic,
                                     other != nullptr && other->isKinematic};
        };
        bool recount = regather;
        bool differs = false;
        for (std::size_t i = 0; i < im.joints.size(); ++i) {
            const JointRec& j = *im.joints[i];
            if (regather) ends[i].first = j.joint->GetComponent<Rigidbody>();
            Rigidbody* other = j.joint->connectedBody.get();
            recount = recount || other != ends[i].second;
            ends[i].second = other;
            differs = differs || !(weighed(j, ends[i].first.get(), other) == j.weighed);
        }
        if (recount) {
            for (auto& b : im.bodies)
                b->jointCount = 0;
            for (const auto& [own, other] : ends)
                for (Rigidbody* end : {own.get(), other})
                    if (end != nullptr && end->rec() != nullptr) ++end->rec()->jointCount;
        }
        const bool reweigh = !im.weldsSteady || regather || recount || rebuilt || attached || differs;
        if (reweigh) {
            bool changed = false;
            for (std::size_t i = 0; i < im.joints.size(); ++i) {
                JointRec& j = *im.joints[i];
                Rigidbody* own = ends[i].first.get();
                Rigidbody* other = ends[i].second;
                const bool weld = PhysicsWorld::Impl::Weldable(j, own, other);
                if (j.welded && (!weld || j.a != own->rec() || j.b != other->rec())) {
                    im.Unweld(j, true);
                    changed = true;
                }
                if (!j.welded && weld) {
                    im.Weld(j, own->rec(), other->rec());
                    changed = true;
                }
            }
            for (std::size_t i = 0; i < im.joints.size(); ++i)
                im.joints[i]->weighed = weighed(*im.joints[i], ends[i].first.get(), ends[i].second);
            im.weldsSteady = !changed;
            full = full || changed;
            ++im.weldWeighings;
        }
        // Whatever changed a carrier's mass since the pass above (a weld made or let go) listed it.
        WalkListed(&Syncer::Refold);
        for (auto& j : im.joints) {
            if (j->broken || j->welded) continue;
            const bool stale = j->constraint && (j->a == nullptr || j->buildA != j->a->build ||
                                                 (j->b != nullptr && j->buildB != j->b->build) ||
                                                 j->joint->connectedBody.get() != (j->b ? j->b->rb : nullptr));
            if (stale) im.DropConstraint(*j);
            if (!j->constraint)
                im.BuildJoint(*j);
            else if (PhysicsWorld::Impl::ComMoved(*j))
                im.ReframeJoint(*j);
        }
    }

    // A body whose settings were written can differ from what it was built from; a new body is built at its first
    // sync. A body built anew is noted in `rebuilt`.
    [[gnu::noinline]] void Settle(BodyRec& b) {
        const Rigidbody* rb = b.rb;
        const bool edited = b.settingsEdited || regroup;
        b.settingsEdited = false;
        if ((edited && (rb->isKinematic != b.kinematic || rb->constraints != b.builtConstraints ||
                        rb->collisionDetectionMode != b.builtMode)) ||
            !b.body)
            b.dirty = true;
        if (b.dirty) {
            rebuilt = true;
            im.RebuildBody(b);
            VisitMembers(b);
        } else if (b.massDirty || (edited && rb->mass != b.builtMass)) {
            im.UpdateMass(b);
            VisitMoved(b);
        }
    }
    // A carrier whose mass changed after its turn above (a weld made or let go, a welded body re-massed).
    [[gnu::noinline]] void Refold(BodyRec& b) {
        if (!b.welds.empty() && b.massDirty) {
            im.UpdateMass(b);
            VisitMoved(b);
        }
    }

    // Takes the listed bodies as a pass over every body would (see detail::NextListed). A body left with
    // something due after its turn is listed again.
    [[gnu::noinline]] void WalkListed(void (Syncer::*settle)(BodyRec&)) {
        detail::BeginListed(im.bodyEdits);
        while (BodyRec* b = detail::NextListed(im.bodyEdits)) {
            (this->*settle)(*b);
            if (b->dirty || b->massDirty || b->settingsEdited) detail::ListBody(*b);
        }
    }

    // Colliders find their body and rebuild edited shapes, in seq order; a collider that keeps both is left alone.
    template <class Records>
    void CompareColliders(const Records& colliders) {
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            // A pass over every collider is bound by memory: fetch the records and the components ahead.
            // Both records and components span two cache lines.
            if (i + 8 < colliders.size()) {
                const char* next = reinterpret_cast<const char*>(&*colliders[i + 8]);
                __builtin_prefetch(next);
                __builtin_prefetch(next + 64);
            }
            if (i + 4 < colliders.size()) {
                const char* next = reinterpret_cast<const char*>(colliders[i + 4]->collider);
                __builtin_prefetch(next);
                __builtin_prefetch(next + 64);
            }
            ColliderRec& r = *colliders[i];
            BodyRec* want = regroup || !r.built ? im.DesiredBody(r, im.SortedBodyObjects()) : r.body;
            const bool reshaped = im.ShapeChanged(r, want, rescale);
            if (want == r.body && !reshaped && r.built) continue;
            if (reshaped && r.built && want != nullptr && want == r.body && want->weldedTo == nullptr && r.trigger &&
                r.collider->isTrigger && !r.wheel) {
                ReshapeTrigger(r);
                continue;
            }
            im.Detach(r);
            attached = true;
            if (reshaped || !r.built) im.BuildShape(r, PhysicsWorld::Impl::MovesWith(want));
            im.Attach(r, want);
            r.posedOnBody = false;  // a new object, or a new place in its body
            Visit(r);
            if (r.body != nullptr) VisitMembers(*r.body);
        }
    }
    // A trigger reshaped on the body it stays on (a sound's reach that follows its engine): its own object is made
    // anew where the body holds it. The body is left as it was built, since its compound and mass hold nothing of
    // a trigger.
    void ReshapeTrigger(ColliderRec& r) {
        BodyRec& b = *r.body;
        im.DropStandalone(r);
        im.BuildShape(r, PhysicsWorld::Impl::MovesWith(&b));
        r.inBody = PhysicsWorld::Impl::FrameInBody(r, b);
        ++b.partsEdits;
        im.MakeStandalone(r);
        r.posedOnBody = false;
        Visit(r);
    }

    // Data edited in place, with no write of a setting to list it.
    static bool ComparedAlways(const ColliderRec& r) {
        const ShapeDesc::Kind k = r.desc.kind;
        return k == ShapeDesc::Kind::ConvexMesh || k == ShapeDesc::Kind::TriangleMesh ||
               k == ShapeDesc::Kind::Heightfield;
    }

    // A body's simulated frame (about its centre of mass) from its transform's pose. With trim, the axes made from q
    // where their product with the identity gives them back (see detail::ShiftAlongAxes).
    static btTransform ComFrame(const BodyRec& b, const Vector3& p, const Quaternion& q, bool trim) {
        const btTransform frame = ToBt(p, q);
        btTransform com;
        if (trim && detail::ShiftAlongAxes(frame, ToBt(b.com), com)) return com;
        return frame * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
    }

    // ---- what the edited sync visits

    void Visit(BodyRec& b) {
        if (b.syncVisit == visit) return;
        b.syncVisit = visit;
        im.visitBodies.push_back(&b);
    }
    void Visit(ColliderRec& r) {
        if (r.syncVisit == visit) return;
        r.syncVisit = visit;
        im.visitColliders.push_back(&r);
        if (r.body != nullptr && r.childIndex >= 0) Visit(*r.body);  // its solids are measured with the body
    }
    // A body whose centre of mass moved in place: its triggers are posed about it. With
    // PhysicsWorld::passPosedTriggers, one already posed from its body's frame as it stands (a centre moved in place
    // carries a trigger's pose over, see UpdateMass) is left out: its pose below would find it so and leave it. The
    // body moves after this only by its pose, from an edit listed on its transform, and the walk of the edits visits
    // its triggers then.
    void VisitMoved(BodyRec& b) {
        Visit(b);
        const bool pass = PhysicsWorld::passPosedTriggers;
        for (ColliderRec* r : b.triggers)
            if (!(pass && r->object && b.inWorld && PosedWhereItStands(*r, b))) Visit(*r);
    }
    // A collider on a body in the world already posed from the body's frame as it stands: PoseCollider leaves it.
    static bool PosedWhereItStands(const ColliderRec& r, const BodyRec& b) {
        return r.posedOnBody && r.posedGeneration == b.generation &&
               detail::SameFrame(b.body->getWorldTransform(), r.posedFrom);
    }
    // A body built anew, or given or losing a collider: it and everything it holds.
    void VisitMembers(BodyRec& b) {
        VisitMoved(b);
        for (ColliderRec* r : b.solids)
            Visit(*r);
    }

    // The records at and below each listed transform: marks lead down to every record under a marked one.
    void TakeEdits() {
        std::vector<Transform*>& taken = im.editsTaken;
        taken.swap(world.transformEdits().listed);
        if (full) return;
        // A terrain on a body keeps a world-aligned frame that turns with the body: measured at every sync.
        for (ColliderRec* r : im.alwaysPlaced)
            Visit(*r);
        std::vector<const Transform*>& walk = im.syncWalk;
        for (const Transform* top : taken) {
            walk.push_back(top);
            while (!walk.empty()) {
                const Transform* t = walk.back();
                walk.pop_back();
                if (const auto* at = im.FindRecords(t)) {
                    if (at->body != PhysicsWorld::Impl::kNoRecords)
                        for (std::size_t i = at->body; i < im.bodiesAt.size() && im.bodiesAt[i].first == t; ++i)
                            Visit(*im.bodiesAt[i].second);
                    if (at->collider != PhysicsWorld::Impl::kNoRecords)
                        for (std::size_t i = at->collider; i < im.collidersAt.size() && im.collidersAt[i].first == t;
                             ++i)
                            Visit(*im.collidersAt[i].second);
                }
                for (const Transform* child : t->children())
                    if (child->markedForSync()) walk.push_back(child);
            }
        }
    }

    // A query that can meet only static solids needs none of the bodies: it places the static colliders at and
    // below the transforms edited since the last sync, in registration order as a sync would, and leaves the edits
    // listed for the sync that brings the bodies up to date (a collider placed here is found where it is then).
    // False when that sync is due at once: the registrations, the hierarchy or a scale changed, a static collider's
    // settings were written (or one not built yet), or a static mesh or terrain was edited in place.
    bool Statics() {
        const World::TransformEdits& edits = world.transformEdits();
        if (im.topologyDirty || !im.marksBuilt || edits.parents != im.syncedParents || edits.scales != im.syncedScales)
            return false;
        for (const ColliderRec* r : im.settingsEdits)
            if (r->body == nullptr || !r->built) return false;
        for (const ColliderRec* r : im.alwaysCompared)
            if (r->body == nullptr && im.ShapeChanged(*r, nullptr, false)) return false;
        const auto above = [this](const Transform* t) {
            return std::binary_search(im.staticsAbove.begin(), im.staticsAbove.end(), t, std::less<>());
        };
        std::vector<const Transform*>& walk = im.syncWalk;
        std::vector<ColliderRec*>& placed = im.staticsPlaced;
        for (const Transform* top : edits.listed) {
            if (!above(top)) continue;
            walk.push_back(top);
            while (!walk.empty()) {
                const Transform* t = walk.back();
                walk.pop_back();
                if (const auto* at = im.FindRecords(t); at != nullptr && at->collider != PhysicsWorld::Impl::kNoRecords)
                    for (std::size_t i = at->collider; i < im.collidersAt.size() && im.collidersAt[i].first == t; ++i)
                        if (im.collidersAt[i].second->body == nullptr) placed.push_back(im.collidersAt[i].second);
                for (const Transform* child : t->children())
                    if (above(child)) walk.push_back(child);
            }
        }
        std::sort(placed.begin(), placed.end(),
                  [](const ColliderRec* x, const ColliderRec* y) { return x->seq < y->seq; });
        placed.erase(std::unique(placed.begin(), placed.end()), placed.end());
        for (ColliderRec* r : placed)
            PoseCollider(*r);
        placed.clear();
        return true;
    }

    // After the poses: the listed transforms may be listed again (a move taken above lists nothing twice).
    void ReleaseEdits() {
        for (Transform* t : im.editsTaken)
            t->Unlist();
        im.editsTaken.clear();
        im.visitBodies.clear();
        im.visitColliders.clear();
    }

    // Marks the transforms that carry a record and every one above them, and files the records by transform.
    // Marks are never taken back: one left on a transform that no longer leads to a record lists edits that
    // find nothing below.
    void Mark() {
        im.bodiesAt.clear();
        im.collidersAt.clear();
        for (auto& b : im.bodies)
            im.bodiesAt.emplace_back(b->rb->transform(), b.get());
        for (auto& r : im.colliders)
            im.collidersAt.emplace_back(r->collider->transform(), r.get());
        const auto byTransform = [](const auto& x, const auto& y) { return std::less<>()(x.first, y.first); };
        std::stable_sort(im.bodiesAt.begin(), im.bodiesAt.end(), byTransform);
        std::stable_sort(im.collidersAt.begin(), im.collidersAt.end(), byTransform);
        im.FileRecords();
        const auto markUp = [](Transform* t) {
            for (; t != nullptr; t = t->parent())
                t->MarkForSync();
        };
        for (const auto& [t, b] : im.bodiesAt)
            markUp(const_cast<Transform*>(t));
        for (const auto& [t, r] : im.collidersAt)
            markUp(const_cast<Transform*>(t));
        im.alwaysPlaced.clear();
        for (auto& r : im.colliders)
            if (r->body != nullptr && r->childIndex >= 0 && r->desc.kind == ShapeDesc::Kind::Heightfield)
                im.alwaysPlaced.push_back(r.get());
        im.staticsAbove.clear();
        for (const auto& [t, r] : im.collidersAt)
            if (r->body == nullptr)
                for (const Transform* up = t; up != nullptr; up = up->parent())
                    im.staticsAbove.push_back(up);
        std::sort(im.staticsAbove.begin(), im.staticsAbove.end(), std::less<>());
        im.staticsAbove.erase(std::unique(im.staticsAbove.begin(), im.staticsAbove.end()), im.staticsAbove.end());
        // The step writes its bodies' poses back unlisted. A body below another body, that the step does not
        // place after it (a body welded to a carrier above it is placed with the carrier), is listed by hand after
        // the write-back: it and what it holds may have been moved from above.
        im.carried.clear();
        const auto byT = [](const auto& entry, const Transform* x) { return std::less<>()(entry.first, x); };
        for (auto& d : im.bodies) {
            const Transform* own = d->rb->transform();
            if (d->weldedTo != nullptr && own->IsChildOf(d->weldedTo->rb->transform())) continue;
            bool below = false;
            for (const Transform* t = own->parent(); t != nullptr && !below; t = t->parent()) {
                const auto it = std::lower_bound(im.bodiesAt.begin(), im.bodiesAt.end(), t, byT);
                below = it != im.bodiesAt.end() && it->first == t;
            }
            if (below) im.carried.push_back(d.get());
        }
        // The topmost body each is carried by, for the pairs found apart (see detail::Travel).
        for (auto& d : im.bodies) {
            d->carrier = nullptr;
            for (const Transform* t = d->rb->transform()->parent(); t != nullptr; t = t->parent()) {
                const auto it = std::lower_bound(im.bodiesAt.begin(), im.bodiesAt.end(), t, byT);
                if (it != im.bodiesAt.end() && it->first == t) d->carrier = it->second;
            }
        }
        im.marksBuilt = true;
    }

    // ---- poses

    void PoseBody(BodyRec& b) {
        if (!b.inWorld) return;
        Rigidbody* rb = b.rb;
        Transform* t = rb->transform();
        Vector3 mp;
        Quaternion mq;
        if (rb->TakeMove(mp, mq)) t->SetPositionAndRotation(mp, mq);
        // The pose and its version (a sum up the parent chain) in one walk of the chain.
        Vector3 p;
        Quaternion q;
        const std::uint64_t version = t->ReadWorldPose(p, q);
        if (b.posed && version == b.poseVersion) return;
        if (b.posed && detail::Same(p, b.lastPosition) && detail::Same(q, b.lastRotation)) {
            b.poseVersion = version;
            return;
        }
        if (!IsFinite(p) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
            // Reported once; the body stays where the simulation had it.
            if (!b.reportedBadPose)
                Debug::LogError("Rigidbody '" + rb->gameObject()->name +
                                "': refused a non-finite pose from its transform");
            b.reportedBadPose = true;
            return;
        }
        b.reportedBadPose = false;
        if (b.posed) PhysicsWorld::Impl::Wake(b);
        const btTransform com = ComFrame(b, p, q, im.self.reuseBodyFrames);
        b.body->setWorldTransform(com);
        // A kinematic body moves from its last pose (its velocity follows); anything else teleports.
        if (!b.kinematic || !b.posed) b.body->setInterpolationWorldTransform(com);
        if (b.weldedTo != nullptr)
            im.LooseBounds(b.body.get(), btVector3(0, 0, 0));
        else
            im.PosedBounds(b.body.get());
        b.lastPosition = p;
        b.lastRotation = q;
        b.poseVersion = version;
        b.posed = true;
    }

    void PoseCollider(ColliderRec& r) {
        if (!r.object) return;
        if (r.body != nullptr) {
            // Where its body is: already there when the body has not moved since (the step places them).
            const BodyRec& b = *r.body;
            if (!b.inWorld || PosedWhereItStands(r, b)) return;
            const btTransform& com = b.body->getWorldTransform();
            PhysicsWorld::Impl::PoseOnBody(r, com, im.self.reuseBodyFrames);
            if (b.weldedTo != nullptr) {
                im.LooseBounds(r.object.get(), btVector3(0, 0, 0));
            } else {
                im.PosedBounds(r.object.get());
                // Its leaf now holds it where it is, as the step's bounds pass would leave it (see StillKept):
                // loosened boxes are kept while they hold the object, and nothing poses it before that pass but
                // what clears this (a box Bullet refused takes the object out of the simulation instead).
                r.kept = im.self.keepLooseBoxes && r.trigger && r.object->getActivationState() != DISABLE_SIMULATION;
            }
            return;
        }
        const Transform* t = r.collider->transform();
        const std::uint64_t version = t->poseVersion();
        if (r.posed && version == r.poseVersion) return;
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        r.poseVersion = version;
        if (r.posed && detail::Same(p, r.lastPosition) && detail::Same(q, r.lastRotation)) return;
        r.object->setWorldTransform(PhysicsWorld::Impl::ShapeWorld(r));
        im.world.updateSingleAabb(r.object.get());
        r.lastPosition = p;
        r.lastRotation = q;
        r.posed = true;
    }

    // Children moved inside their body (gear legs, doors) move their compound child. A solid's frame in its
    // body depends only on the transforms from its own up to the body's, and the body's world scale: pose
    // versions sum edit counts up the chain, so the collider's minus its body's counts the edits between them
    // (a reparenting between them included). With that count, the body's build and its scale unchanged since
    // the last measure, the frame is the same: a body that only moved needs none of its solids measured.
    // `all`: every solid; else those visited (an edit between a solid and its body lists a transform above it).
    void PlaceSolids(BodyRec& b, bool all) {
        if (!b.inWorld || b.solids.empty()) return;
        const Transform* t = b.rb->transform();
        // Versions sum edits up the parent chain: read each once (nothing here edits a transform).
        const std::uint64_t bodyVersion = t->poseVersion();
        bool rescaled = false;
        if (rescale) {
            const Vector3 s = t->lossyScale();
            rescaled = !detail::Same(s, b.solidScale);
            b.solidScale = s;
        }
        bool moved = false;
        for (ColliderRec* r : b.solids) {
            if (r->childIndex < 0 || (!all && !rescaled && r->syncVisit != visit)) continue;
            const std::uint64_t between = r->collider->transform()->poseVersion() - bodyVersion;
            // A terrain's world-aligned frame also turns with its body: it is measured every time.
            if (!rescaled && r->placedBody == &b && r->placedBuild == b.build && r->placedBetween == between &&
                r->desc.kind != ShapeDesc::Kind::Heightfield)
                continue;
            const btTransform now = PhysicsWorld::Impl::FrameInBody(*r, b);
            r->placedBody = &b;
            r->placedBuild = b.build;
            r->placedBetween = between;
            if (now.getOrigin().distance2(r->inBody.getOrigin()) > 1e-10f ||
                std::fabs(std::fabs(static_cast<float>(now.getRotation().dot(r->inBody.getRotation()))) - 1.0f) >
                    1e-7f) {
                r->inBody = now;
                b.compound->updateChildTransform(r->childIndex,
                                                 btTransform(btQuaternion::getIdentity(), -ToBt(b.com)) * now, false);
                moved = true;
            }
        }
        if (moved) {
            b.compound->recalculateLocalAabb();
            im.world.updateSingleAabb(b.body.get());
            ++im.compoundRefits;
            ++b.solidsPlaced;  // its shapes' travel is measured anew
            ++b.partsEdits;
        }
    }

    void Poses() {
        TakeEdits();
        if (full) {
            for (auto& b : im.bodies)
                PoseBody(*b);
            for (auto& r : im.colliders)
                PoseCollider(*r);
            for (auto& b : im.bodies)
                PlaceSolids(*b, true);
            Mark();
        } else {
            // In registration order, as a full pass would take them (seq grows with it).
            auto& bodies = im.visitBodies;
            auto& colliders = im.visitColliders;
            const auto bySeq = [](const auto* x, const auto* y) { return x->seq < y->seq; };
            std::sort(bodies.begin(), bodies.end(), bySeq);
            std::sort(colliders.begin(), colliders.end(), bySeq);
            for (BodyRec* b : bodies)
                PoseBody(*b);
            for (ColliderRec* r : colliders)
                PoseCollider(*r);
            for (BodyRec* b : bodies)
                PlaceSolids(*b, false);
        }
        ReleaseEdits();
    }
};

}  // namespace

void PhysicsWorld::SyncTransforms() {
    Syncer s{*impl_, world_};
    s.Topology();
    s.Poses();
    impl_->topologyDirty = false;
    impl_->syncedFrame = world_.frameCount();
    impl_->syncedFixedStep = world_.fixedStepCount();
    // No broadphase pass here: whatever moved above has its bounds updated where it moved, the step leaves the
    // bodies' bounds current, and the overlapping pairs are the step's business (queries do not read them).
}

void PhysicsWorld::SyncIfStale(int layerMask, QueryTriggerInteraction triggers) {
    Impl& im = *impl_;
    if (!im.topologyDirty && im.syncedFrame == world_.frameCount() && im.syncedFixedStep == world_.fixedStepCount())
        return;
    if (!im.topologyDirty && im.StaticOnly(layerMask, triggers)) {
        Syncer s{im, world_};
        if (s.Statics()) {
            ++im.staticOnlySyncs;
            return;
        }
    }
    SyncTransforms();
}

// ---------------------------------------------------------------- step

namespace {

Vector3 MulDiagWorld(const Quaternion& q, const Vector3& diag, const Vector3& v) {
    // (R D R^T) v
    Vector3 local = Quaternion::Inverse(q) * v;
    return q * Vector3(local.x * diag.x, local.y * diag.y, local.z * diag.z);
}

void Integrate(BodyRec& b, const Vector3& gravity, float dt) {
    Rigidbody* rb = b.rb;
    Rigidbody::Accumulated& acc = rb->accumulated();
    if (b.kinematic) {
        acc = {};
        return;
    }
    const float mass = std::max(rb->mass.get(), 1e-7f);
    // The component holds the velocity between steps (callers may have set it).
    Vector3 v = rb->velocity();
    Vector3 w = rb->angularVelocity();
    if (acc.any) {
        v += (acc.force / mass + acc.acceleration) * dt + acc.impulse / mass + acc.velocityChange;
        const Vector3 inertia = rb->inertiaTensor();
        const Vector3 invI(inertia.x > 0 ? 1.0f / inertia.x : 0.0f, inertia.y > 0 ? 1.0f / inertia.y : 0.0f,
                           inertia.z > 0 ? 1.0f / inertia.z : 0.0f);
        const Quaternion q = rb->transform()->rotation();
        w += MulDiagWorld(q, invI, acc.torque * dt + acc.angularImpulse) + acc.angularAcceleration * dt +
             acc.angularVelocityChange;
    }
    if (rb->useGravity) v += gravity * dt;
    v *= std::max(0.0f, 1.0f - rb->drag * dt);
    w *= std::max(0.0f, 1.0f - rb->angularDrag * dt);
    detail::LimitVelocities(*rb, v, w);
    b.body->setLinearVelocity(ToBt(v));
    b.body->setAngularVelocity(ToBt(w));
    acc = {};
}

// Whether a convex whose origin moves from `from` to `to` (turning on the way) may come within reach of a box:
// the segment meets the box grown by the convex's angular motion disc `disc` (every point of the convex, however
// turned, lies within it of the origin) and a slack for the cast's tolerance and for rounding, relative to `size`
// (the largest coordinate the cast and the box were worked out from). False only when no cast of the convex can
// hit what lies in the box.
bool SweepMayReach(btScalar disc, double size, const btVector3& from, const btVector3& to, const btVector3& lo,
                   const btVector3& hi) {
    const double p0[3] = {from.x(), from.y(), from.z()};
    const double d[3] = {static_cast<double>(to.x()) - p0[0], static_cast<double>(to.y()) - p0[1],
                         static_cast<double>(to.z()) - p0[2]};
    const double grow = static_cast<double>(disc) + 0.05 + 1e-5 * size;
    if (!std::isfinite(grow)) return true;
    double t0 = 0, t1 = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const double l = static_cast<double>(lo[axis]) - grow, h = static_cast<double>(hi[axis]) + grow;
        if (!(l <= h) || !std::isfinite(d[axis])) return true;  // a box or a path Bullet itself could not place
        if (d[axis] == 0) {
            if (p0[axis] < l || p0[axis] > h) return false;
            continue;
        }
        double a = (l - p0[axis]) / d[axis], b = (h - p0[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

inline double LargestCoordinate(const btVector3& a, const btVector3& b) {
    btScalar m = std::fabs(a.x());
    m = std::max(m, std::fabs(a.y()));
    m = std::max(m, std::fabs(a.z()));
    m = std::max(m, std::fabs(b.x()));
    m = std::max(m, std::fabs(b.y()));
    m = std::max(m, std::fabs(b.z()));
    return static_cast<double>(m);
}

// Whether a convex cast from `from` to `to`, turning by at most `turn` radians on the way (its origin moving along
// the straight segment between theirs), may come within reach of a shape placed at `at`: in the shape's frame, the
// convex's box at the start moved along the path and grown by the most a point of the convex (within disc of its
// origin) can move as it turns, and a slack for the cast's tolerance and for rounding relative to `size` (the
// largest coordinate the cast was worked out from), meets the shape's own box. A turn of two radians or more may
// carry a point across the whole disc. False only when no cast of the convex can hit the shape.
bool CastMayReach(const btConvexShape* convex, btScalar disc, btScalar turn, double size, const btTransform& from,
                  const btTransform& to, const btCollisionShape* shape, const btTransform& at) {
    const btTransform toShape = at.inverse();
    btVector3 lo, hi;
    convex->getAabb(toShape * from, lo, hi);
    const btVector3 path = toShape.getBasis() * (to.getOrigin() - from.getOrigin());
    btVector3 back(0, 0, 0), ahead(0, 0, 0);
    back.setMin(path);
    ahead.setMax(path);
    const btScalar sweep = (turn < btScalar(2) ? turn : btScalar(2)) * disc;
    const btScalar grow = sweep + btScalar(0.05) + btScalar(1e-5) * static_cast<btScalar>(size);
    if (!std::isfinite(grow)) return true;
    lo += back - btVector3(grow, grow, grow);
    hi += ahead + btVector3(grow, grow, grow);
    btVector3 shapeLo, shapeHi;
    shape->getAabb(btTransform::getIdentity(), shapeLo, shapeHi);
    for (int axis = 0; axis < 3; ++axis)
        if (!(lo[axis] <= hi[axis]) || !(shapeLo[axis] <= shapeHi[axis])) return true;  // a box Bullet could not place
    return TestAabbAgainstAabb2(lo, hi, shapeLo, shapeHi);
}

// Bullet's convex sweep against one object, less the parts it cannot reach. A compound without a tree of its
// children is swept child by child in their order, each with the frame, callback and child index Bullet's own walk
// gives it, so the hits and their order are Bullet's; a child out of reach (SweepMayReach, worked out in the
// compound's frame from the child's box there, or CastMayReach with the convex's turn `turn`) is passed over, as is
// any other object out of reach. near false asks Bullet for every part. disc is the convex's angular motion disc.
struct ChildSweepInfo : btCollisionWorld::ConvexResultCallback {
    btCollisionWorld::ConvexResultCallback* user = nullptr;
    int child = -1;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        if (r.m_localShapeInfo == nullptr) r.m_localShapeInfo = &info;
        const btScalar result = user->addSingleResult(r, normalInWorld);
        m_closestHitFraction = user->m_closestHitFraction;
        return result;
    }
};
// The trigger pairs of one part and the colliders of one object that the step's discrete pass found touching: a
// pair with a point in a manifold the dispatcher holds touches this step whatever the part's sweep finds (every
// manifold's points are gathered with the sweeps' hits), and a trigger pair's points are not read, so the part's
// cast against such a collider can be left out. The pair's manifolds are looked up at the first question.
class TouchedTriggerPairs {
public:
    TouchedTriggerPairs(PhysicsWorld::Impl& im, const ColliderRec& part, btCollisionObject& partObject,
                        btCollisionObject& other)
        : im_(im), part_(part), partObject_(partObject), other_(other) {}

    // Whether the cast against `shape`, child `child` of the object's shape (-1 for the whole shape), could only
    // add a point to a trigger pair found touching: the collider its hits are told to be comes from the object's
    // kind and the child, as the sweep's callback tells it.
    bool Touches(int child, const btCollisionShape* shape) {
        const ColliderRec* other = nullptr;
        if (other_.getUserIndex() == detail::kColliderObject) {
            other = static_cast<const ColliderRec*>(other_.getUserPointer());
        } else if (other_.getUserIndex() == detail::kBodyObject && shape->isConvex()) {
            other = im_.ColliderOf(&other_, child);  // a convex cast reports no part of its own
        }
        if (other == nullptr || !(part_.trigger || other->trigger)) return false;
        if (!fetched_) Fetch();
        btDispatcher* dispatcher = im_.world.getDispatcher();
        const btManifoldArray& manifolds = im_.touchedManifolds;
        for (int i = 0; i < manifolds.size(); ++i) {
            const btPersistentManifold* m = manifolds[i];
            // Only a manifold of the dispatcher's is gathered.
            if (m->m_index1a < 0 || m->m_index1a >= dispatcher->getNumManifolds() ||
                dispatcher->getManifoldByIndexInternal(m->m_index1a) != m)
                continue;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                const ColliderRec* a = im_.ColliderOf(m->getBody0(), pt.m_index0);
                const ColliderRec* b = im_.ColliderOf(m->getBody1(), pt.m_index1);
                // The two, as the gathering takes them (a pair that may touch).
                if (((a == &part_ && b == other) || (a == other && b == &part_)) && im_.CollidersMayTouch(a, b)) {
                    ++im_.touchedCastsSkipped;
                    return true;
                }
            }
        }
        return false;
    }

private:
    void Fetch() {
        fetched_ = true;
        im_.touchedManifolds.resize(0);
        btBroadphaseProxy* p = partObject_.getBroadphaseHandle();
        btBroadphaseProxy* q = other_.getBroadphaseHandle();
        if (p == nullptr || q == nullptr) return;
        btBroadphasePair* pair = im_.world.getPairCache()->findPair(p, q);
        if (pair != nullptr && pair->m_algorithm != nullptr)
            pair->m_algorithm->getAllContactManifolds(im_.touchedManifolds);
    }

    PhysicsWorld::Impl& im_;
    const ColliderRec& part_;
    btCollisionObject& partObject_;
    btCollisionObject& other_;
    bool fetched_ = false;
};

// The box holding the n boxes at `boxes` (lo and hi by box), for a test of SweepMayReach that holds for each of them:
// a segment that misses the box grown as SweepMayReach grows it for a size at least each one's misses each of them
// grown for its own, as each bound of the test moves only outward. Not a number where a box has a coordinate that is
// not finite (the test then finds every box in reach), or where there are none.
void UniteBoxes(const btVector3* boxes, std::size_t n, btVector3& lo, btVector3& hi) {
    const btScalar nan = std::numeric_limits<btScalar>::quiet_NaN();
    if (n == 0) {
        lo.setValue(nan, nan, nan);
        hi = lo;
        return;
    }
    lo = boxes[0];
    hi = boxes[1];
    for (std::size_t i = 0; i < n; ++i) {
        const btVector3& l = boxes[2 * i];
        const btVector3& h = boxes[2 * i + 1];
        for (int axis = 0; axis < 3; ++axis)
            if (!std::isfinite(l[axis]) || !std::isfinite(h[axis])) {
                lo.setValue(nan, nan, nan);
                hi = lo;
                return;
            }
        lo.setMin(l);
        hi.setMax(h);
    }
}

// Whether SweepObject takes the shape whole (with its box where it is) rather than child by child.
bool SweptWhole(const btCollisionShape* shape) {
    return !shape->isCompound() || static_cast<const btCompoundShape*>(shape)->getDynamicAabbTree() != nullptr;
}

// touched, when given, leaves out the casts that could only add a point to a trigger pair found touching; box, when
// given, holds the boxes the sweep works out of the shape, as getAabb works them out: its box at world when taken
// whole, else its children's in the compound's frame (lo and hi by child).
void SweepObject(const btConvexShape* convex, btScalar disc, btScalar turn, const btTransform& from,
                 const btTransform& to, btCollisionObject* object, const btCollisionShape* shape,
                 const btTransform& world, btCollisionWorld::ConvexResultCallback& cb, bool near,
                 TouchedTriggerPairs* touched, const btVector3* box = nullptr) {
    if (!near) {
        btCollisionWorld::objectQuerySingle(convex, from, to, object, shape, world, cb, 0.0f);
        return;
    }
    const double size = std::max(LargestCoordinate(from.getOrigin(), to.getOrigin()),
                                 LargestCoordinate(world.getOrigin(), world.getOrigin()));
    btVector3 lo, hi;
    if (SweptWhole(shape)) {
        if (box != nullptr) {
            lo = box[0];
            hi = box[1];
        } else {
            shape->getAabb(world, lo, hi);
        }
        const double reach = std::max(size, LargestCoordinate(lo, hi));
        if (SweepMayReach(disc, reach, from.getOrigin(), to.getOrigin(), lo, hi) &&
            (!PhysicsWorld::skipSweepsOutOfShapeBox ||
             CastMayReach(convex, disc, turn, reach, from, to, shape, world)) &&
            (touched == nullptr || !touched->Touches(-1, shape)))
            btCollisionWorld::objectQuerySingle(convex, from, to, object, shape, world, cb, 0.0f);
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const btVector3 fromLocal = world.invXform(from.getOrigin()), toLocal = world.invXform(to.getOrigin());
    const double sizeLocal = std::max(size, LargestCoordinate(fromLocal, toLocal));
    const int children = compound->getNumChildShapes();
    // With the children's boxes given, the box holding them all after them: a path out of its reach is out of
    // every child's (see UniteBoxes).
    if (box != nullptr && PhysicsWorld::skipSweepsOutOfUnion) {
        const btVector3& lo = box[2 * children];
        const btVector3& hi = box[2 * children + 1];
        if (!SweepMayReach(disc, std::max(sizeLocal, LargestCoordinate(lo, hi)), fromLocal, toLocal, lo, hi)) return;
    }
    for (int i = 0; i < children; ++i) {
        const btCollisionShape* child = compound->getChildShape(i);
        const btTransform& childLocal = compound->getChildTransform(i);
        if (box != nullptr) {
            lo = box[2 * i];
            hi = box[2 * i + 1];
        } else {
            child->getAabb(childLocal, lo, hi);
        }
        const double reach = std::max(sizeLocal, LargestCoordinate(lo, hi));
        if (!SweepMayReach(disc, reach, fromLocal, toLocal, lo, hi)) continue;
        const btTransform childWorld = world * childLocal;
        if (PhysicsWorld::skipSweepsOutOfShapeBox &&
            !CastMayReach(convex, disc, turn, reach, from, to, child, childWorld))
            continue;
        if (touched != nullptr && touched->Touches(i, child)) continue;
        ChildSweepInfo info;
        info.user = &cb;
        info.child = i;
        info.m_closestHitFraction = cb.m_closestHitFraction;
        btCollisionWorld::objectQuerySingle(convex, from, to, object, child, childWorld, info, 0.0f);
    }
}

// Whether a part's sweep through the broadphase tests the object: not its own, not a moving body's (those are swept
// against in their own frame), and one the filters let it touch.
bool SweepTests(const PhysicsWorld::Impl& im, const ColliderRec& part, const btCollisionObject* o) {
    const btCollisionObject* mine =
        part.object ? part.object.get() : static_cast<const btCollisionObject*>(part.body->body.get());
    const BodyRec* owner = PhysicsWorld::Impl::BodyOfObject(o);
    if (owner != nullptr && owner->moved) return false;
    return o != mine && im.ObjectsMayTouch(mine, o);
}

// Every broadphase box a convex sweep of the shape between the two frames may visit lies within these bounds. Bullet's
// sweep walks the broadphase along the path with the shape's box turned as at the start and grown by the turn over
// the sweep (its angle times the shape's angular motion disc); the shape's box, however turned, lies within its disc.
// turn is at least that angle; the pad covers the rounding of the walk's ray-and-box tests.
// motionDisc is the shape's angular motion disc (ColliderRec::motionDisc).
void SweepReach(btScalar motionDisc, const btVector3& from, const btVector3& to, btScalar turn, btVector3& lo,
                btVector3& hi) {
    const btScalar disc = motionDisc * (1 + turn);
    lo = from;
    lo.setMin(to);
    hi = from;
    hi.setMax(to);
    btScalar far = 0;
    for (int i = 0; i < 3; ++i)
        far = std::max({far, std::fabs(lo[i]), std::fabs(hi[i])});
    const btScalar grow = disc + btScalar(0.01) + btScalar(1e-5) * (far + disc);
    lo -= btVector3(grow, grow, grow);
    hi += btVector3(grow, grow, grow);
}

// Bounds holding the reach (SweepReach) of every part of a body swept from the centre of mass at from to the one at
// to, turning by no more than turn, whose parts' origins lie within arm of its centre of mass and whose parts' discs
// are no larger than disc: at either end a part's origin lies within arm of the centre's, whatever the body's axes,
// and its reach grows no more than by what its disc and place grow it by. The pads are larger than SweepReach's,
// with room for the roundings of the parts' frames.
void BodySweepReach(btScalar arm, btScalar disc, btScalar turn, const btVector3& from, const btVector3& to,
                    btVector3& lo, btVector3& hi) {
    btScalar far = 0;
    for (int i = 0; i < 3; ++i)
        far = std::max(far, std::max(std::fabs(from[i]), std::fabs(to[i])));
    const btScalar reach = arm + disc * (1 + turn);
    far += reach;
    const btScalar grow = (reach + btScalar(0.01) + btScalar(1e-5) * (far + reach)) * btScalar(1.001) +
                          btScalar(1e-4) * far + btScalar(1e-3);
    for (int i = 0; i < 3; ++i) {
        lo[i] = std::min(from[i], to[i]) - grow;
        hi[i] = std::max(from[i], to[i]) + grow;
    }
    lo.setW(0);
    hi.setW(0);
}

// The angle a body swept between the two frames turns by, with room for each part's rounding of it.
btScalar SweepTurn(const btTransform& from, const btTransform& to) {
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
    return angular.length() * btScalar(1.001) + btScalar(0.001);
}

// The farthest a convex part of the body (one it sweeps) lies from its centre of mass, and the largest disc of
// those parts; false when it has none. With PhysicsWorld::keepPartsReach, the parts' origins in the body and their
// largest disc are kept side by side while no part was made, given, taken or moved in the body since (partsEdits):
// the farthest is then found from them, in the same order. kept counts the reaches found so.
[[gnu::noinline]] bool ConvexPartsReach(BodyRec& b, btScalar& arm, btScalar& disc, std::uint64_t& kept) {
    BodyRec::PartsReach& memo = b.partsReach;
    // Kept for a disc that comes in as none, as the sweeps ask.
    const bool keep = PhysicsWorld::keepPartsReach && disc == 0;
    const btVector3 com = ToBt(b.com);
    if (keep && memo.valid && memo.edits == b.partsEdits && memo.solids == b.solids.size() &&
        memo.triggers == b.triggers.size()) {
        ++kept;
        btScalar arm2 = 0;
        for (const btVector3& at : memo.origins)
            arm2 = std::max(arm2, (at - com).length2());
        arm = btSqrt(arm2);
        disc = memo.disc;
        return !memo.origins.empty();
    }
    if (keep) memo.origins.clear();
    btScalar arm2 = 0;
    bool parts = false;
    for (const std::vector<ColliderRec*>* list : {&b.solids, &b.triggers})
        for (const ColliderRec* r : *list) {
            if (!r->shape || !r->shape->isConvex()) continue;
            parts = true;
            arm2 = std::max(arm2, (r->inBody.getOrigin() - com).length2());
            disc = std::max(disc, r->motionDisc);
            if (keep) memo.origins.push_back(r->inBody.getOrigin());
        }
    arm = btSqrt(arm2);
    if (keep) {
        memo.valid = true;
        memo.edits = b.partsEdits;
        memo.solids = b.solids.size();
        memo.triggers = b.triggers.size();
        memo.disc = disc;
    }
    return parts;
}

bool SweepAboveTerrain(const btCollisionObject* o, const btVector3& lo, const btVector3& hi);

// Whether neither a static solid's box in the broadphase's tree of them nor the box of one of others meets lo..hi
// (false when those bounds are not finite).
bool NothingMeets(detail::StaticTreeBroadphase& broadphase, const std::vector<btBroadphaseProxy*>& others,
                  const btVector3& lo, const btVector3& hi) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(lo[i]) || !std::isfinite(hi[i])) return false;
    // A terrain lying wholly below the reach lies below every part's within it (see SweepAboveTerrain), where no
    // part's sweep can count it: it meets nothing that could be swept against.
    struct Meets : btBroadphaseAabbCallback {
        const btVector3* lo;
        const btVector3* hi;
        bool passTerrain = false;
        bool any = false;
        bool process(const btBroadphaseProxy* proxy) override {
            if (any) return true;
            if (passTerrain &&
                SweepAboveTerrain(static_cast<const btCollisionObject*>(proxy->m_clientObject), *lo, *hi))
                return true;
            any = true;
            return true;
        }
    } meets;
    meets.lo = &lo;
    meets.hi = &hi;
    meets.passTerrain = PhysicsWorld::passTerrainBelowBodyReach && PhysicsWorld::skipSweepsAboveTerrain;
    broadphase.StaticAabbTest(lo, hi, meets);
    if (meets.any) return false;
    const btDbvtVolume reach = btDbvtVolume::FromMM(lo, hi);
    for (const btBroadphaseProxy* p : others)
        if (Intersect(static_cast<const btDbvtProxy*>(p)->leaf->volume, reach)) return false;
    return true;
}

// Whether nothing meets the whole reach of a body swept from fromCom to toCom (see BodySweepReach, arm and disc
// those of ConvexPartsReach): first for the most any turn comes to (SweepTurn's angle is no more than two pi, about a
// unit axis), then, should something meet that, for the body's own turn, worked out into turn (turned).
[[gnu::noinline]] bool NothingInBodyReach(detail::StaticTreeBroadphase& broadphase,
                                          const std::vector<btBroadphaseProxy*>& others, btScalar arm, btScalar disc,
                                          const btTransform& fromCom, const btTransform& toCom, btScalar& turn,
                                          bool& turned) {
    constexpr btScalar kMostTurn = 6.3;
    btVector3 lo, hi;
    BodySweepReach(arm, disc, kMostTurn, fromCom.getOrigin(), toCom.getOrigin(), lo, hi);
    if (NothingMeets(broadphase, others, lo, hi)) return true;
    turn = SweepTurn(fromCom, toCom);
    turned = true;
    BodySweepReach(arm, disc, turn, fromCom.getOrigin(), toCom.getOrigin(), lo, hi);
    return NothingMeets(broadphase, others, lo, hi);
}

// Whether a part whose sweep stays within lo..hi (SweepReach's bounds, in the world) can hit nothing of the terrain
// object o: a hit needs a triangle within the terrain's margin and the cast's tolerance of the swept part, and every
// triangle lies within its cell's corners, all of which lie lower than the bounds' floor by more than those (and a
// slack for rounding) wherever the cells meet the bounds along x and z (HeightfieldShape::BelowQuery). False for any
// other object, a terrain of another kind or one placed turned.
bool SweepAboveTerrain(const btCollisionObject* o, const btVector3& lo, const btVector3& hi) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape == nullptr || shape->getShapeType() != TERRAIN_SHAPE_PROXYTYPE ||
        typeid(*shape) != typeid(detail::HeightfieldShape))
        return false;
    const btTransform& at = o->getWorldTransform();
    if (!(at.getBasis() == btMatrix3x3::getIdentity())) return false;
    const btVector3 localLo = lo - at.getOrigin(), localHi = hi - at.getOrigin();
    const btScalar slack = std::fabs(shape->getMargin()) + btScalar(0.05) +
                           btScalar(1e-5) * static_cast<btScalar>(std::max(LargestCoordinate(lo, hi),
                                                                           LargestCoordinate(localLo, localHi)));
    return static_cast<const detail::HeightfieldShape*>(shape)->BelowQuery(localLo, localHi, slack);
}

bool FiniteState(const btRigidBody& b) {
    const btTransform& t = b.getWorldTransform();
    const btQuaternion q = t.getRotation();
    return IsFinite(FromBt(t.getOrigin())) && IsFinite(FromBt(b.getLinearVelocity())) &&
           IsFinite(FromBt(b.getAngularVelocity())) && std::isfinite(q.x()) && std::isfinite(q.y()) &&
           std::isfinite(q.z()) && std::isfinite(q.w());
}

void CallSafely(Component* c, const char* where, const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
        c->world().ReportException(c, where, std::current_exception());
    }
}

// Every component with a handler of the kind (hook) on the body's object and, where it differs, on the collider's
// own object; false when there is none.
bool Receivers(const ColliderRec& r, unsigned hook, std::vector<Ref<Component>>& out) {
    out.clear();
    GameObject* own = r.collider->gameObject();
    GameObject* objects[2] = {r.body != nullptr ? r.body->rb->gameObject() : own, own};
    const int count = objects[0] == own ? 1 : 2;
    for (int i = 0; i < count; ++i) {
        GameObject* go = objects[i];
        if (!go->activeInHierarchy()) continue;
        for (const auto& c : go->components())
            if ((c->type().hooks & hook) != 0) out.emplace_back(c.get());
    }
    return !out.empty();
}

}  // namespace

void PhysicsWorld::FixedStep(float dt) {
    Impl& im = *impl_;
    if (dt <= 0.0f) return;
    im.lastDt = dt;
    im.world.getSolverInfo().m_timeStep = dt;
    SyncTransforms();

    // The passes over the simulated bodies: the free ones alone, or every body with the welded ones passed over by
    // each pass's own test. A welded body has no wheels nor welds of its own, is never asleep, integrates nothing and
    // does not move in the step (its carrier places it after); what the step would note of it besides, its pose and
    // velocities before the step, nothing reads. Nothing in the step changes the bodies or the welds before the
    // contact events.
    const bool freeOnly = walkFreeBodies;
    const std::size_t stepBodies = freeOnly ? im.FreeBodies().size() : im.bodies.size();
    if (freeOnly) im.weldedPassedOver += im.bodies.size() - stepBodies;
    const auto bodyAt = [&im, freeOnly](std::size_t k) -> BodyRec& {
        return freeOnly ? *im.freeBodies[k] : *im.bodies[k];
    };

    // Sleeping bodies given a force, a velocity or a driving wheel since the last step wake; the others are
    // left out of the wheels and the integration. A body pushed (before its wheels push) is not at rest.
    for (std::size_t k = 0; k < stepBodies; ++k) {
        BodyRec& b = bodyAt(k);
        if (b.weldedTo != nullptr) continue;
        b.pushed = Impl::PushedWithWelds(b);
        if (Impl::Asleep(b) && (b.pushed || Impl::WakeCause(b))) Impl::Wake(b);
    }

    // Wheels push on their bodies, hinge springs on theirs; then every body integrates its forces.
    for (std::size_t k = 0; k < stepBodies; ++k) {
        BodyRec& b = bodyAt(k);
        if (!b.inWorld || b.kinematic || b.wheels.empty() || Impl::Asleep(b)) continue;
        int grounded = 0;
        const bool clear = im.WheelProbesClear(b);
        for (WheelCollider* w : b.wheels)
            if (w->isActiveAndEnabled() && w->Probe(*b.rb, clear)) ++grounded;
        for (WheelCollider* w : b.wheels)
            if (w->isActiveAndEnabled()) w->Simulate(*b.rb, dt, grounded);
    }
    for (auto& j : im.joints) {
        if (!j->constraint || j->joint->kind() != Joint::Kind::Hinge) continue;
        auto* h = static_cast<HingeJoint*>(j->joint);
        Impl::ConfigureHinge(*j, dt);
        if (!h->useSpring) continue;
        const float angle = Impl::HingeAngle(*j);
        const Vector3 axisW = Impl::BodyRotation(j->b) * j->axisInB;
        const Vector3 wA = j->a->rb->angularVelocity();
        const Vector3 wB = j->b ? j->b->rb->angularVelocity() : Vector3::zero();
        const float rel = Vector3::Dot(wA - wB, axisW);
        const float torque =
            h->spring.spring * (h->spring.targetPosition - angle) * Mathf::Deg2Rad - h->spring.damper * rel;
        j->a->rb->AddTorque(axisW * torque);
        if (j->b) j->b->rb->AddTorque(axisW * -torque);
    }
    for (std::size_t k = 0; k < stepBodies; ++k) {
        BodyRec& b = bodyAt(k);
        if (!b.inWorld) continue;
        // A kinematic body was already put at its target: it starts the step where it was.
        b.preStep = b.kinematic ? b.body->getInterpolationWorldTransform() : b.body->getWorldTransform();
        if (Impl::Asleep(b) && Impl::PushedWithWelds(b)) Impl::Wake(b);  // by a hinge spring
        if (Impl::Asleep(b)) {
            b.rb->accumulated() = {};
            for (BodyRec* a : b.welds)
                a->rb->accumulated() = {};
        } else if (!b.welds.empty())
            detail::IntegrateWelded(b, gravity_, dt, im.weldParts, reuseBodyFrames, keepHeldInRecord,
                                    trimWeldedProducts, integrateInLanes);
        else if (b.weldedTo == nullptr)
            Integrate(b, gravity_, dt);  // a welded body's forces went to its carrier
        b.preVelocity = FromBt(b.body->getLinearVelocity());
        b.preAngularVelocity = FromBt(b.body->getAngularVelocity());
    }

    im.world.stepSimulation(dt, 0, dt);

    // Sweeps: a body that moved further than its own size in the step, or asked for continuous detection.
    // Triggers it passed through are touched; a continuous body stops at the first solid surface it crossed.
    struct SweepHits : btCollisionWorld::ConvexResultCallback {
        Impl* im;
        ColliderRec* self;
        bool relative = false;  // against one moving body, in its frame
        std::vector<Impl::SweepHit>* hits;
        const btVector3* reachLo = nullptr;  // the part's reach (SweepReach), where a terrain below it is passed over
        const btVector3* reachHi = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!SweepTests(*im, *self, o)) return false;
            return reachLo == nullptr || !SweepAboveTerrain(o, *reachLo, *reachHi);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            if (r.m_hitCollisionObject->getUserIndex() != detail::kBodyObject) child = -1;
            ColliderRec* other = im->ColliderOf(r.m_hitCollisionObject, child);
            if (other == nullptr || other->body == self->body || !im->CollidersMayTouch(self, other))
                return m_closestHitFraction;
            // Moving bodies are swept against in their own frame (below), not where they ended.
            if (!relative && other->body != nullptr && other->body->moved) return m_closestHitFraction;
            btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hits->push_back({other, FromBt(r.m_hitPointLocal), FromBt(n.normalized()),
                             static_cast<float>(r.m_hitFraction), relative});
            return m_closestHitFraction;
        }
    };
    using SweptContact = Impl::SweptContact;
    std::vector<SweptContact>& swept = im.swept;
    swept.clear();
    for (std::size_t k = 0; k < stepBodies; ++k) {
        BodyRec& b = bodyAt(k);
        b.motion = b.inWorld ? b.body->getWorldTransform().getOrigin() - b.preStep.getOrigin() : btVector3(0, 0, 0);
        b.moved = b.motion.length2() > btScalar(1e-4);
    }
    // Bounds of a body's solids and triggers over the step, for picking the moving bodies a sweep must visit.
    auto sweptBounds = [](const BodyRec& o, btVector3& mn, btVector3& mx) {
        const btCollisionShape* shape = o.body->getCollisionShape();
        btVector3 a0, a1, b0, b1;
        shape->getAabb(o.preStep, a0, a1);
        shape->getAabb(o.body->getWorldTransform(), b0, b1);
        mn = a0;
        mn.setMin(b0);
        mx = a1;
        mx.setMax(b1);
        const btTransform& after = o.body->getWorldTransform();
        for (const ColliderRec* t : o.triggers) {
            if (!t->shape) continue;
            // The trigger's frame about the centre of mass: its frame in the body, moved by the centre of mass.
            const btVector3 at = t->inBody.getOrigin() - ToBt(o.com);
            if (t->shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                // A sphere's box is about its centre alone, whatever its turn.
                t->shape->getAabb(btTransform(o.preStep.getBasis(), o.preStep(at)), a0, a1);
                t->shape->getAabb(btTransform(after.getBasis(), after(at)), b0, b1);
            } else {
                const btTransform local(t->inBody.getBasis(), at);
                t->shape->getAabb(o.preStep * local, a0, a1);
                t->shape->getAabb(after * local, b0, b1);
            }
            mn.setMin(a0);
            mn.setMin(b0);
            mx.setMax(a1);
            mx.setMax(b1);
        }
    };
    // Once a step for the moving bodies; the sweeps below visit only those whose bounds meet theirs.
    // Two projectiles (under a metre across) are not swept against each other: they meet at the discrete
    // test if at all, and coincident ones would cost the sweep dearly.
    auto tiny = [](const BodyRec& o) {
        if (o.triggers.size() + o.solids.size() > 1) return false;
        const ColliderRec* only = o.solids.empty() ? (o.triggers.empty() ? nullptr : o.triggers[0]) : o.solids[0];
        if (only == nullptr || !only->shape) return true;
        btVector3 mn, mx;
        only->shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 e = mx - mn;
        return e.x() < 1 && e.y() < 1 && e.z() < 1;
    };
    using Mover = Impl::SweepMover;
    // A body that takes no contacts can touch nothing on its way, nor be touched: it is not swept.
    auto sweeps = [](const BodyRec& o) { return o.inWorld && o.rb->detectCollisions && o.weldedTo == nullptr; };
    std::vector<Mover>& movers = im.sweepMovers;
    movers.clear();
    for (std::size_t k = 0; k < stepBodies; ++k) {
        BodyRec& b = bodyAt(k);
        if (!sweeps(b) || !b.moved) continue;
        movers.push_back({&b, {}, {}, tiny(b), false});
    }
    // A mover's bounds are taken when a sweep first needs them (none does while it is the only one moving, nor one
    // that only bodies it carries or is carried by look for), before anything has moved it since the step: a body
    // stopped at a surface has its own taken first.
    auto bound = [&sweptBounds](Mover& m) {
        if (m.bounded) return;
        sweptBounds(*m.body, m.min, m.max);
        m.bounded = true;
    };
    bool allBounded = false;
    auto boundAll = [&]() {
        if (allBounded) return;
        for (Mover& m : movers)
            bound(m);
        allBounded = true;
    };
    // Among many, all bounded (and their bounds kept from then on): sorted along x when a sweep first looks.
    const bool sortMovers = sortSweepMovers;
    bool moversSorted = false;
    auto sortAlongX = [&]() {
        if (moversSorted) return;
        moversSorted = true;
        std::vector<Impl::SweepMoverAlongX>& along = im.sweepAlongX;
        along.clear();
        im.sweepUnordered.clear();
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const Mover& m = movers[i];
            const auto at = static_cast<std::uint32_t>(i);
            if (std::isnan(m.min.x()) || std::isnan(m.max.x()))
                im.sweepUnordered.push_back(at);  // meets every box in x, as the test compares
            else
                along.push_back({m.min.x(), m.max.x(), at});
        }
        std::sort(along.begin(), along.end(), [](const Impl::SweepMoverAlongX& x, const Impl::SweepMoverAlongX& y) {
            return x.min < y.min || (x.min == y.min && x.at < y.at);
        });
        for (std::size_t i = 1; i < along.size(); ++i)
            along[i].reach = std::max(along[i].reach, along[i - 1].reach);
    };
    // What a sweep's look for objects in reach may find besides the static solids (those are in the broadphase's
    // tree of their own): the static triggers, and the bodies that did not move, with their triggers. A moving body's
    // objects, a welded body's and those of a body that takes no contacts are never tested (see InReach).
    std::vector<btBroadphaseProxy*>& others = im.sweepOthers;
    others.clear();
    bool othersListed = false;
    auto listOthers = [&]() {
        othersListed = true;
        im.CountLayers();
        for (std::size_t k = 0; k < stepBodies; ++k) {
            const BodyRec& o = bodyAt(k);
            if (o.moved || o.weldedTo != nullptr || !o.rb->detectCollisions) continue;
            if (o.inWorld && o.body->getBroadphaseHandle() != nullptr) others.push_back(o.body->getBroadphaseHandle());
            for (const ColliderRec* t : o.triggers)
                if (t->object && t->object->getBroadphaseHandle() != nullptr)
                    others.push_back(t->object->getBroadphaseHandle());
        }
        for (const ColliderRec* t : im.staticTriggers)
            others.push_back(t->object->getBroadphaseHandle());
    };
    std::vector<const Mover*>& near = im.sweepNear;
    using SweepPart = Impl::SweepPart;
    std::vector<SweepPart>& sweepParts = im.sweepParts;
    std::size_t nextMover = 0;  // the movers are in body order
    for (std::size_t k = 0; k < stepBodies; ++k) {
        BodyRec& b = bodyAt(k);
        Mover* own = nextMover < movers.size() && movers[nextMover].body == &b ? &movers[nextMover++] : nullptr;
        if (!sweeps(b)) continue;
        // Its motion over the step as noted above: nothing has moved it since (a sweep stops only its own body).
        const btVector3 motion = b.motion;
        const float length = static_cast<float>(motion.length());
        const bool continuous = b.rb->collisionDetectionMode != CollisionDetectionMode::Discrete && !b.kinematic;
        const float size = std::max(b.boundRadius, 0.01f);
        if (length < 1e-6f || (!continuous && length < size)) [[likely]]
            continue;
        const btTransform after = b.body->getWorldTransform();
        // A little past the end, so a body the solver stopped at a surface still finds it.
        const float extra = 0.05f;
        const btVector3 dir = motion / btScalar(length);
        const btTransform fromCom = b.preStep;
        btTransform toCom = after;
        toCom.setOrigin(after.getOrigin() + dir * btScalar(extra));
        // Its bounds are needed only to find the other moving bodies in reach. Among a few, those of a body carried
        // by this one or carrying it are not (it is never in reach, see below); among many, all are taken at once.
        const bool othersMove = movers.size() > (own != nullptr ? 1u : 0u);
        const bool fewMove = movers.size() <= Impl::kFewSweepMovers;
        btVector3 selfMin(0, 0, 0), selfMax(0, 0, 0);
        bool selfBounded = false;
        const auto boundSelf = [&]() {
            if (selfBounded) return;
            selfBounded = true;
            if (own != nullptr) {
                bound(*own);
                selfMin = own->min;
                selfMax = own->max;
            } else {
                sweptBounds(b, selfMin, selfMax);
            }
        };
        if (othersMove && !fewMove) {
            boundAll();
            boundSelf();
        }
        const bool selfTiny = own != nullptr ? own->tiny : tiny(b);
        // The moving bodies in reach of this one's whole sweep, once for all its parts. One carried in this body's
        // hierarchy, or carrying it (a hand in the cockpit, an instrument), moves with it: only its own motion inside
        // the carrier is motion between them, and that the discrete test meets.
        near.clear();
        const Transform* self = b.rb->transform();
        const bool carriers = carriedByCarrier;
        const auto carried = [self, &b, carriers](const Mover& m) {
            // The topmost body above one (its carrier, as the sync's marks found it) has it in its tree.
            if (carriers && (m.body->carrier == &b || b.carrier == m.body)) return true;
            const Transform* other = m.body->rb->transform();
            return other->IsChildOf(self) || self->IsChildOf(other);
        };
        if (fewMove) {
            for (Mover& m : movers) {
                if (m.body == &b || (selfTiny && m.tiny)) continue;
                // Neither carried by any body: neither carries the other.
                if (!m.bounded && (m.body->carrier != nullptr || b.carrier != nullptr) && carried(m)) continue;
                bound(m);
                boundSelf();
                if (!TestAabbAgainstAabb2(selfMin, selfMax, m.min, m.max) || carried(m)) continue;
                near.push_back(&m);
            }
        } else {
            const auto inReach = [&](const Mover& m) {
                return !(m.body == &b || (selfTiny && m.tiny) ||
                         !TestAabbAgainstAabb2(selfMin, selfMax, m.min, m.max)) &&
                       !carried(m);
            };
            if (sortMovers && !std::isnan(selfMin.x()) && !std::isnan(selfMax.x())) {
                sortAlongX();
                const std::vector<Impl::SweepMoverAlongX>& along = im.sweepAlongX;
                // Those before `first` end short of this body's least x, those from `last` on start past its
                // greatest: neither meets it in x.
                const auto first = std::partition_point(
                    along.begin(), along.end(), [&](const Impl::SweepMoverAlongX& x) { return x.reach < selfMin.x(); });
                const auto last = std::partition_point(
                    first, along.end(), [&](const Impl::SweepMoverAlongX& x) { return !(selfMax.x() < x.min); });
                std::vector<std::uint32_t>& found = im.sweepFound;
                found.clear();
                for (auto x = first; x != last; ++x)
                    if (inReach(movers[x->at])) found.push_back(x->at);
                for (const std::uint32_t at : im.sweepUnordered)
                    if (inReach(movers[at])) found.push_back(at);
                std::sort(found.begin(), found.end());  // in mover order, as the test of every one finds them
                for (const std::uint32_t at : found)
                    near.push_back(&movers[at]);
                im.sweepMoversPassedOver += along.size() - static_cast<std::size_t>(last - first);
            } else {
                for (const Mover& m : movers)
                    if (inReach(m)) near.push_back(&m);
            }
        }
        float stopAt = length;  // distance along the motion where a continuous body must stop
        Vector3 stopNormal;
        // Every part turns as the body does: one angle for all, with room for each part's rounding of it.
        btScalar turn = 0;
        bool turned = false;  // turn worked out
        // With no other moving body in reach, and nothing in the broadphase within the reach of the whole body,
        // no part's reach holds anything either: no part is swept.
        if (PhysicsWorld::skipSweepsOutOfBodyReach && near.empty() && walkStaticTree) {
            btScalar arm = 0, disc = 0;
            if (!ConvexPartsReach(b, arm, disc, im.partsReachKept)) continue;  // nothing to sweep, as below
            if (!othersListed) listOthers();
            if (others.size() <= Impl::kFewSweepOthers &&
                NothingInBodyReach(im.broadphase, others, arm, disc, fromCom, toCom, turn, turned)) {
                ++im.sweepsOutOfBodyReach;
                continue;
            }
        }
        if (!turned) turn = SweepTurn(fromCom, toCom);
        const btTransform comToBody(btQuaternion::getIdentity(), -ToBt(b.com));
        const btTransform fromBody = fromCom * comToBody;
        const btTransform toBody = toCom * comToBody;
        // One broadphase look over the reach of every part instead of a ray walk per part: a part whose own reach
        // holds nothing it could test is not walked, which for a body in the open is every part.
        sweepParts.clear();
        btVector3 reachLo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), reachHi = -reachLo;
        // The solids, then the triggers.
        for (const std::vector<ColliderRec*>* list : {&b.solids, &b.triggers})
            for (ColliderRec* r : *list) {
                // Our convex shapes (boxes, spheres, capsules, hulls) are Bullet's convex ones; meshes and fields
                // are not.
                if (!r->shape || !r->shape->isConvex()) continue;
                SweepPart& p = sweepParts.emplace_back();
                p.part = r;
                p.convex = static_cast<btConvexShape*>(r->shape.get());
                p.reach = false;
                p.reachOthers = false;
                // Where the part's frames put it; the frames themselves only when it is swept.
                SweepReach(r->motionDisc, fromBody(r->inBody.getOrigin()), toBody(r->inBody.getOrigin()), turn, p.lo,
                           p.hi);
                reachLo.setMin(p.lo);
                reachHi.setMax(p.hi);
            }
        if (!sweepParts.empty()) {
            struct InReach : btBroadphaseAabbCallback {
                Impl* im;
                std::vector<SweepPart>* parts;
                const BodyRec* self;
                const btVector3* reachLo;  // the reach of every part together
                const btVector3* reachHi;
                bool others = true;  // what comes may be other than a static solid
                bool process(const btBroadphaseProxy* proxy) override {
                    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                    // A terrain lying below the reach of every part lies below each one's (see SweepAboveTerrain).
                    int terrainBelow = -1;
                    // No part tests the body's own objects, a moving body's (see SweepTests) nor those of a body
                    // that takes no contacts (ObjectsMayTouch); the solids all test the same objects.
                    const BodyRec* owner = Impl::BodyOfObject(o);
                    if (owner != nullptr && (owner == self || owner->moved || !owner->rb->detectCollisions))
                        return true;
                    // The walk tests the tree's boxes, which the broadphase keeps larger than the object's own.
                    const btDbvtVolume& box = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
                    int solidsTest = -1;
                    for (SweepPart& p : *parts) {
                        if ((p.reach && (!others || p.reachOthers)) ||
                            !TestAabbAgainstAabb2(p.lo, p.hi, box.Mins(), box.Maxs()))
                            continue;
                        bool tests;
                        if (p.part->object) {
                            tests = SweepTests(*im, *p.part, o);
                        } else {
                            if (solidsTest < 0) solidsTest = SweepTests(*im, *p.part, o) ? 1 : 0;
                            tests = solidsTest == 1;
                        }
                        // A terrain lying wholly below the part's reach is not one it can hit.
                        if (tests && PhysicsWorld::skipSweepsAboveTerrain) {
                            if (terrainBelow < 0) terrainBelow = SweepAboveTerrain(o, *reachLo, *reachHi) ? 1 : 0;
                            if (terrainBelow == 1 || SweepAboveTerrain(o, p.lo, p.hi)) {
                                ++im->sweepsAboveTerrain;
                                tests = false;
                            }
                        }
                        if (tests) {
                            p.reach = true;
                            p.reachOthers = p.reachOthers || others;
                        }
                    }
                    return true;
                }
            } inReach;
            inReach.im = &im;
            inReach.parts = &sweepParts;
            inReach.self = &b;
            inReach.reachLo = &reachLo;
            inReach.reachHi = &reachHi;
            if (walkStaticTree && !othersListed) listOthers();
            // A reach flag is only ever raised, so the objects may come in any order: the static solids from
            // their tree, the others tested box by box as the broadphase's walk would, while they are few.
            if (walkStaticTree && others.size() <= Impl::kFewSweepOthers) {
                inReach.others = false;
                im.broadphase.StaticAabbTest(reachLo, reachHi, inReach);
                inReach.others = true;
                const btDbvtVolume reach = btDbvtVolume::FromMM(reachLo, reachHi);
                for (btBroadphaseProxy* p : others)
                    if (Intersect(static_cast<const btDbvtProxy*>(p)->leaf->volume, reach)) inReach.process(p);
            } else {
                im.broadphase.aabbTest(reachLo, reachHi, inReach);
            }
        }
        if (keepSweptFrames && !near.empty()) {
            im.sweepNearKept.clear();
            std::size_t triggers = 0, boxes = 0;
            for (const Mover* m : near) {
                const btCollisionShape* shape = m->body->body->getCollisionShape();
                im.sweepNearKept.push_back({triggers, boxes, false, false, {}, {}, 0});
                triggers += m->body->triggers.size();
                if (!SweptWhole(shape))  // and the box of them all
                    boxes +=
                        2 * static_cast<std::size_t>(static_cast<const btCompoundShape*>(shape)->getNumChildShapes()) +
                        2;
            }
            im.sweepChildBoxes.resize(boxes);
            im.sweepTriggers.resize(triggers);
            for (Impl::SweepTrigger& kept : im.sweepTriggers)
                kept.placed = false;
        }
        for (SweepPart& p : sweepParts) {
            // With nothing in reach, in the broadphase or moving, the part has nothing to find.
            if (!p.reach && near.empty()) continue;
            ColliderRec* r = p.part;
            btConvexShape* convex = p.convex;
            p.from = fromBody * r->inBody;
            p.to = toBody * r->inBody;
            SweepHits cb;
            cb.im = &im;
            cb.self = r;
            im.sweepHits.clear();
            cb.hits = &im.sweepHits;
            const btTransform& partFrom = p.from;
            const btTransform& partTo = p.to;
            if (PhysicsWorld::skipSweepsAboveTerrain) {
                cb.reachLo = &p.lo;
                cb.reachHi = &p.hi;
            }
            if (p.reach) {
                // With only static solids in reach, the walk of their own tree finds what the whole broadphase's
                // would, in the same order.
                im.broadphase.staticOnly = !p.reachOthers;
                im.world.convexSweepTest(convex, partFrom, partTo, cb, 0.0f);
                im.broadphase.staticOnly = false;
            }
            // Against each other moving body in reach: the motion relative to it, onto where it ended.
            cb.relative = true;
            const btScalar disc = near.empty() ? btScalar(0) : convex->getAngularMotionDisc();
            for (std::size_t mi = 0; mi < near.size(); ++mi) {
                BodyRec& o = *near[mi]->body;
                if (!im.ObjectsMayTouch(r->object ? r->object.get() : b.body.get(), o.body.get())) continue;
                btTransform relFrom = partFrom;
                relFrom.setOrigin(partFrom.getOrigin() + o.motion);
                const btTransform& oPost = o.body->getWorldTransform();
                btCollisionObject& partObject = r->object ? *r->object : *b.body;
                if (o.body->getCollisionShape() != &im.emptyShape) {
                    // The body's solids are no triggers: only a trigger part makes trigger pairs with them.
                    std::optional<TouchedTriggerPairs> touched;
                    if (skipTouchedTriggerCasts && r->trigger) touched.emplace(im, *r, partObject, *o.body);
                    const btCollisionShape* shape = o.body->getCollisionShape();
                    const btVector3* boxes = nullptr;
                    if (keepSweptFrames && im.self.trimSweeps && !SweptWhole(shape)) {
                        Impl::SweepNearKept& kept = im.sweepNearKept[mi];
                        btVector3* childBoxes = im.sweepChildBoxes.data() + kept.firstBox;
                        if (!kept.boxed) {
                            const auto* compound = static_cast<const btCompoundShape*>(shape);
                            const int n = compound->getNumChildShapes();
                            for (int i = 0; i < n; ++i)
                                compound->getChildShape(i)->getAabb(compound->getChildTransform(i), childBoxes[2 * i],
                                                                    childBoxes[2 * i + 1]);
                            UniteBoxes(childBoxes, static_cast<std::size_t>(n), childBoxes[2 * n],
                                       childBoxes[2 * n + 1]);
                            kept.boxed = true;
                        }
                        boxes = childBoxes;
                    }
                    SweepObject(convex, disc, turn, relFrom, partTo, o.body.get(), shape, oPost, cb, im.self.trimSweeps,
                                touched ? &*touched : nullptr, boxes);
                }
                const auto placeTrigger = [&](const ColliderRec* t) {
                    return oPost * btTransform(btQuaternion::getIdentity(), -ToBt(o.com)) * t->inBody;
                };
                const auto keptTrigger = [&](std::size_t ti) -> Impl::SweepTrigger& {
                    const ColliderRec* t = o.triggers[ti];
                    Impl::SweepTrigger& kept = im.sweepTriggers[im.sweepNearKept[mi].firstTrigger + ti];
                    if (!kept.placed) {
                        kept.post = placeTrigger(t);
                        kept.placed = true;
                        kept.boxed = im.self.trimSweeps && SweptWhole(t->shape.get());
                        if (kept.boxed) t->shape->getAabb(kept.post, kept.lo, kept.hi);
                    }
                    return kept;
                };
                // Among two triggers or more, the box holding those taken whole: a path out of its reach is out of
                // each one's (see UniteBoxes), and their sweeps find nothing.
                bool triggersOutOfReach = false;
                if (keepSweptFrames && skipSweepsOutOfUnion && im.self.trimSweeps && o.triggers.size() > 1) {
                    Impl::SweepNearKept& all = im.sweepNearKept[mi];
                    if (!all.united) {
                        all.united = true;
                        std::vector<btVector3>& boxes = im.sweepUnionScratch;
                        boxes.clear();
                        all.triggersAt = 0;
                        for (std::size_t ti = 0; ti < o.triggers.size(); ++ti) {
                            const ColliderRec* t = o.triggers[ti];
                            if (!t->object || !t->shape) continue;
                            const Impl::SweepTrigger& kept = keptTrigger(ti);
                            if (!kept.boxed) continue;
                            boxes.push_back(kept.lo);
                            boxes.push_back(kept.hi);
                            all.triggersAt = std::max(all.triggersAt,
                                                      LargestCoordinate(kept.post.getOrigin(), kept.post.getOrigin()));
                        }
                        UniteBoxes(boxes.data(), boxes.size() / 2, all.triggersLo, all.triggersHi);
                    }
                    const double unionSize =
                        std::max({LargestCoordinate(relFrom.getOrigin(), partTo.getOrigin()), all.triggersAt,
                                  LargestCoordinate(all.triggersLo, all.triggersHi)});
                    triggersOutOfReach = !SweepMayReach(disc, unionSize, relFrom.getOrigin(), partTo.getOrigin(),
                                                        all.triggersLo, all.triggersHi);
                }
                for (std::size_t ti = 0; ti < o.triggers.size(); ++ti) {
                    ColliderRec* t = o.triggers[ti];
                    if (!t->object || !t->shape) continue;
                    btTransform placed;
                    const btTransform* tPost = &placed;
                    const btVector3* box = nullptr;
                    if (keepSweptFrames) {
                        const Impl::SweepTrigger& kept = keptTrigger(ti);
                        if (kept.boxed && triggersOutOfReach) continue;
                        tPost = &kept.post;
                        if (kept.boxed) box = &kept.lo;
                    } else {
                        placed = placeTrigger(t);
                    }
                    std::optional<TouchedTriggerPairs> touched;
                    if (skipTouchedTriggerCasts) touched.emplace(im, *r, partObject, *t->object);
                    SweepObject(convex, disc, turn, relFrom, partTo, t->object.get(), t->shape.get(), *tPost, cb,
                                im.self.trimSweeps, touched ? &*touched : nullptr, box);
                }
            }
            for (const Impl::SweepHit& h : *cb.hits) {
                const bool trig = r->trigger || h.other->trigger;
                if (!trig && !continuous) continue;
                swept.push_back({r, h.other, h.point, h.normal});
                if (trig || h.relative) continue;
                // Only a real crossing: moving into the surface by more than half its own size.
                const float into = -Vector3::Dot(FromBt(dir), h.normal);
                const float at = h.fraction * (length + extra);
                if (into > 0.1f && at < length - 0.5f * size && at < stopAt) {
                    stopAt = at;
                    stopNormal = h.normal;
                }
            }
        }
        if (stopAt < length) {
            if (own != nullptr) bound(*own);  // for the sweeps after it, as the step left it
            btTransform clamped = after;
            clamped.setOrigin(b.preStep.getOrigin() + dir * btScalar(std::max(0.0f, stopAt - 0.01f)));
            b.body->setWorldTransform(clamped);
            b.body->setInterpolationWorldTransform(clamped);
            Vector3 v = FromBt(b.body->getLinearVelocity());
            const float vn = Vector3::Dot(v, stopNormal);
            if (vn < 0.0f) v -= stopNormal * vn;
            b.body->setLinearVelocity(ToBt(v));
            im.world.updateSingleAabb(b.body.get());
        }
    }

    // Poses and velocities back to the components; welded bodies with their carriers. The records hold what is
    // written here: the sync need not visit it again (but for the bodies below a body that the step does not place).
    struct Unlisted {
        World::TransformEdits& edits;
        explicit Unlisted(World::TransformEdits& e) : edits(e) { edits.unlisted = true; }
        ~Unlisted() { edits.unlisted = false; }
    };
    std::optional<Unlisted> unlisted(std::in_place, world_.transformEdits());
    for (std::size_t k = 0; k < stepBodies; ++k) {
        BodyRec& b = bodyAt(k);
        if (!b.inWorld || b.weldedTo != nullptr) continue;
        Rigidbody* rb = b.rb;
        if (!FiniteState(*b.body)) {
            // A body the solver could not hold is stopped where it was, not spread to the others.
            Debug::LogError("Rigidbody '" + rb->gameObject()->name +
                            "': the simulation reached a non-finite state; the body was stopped");
            b.body->setWorldTransform(b.preStep);
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        const btTransform& com = b.body->getWorldTransform();
        b.body->setInterpolationWorldTransform(com);
        if (b.kinematic) {
            rb->StoreState(FromBt(b.body->getLinearVelocity()), FromBt(b.body->getAngularVelocity()));
            continue;
        }
        const Quaternion q = FromBt(com.getRotation()).normalized();
        const Vector3 p = FromBt(com.getOrigin()) - q * b.com;
        Transform* t = b.transform;
        t->SetPositionAndRotation(p, q);
        b.poseVersion = t->ReadWorldPose(b.lastPosition, b.lastRotation);
        if (b.welds.empty()) {
            rb->StoreState(FromBt(b.body->getLinearVelocity()), FromBt(b.body->getAngularVelocity()));
        } else {
            const btVector3 v = b.body->getLinearVelocity();
            const btVector3 w = b.body->getAngularVelocity();
            const btTransform bodyFrame(ToBt(q), ToBt(p));
            rb->StoreState(FromBt(v + w.cross(com.getBasis() * (ToBt(rb->centerOfMass()) - ToBt(b.com)))), FromBt(w));
            b.heldFrame = bodyFrame;
            const Impl::CarrierStep step = im.StepOf(bodyFrame, t, b.poseVersion, v, w, b.com);
            for (BodyRec* a : b.welds)
                im.FollowCarrier(*a, step);
        }
        Impl::PoseTriggers(b, com, reuseBodyFrames);
        for (ColliderRec* r : b.triggers)
            if (r->object) im.KeepBounds(r->object.get());
    }
    unlisted.reset();
    if (!im.topologyDirty)
        for (BodyRec* c : im.carried)
            c->rb->transform()->NoteEdit();
    // Bounds where the bodies ended, for the queries until the next step (welded ones have theirs, sleeping ones
    // did not move). Then the bodies at rest are timed.
    for (std::size_t k = 0; k < stepBodies; ++k) {
        BodyRec& b = bodyAt(k);
        if (b.inWorld && b.weldedTo == nullptr && !Impl::Asleep(b)) im.KeepBounds(b.body.get());
    }
    for (std::size_t k = 0; k < stepBodies; ++k) {
        BodyRec& b = bodyAt(k);
        im.UpdateRest(b, dt);
    }
    // A carrier coming to rest or asleep: its welded bodies note their poses as their transforms have them, so that
    // a write that leaves one where it was is seen as none and does not keep the carrier awake.
    for (std::size_t k = 0; k < stepBodies; ++k) {
        const BodyRec& b = bodyAt(k);
        if (b.welds.empty() || !(b.restTime > 0.0f || Impl::Asleep(b))) continue;
        for (BodyRec* a : b.welds)
            a->poseVersion = a->rb->transform()->ReadWorldPose(a->lastPosition, a->lastRotation);
    }

    // Touching pairs: the solver's manifolds, plus what fast bodies swept through during the step. Contacts are
    // gathered flat and grouped by pair (in the order they were found, up to kMaxContacts a pair).
    std::vector<Impl::RawContact>& raw = im.rawContacts;
    raw.clear();
    auto addContact = [&](ColliderRec* x, ColliderRec* y, const Vector3& point, const Vector3& normalOutOfY,
                          float separation, float impulse) {
        if (x == nullptr || y == nullptr || x == y) return;
        const bool xFirst = x->seq < y->seq;
        ColliderRec* a = xFirst ? x : y;
        ColliderRec* b = xFirst ? y : x;
        raw.push_back({{a->seq, b->seq},
                       a->trigger || b->trigger,
                       {point, xFirst ? normalOutOfY : -normalOutOfY, separation, impulse}});
    };
    for (const SweptContact& sc : swept)
        addContact(sc.self, sc.other, sc.point, sc.normal, 0.0f, 0.0f);
    // Nothing below adds or frees a manifold: the dispatcher's array is read as it stands.
    btDispatcher* disp = im.world.getDispatcher();
    const int manifoldCount = disp->getNumManifolds();
    btPersistentManifold* const* manifolds = manifoldCount != 0 ? disp->getInternalManifoldPointer() : nullptr;
    for (int i = 0; i < manifoldCount; ++i) {
        btPersistentManifold* m = manifolds[i];
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderRec* a = im.ColliderOf(o0, pt.m_index0);
            ColliderRec* b = im.ColliderOf(o1, pt.m_index1);
            if (a == nullptr || b == nullptr || !im.CollidersMayTouch(a, b)) continue;
            const Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            addContact(a, b, point, FromBt(pt.m_normalWorldOnB), static_cast<float>(pt.getDistance()),
                       static_cast<float>(pt.getAppliedImpulse()));
        }
    }
    // Grouped by pair in the order found. A manifold's contacts come together, so the runs of one pair are
    // sorted (by pair, then where they start) instead of the contacts.
    std::vector<Impl::ContactRun>& runs = im.contactRuns;
    runs.clear();
    for (std::uint32_t i = 0; i < raw.size(); ++i) {
        const std::uint64_t key = (std::uint64_t(raw[i].key.first) << 32) | raw[i].key.second;
        if (runs.empty() || runs.back().key != key || runs.back().start + runs.back().count != i)
            runs.push_back({key, i, 0});
        ++runs.back().count;
    }
    std::sort(runs.begin(), runs.end(), [](const Impl::ContactRun& x, const Impl::ContactRun& y) {
        return x.key != y.key ? x.key < y.key : x.start < y.start;
    });
    std::vector<Impl::PairState>& now = im.nextTouching;
    now.clear();
    for (const Impl::ContactRun& run : runs)
        for (std::uint32_t i = run.start; i < run.start + run.count; ++i) {
            const Impl::RawContact& c = raw[i];
            if (now.empty() || now.back().a != c.key.first || now.back().b != c.key.second) {
                Impl::PairState& s = now.emplace_back();
                s.a = c.key.first;
                s.b = c.key.second;
                s.trigger = c.trigger;
            }
            Impl::PairState& s = now.back();
            if (s.count < Impl::kMaxContacts) s.contacts[s.count++] = c.contact;
        }

    // Enter / Stay / Exit, in pair order.
    std::vector<Impl::PairEvent>& events = im.events;
    events.clear();
    {
        auto pi = im.touching.begin();
        auto ni = now.begin();
        auto before = [](const Impl::PairState& x, const Impl::PairState& y) {
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        };
        while (pi != im.touching.end() || ni != now.end()) {
            if (ni == now.end() || (pi != im.touching.end() && before(*pi, *ni))) {
                events.push_back({2, &*pi});
                ++pi;
            } else if (pi == im.touching.end() || before(*ni, *pi)) {
                events.push_back({0, &*ni});
                ++ni;
            } else {
                events.push_back({1, &*ni});
                ++pi;
                ++ni;
            }
        }
    }
    std::swap(im.touching, now);

    std::vector<Ref<Component>>& receivers = im.receivers;
    im.delivering = true;
    for (const Impl::PairEvent& e : events) {
        const Impl::PairState& state = *e.state;
        for (int side = 0; side < 2; ++side) {
            auto ia = im.bySeq.find(side == 0 ? state.a : state.b);
            auto ib = im.bySeq.find(side == 0 ? state.b : state.a);
            if (ia == im.bySeq.end() || ib == im.bySeq.end()) break;
            ColliderRec* me = ia->second;
            ColliderRec* other = ib->second;
            if (!Receivers(*me, state.trigger ? kHookTrigger : kHookCollision, receivers)) continue;
            Ref<Collider> otherRef(other->collider);
            if (state.trigger) {
                for (const Ref<Component>& c : receivers) {
                    Component* comp = c.get();
                    Collider* oc = otherRef.get();
                    if (comp == nullptr || oc == nullptr) continue;
                    if (e.phase == 0)
                        CallSafely(comp, "OnTriggerEnter", [&] { comp->OnTriggerEnter(oc); });
                    else if (e.phase == 1)
                        CallSafely(comp, "OnTriggerStay", [&] { comp->OnTriggerStay(oc); });
                    else
                        CallSafely(comp, "OnTriggerExit", [&] { comp->OnTriggerExit(oc); });
                }
                continue;
            }
            Collision col;
            col.collider = other->collider;
            col.rigidbody = other->body ? other->body->rb : nullptr;
            col.gameObject = other->collider->gameObject();
            col.transform = col.rigidbody ? col.rigidbody->transform() : other->collider->transform();
            const float sign = side == 0 ? 1.0f : -1.0f;
            Vector3 impulse;
            col.contacts.reserve(state.count);
            for (int k = 0; k < state.count; ++k) {
                const Impl::StoredContact& sc = state.contacts[k];
                col.contacts.push_back({sc.point, sc.normal * sign, me->collider, other->collider, sc.separation});
                impulse += sc.normal * (sc.impulse * sign);
            }
            col.impulse = impulse;
            auto pointVelocity = [&](const ColliderRec* r, const Vector3& p) {
                if (r->body == nullptr) return Vector3::zero();
                const BodyRec& b = *r->body;
                const bool entering = e.phase == 0;
                Vector3 v = entering ? b.preVelocity : b.rb->velocity();
                Vector3 w = entering ? b.preAngularVelocity : b.rb->angularVelocity();
                return v + Vector3::Cross(w, p - b.rb->worldCenterOfMass());
            };
            const Vector3 at = col.contacts.empty() ? me->collider->transform()->position() : col.contacts[0].point;
            col.relativeVelocity = pointVelocity(other, at) - pointVelocity(me, at);
            for (const Ref<Component>& c : receivers) {
                Component* comp = c.get();
                if (comp == nullptr || !otherRef) continue;
                if (e.phase == 0)
                    CallSafely(comp, "OnCollisionEnter", [&] { comp->OnCollisionEnter(col); });
                else if (e.phase == 1)
                    CallSafely(comp, "OnCollisionStay", [&] { comp->OnCollisionStay(col); });
                else
                    CallSafely(comp, "OnCollisionExit", [&] { comp->OnCollisionExit(col); });
            }
        }
    }
    im.delivering = false;
    receivers.clear();
    if (!im.removedWhileDelivering.empty()) {
        const auto& gone = im.removedWhileDelivering;
        std::erase_if(im.touching, [&gone](const Impl::PairState& p) {
            return std::find_if(gone.begin(), gone.end(),
                                [&p](std::uint32_t seq) { return p.a == seq || p.b == seq; }) != gone.end();
        });
        im.removedWhileDelivering.clear();
    }

    // Joints: reactions, hinge angles, breaks.
    std::vector<Ref<Joint>> broken;
    for (auto& j : im.joints) {
        if (j->welded) {
            // A torque no limit can be below is read by whoever asks for it, when they ask.
            Joint& joint = *j->joint;
            const bool deferTorque = deferWeldedValues && std::isinf(joint.breakTorque) && joint.breakTorque > 0.0f;
            Impl::HeldReaction(*j->a, joint, gravity_, dt, deferTorque);
            // No force is above an infinite limit: its size is not worked out.
            const bool forceLimit = !(std::isinf(joint.breakForce) && joint.breakForce > 0.0f);
            if ((forceLimit && joint.currentForce().magnitude() > joint.breakForce) ||
                (!deferTorque && joint.currentTorque().magnitude() > joint.breakTorque)) {
                j->broken = true;
                im.Unweld(*j, true);  // a body of its own again, moving as it did on its carrier
                broken.emplace_back(j->joint);
            }
            continue;
        }
        if (!j->constraint) continue;
        const Vector3 f = FromBt(j->feedback.m_appliedForceBodyA);
        const Vector3 t = FromBt(j->feedback.m_appliedTorqueBodyA);
        j->joint->StoreReaction(f, t);
        if (j->joint->kind() == Joint::Kind::Hinge) {
            float angle = Impl::HingeAngle(*j);
            float delta = angle - j->lastAngle;
            if (delta > 180.0f) delta -= 360.0f;
            if (delta < -180.0f) delta += 360.0f;
            static_cast<HingeJoint*>(j->joint)->StoreAngle(angle, delta / dt);
            j->lastAngle = angle;
        }
        if (f.magnitude() > j->joint->breakForce || t.magnitude() > j->joint->breakTorque) {
            j->broken = true;
            im.DropConstraint(*j);
            broken.emplace_back(j->joint);
            j->joint->StoreReaction(f, t);
        }
    }
    for (const Ref<Joint>& jr : broken) {
        Joint* joint = jr.get();
        if (joint == nullptr) continue;
        const float force = joint->currentForce().magnitude();
        std::vector<Ref<Component>> targets;
        for (const auto& c : joint->gameObject()->components())
            targets.emplace_back(c.get());
        for (const Ref<Component>& c : targets) {
            Component* comp = c.get();
            if (comp == nullptr) continue;
            CallSafely(comp, "OnJointBreak", [&] { comp->OnJointBreak(force); });
        }
        if (Joint* still = jr.get()) world_.Destroy(still);
    }
    impl_->syncedFrame = world_.frameCount();
    impl_->syncedFixedStep = world_.fixedStepCount();
}

// ---------------------------------------------------------------- queries

namespace {

bool IsExactShape(const btCollisionShape* shape) {
    const int type = shape->getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
}

// Boxes and spheres are tested here, exactly, when the broadphase offers their object: Bullet's convex ray cast
// misses long thin boxes (a runway slab) on many rays. Every other shape goes through Bullet's narrow phase.
struct RayFilter : btCollisionWorld::RayResultCallback {
    PhysicsWorld::Impl* im;
    int mask;
    QueryTriggerInteraction triggers;
    bool all = false;
    const BodyRec* skipBody = nullptr;
    btVector3 from, to;
    struct Hit {
        ColliderRec* r;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;  // every hit, when all
    Hit nearest{};          // otherwise the nearest, once found
    bool found = false;
    const btCollisionObject* lateTerrain = nullptr;  // a terrain put off to the walk's end
    btScalar nearestBeforeTerrain = 1;               // the nearest hit's fraction when it was met

    void Offer(ColliderRec* r, btScalar fraction, const btVector3& normal, const btCollisionObject* object) {
        if (all) {
            hits.push_back({r, static_cast<float>(fraction), normal});
            return;
        }
        if (fraction >= m_closestHitFraction) return;
        m_closestHitFraction = fraction;
        m_collisionObject = object;
        nearest = {r, static_cast<float>(fraction), normal};
        found = true;
    }
    void TestExact(ColliderRec* r, const btTransform& shapeWorld, const btCollisionObject* object) {
        bool hit = false;
        btScalar f = 0;
        btVector3 n;
        if (ExactRay(r->shape.get(), shapeWorld, from, to, hit, f, n) && hit) Offer(r, f, n, object);
    }

    // Const in Bullet's interface, but this is where the exact shapes are hit; the filter itself is never const.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return const_cast<RayFilter*>(this)->Visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    bool Visit(const btCollisionObject* o) {
        const int kind = o->getUserIndex();
        if (kind == detail::kBodyObject) {
            auto* b = static_cast<const BodyRec*>(o->getUserPointer());
            if (b == skipBody) return false;
            bool rest = false;
            for (ColliderRec* r : b->solids) {
                if (r->childIndex < 0 || !r->shape || !im->PassesQuery(r, mask, triggers)) continue;
                if (IsExactShape(r->shape.get()))
                    TestExact(r, o->getWorldTransform() * b->compound->getChildTransform(r->childIndex), o);
                else
                    rest = true;
            }
            return rest;
        }
        if (kind != detail::kColliderObject) return false;
        auto* r = static_cast<ColliderRec*>(o->getUserPointer());
        if ((skipBody != nullptr && r->body == skipBody) || !im->PassesQuery(r, mask, triggers)) return false;
        if (!r->shape) return true;
        if (!IsExactShape(r->shape.get())) {
            const int type = r->shape->getShapeType();
            if (type == TRIANGLE_MESH_SHAPE_PROXYTYPE) return !TestMesh(o);
            if (type != TERRAIN_SHAPE_PROXYTYPE) return true;
            if (from.x() == to.x() && from.z() == to.z() && TestTerrain(r, o)) return false;
            return !PutOffTerrain(o);
        }
        TestExact(r, o->getWorldTransform(), o);
        return false;
    }
    // A terrain under a ray straight up or down (in the world, and along the terrain's up axis) is tested here, as
    // Bullet tests it (see directTerrainRays); true when it was. Every hit is kept when all are: Bullet's test reports
    // each of the cell's triangles.
    [[gnu::noinline]] bool TestTerrain(ColliderRec* r, const btCollisionObject* o) {
        if (all || !im->self.directTerrainRays) return false;
        bool hit = false;
        btScalar f = 0;
        btVector3 n;
        if (!detail::TerrainRay(*o, from, to, m_closestHitFraction, m_flags, hit, f, n)) return false;
        ++im->terrainRaysDirect;
        if (hit) Offer(r, f, n, o);
        return true;
    }
    // A slanted ray's terrain is tested once the walk is done (see lateTerrainRays); true when it will be. One
    // terrain a ray: another is Bullet's at once.
    [[gnu::noinline]] bool PutOffTerrain(const btCollisionObject* o) {
        if (all || !PhysicsWorld::lateTerrainRays || lateTerrain != nullptr ||
            typeid(*o->getCollisionShape()) != typeid(detail::HeightfieldShape))
            return false;
        lateTerrain = o;
        nearestBeforeTerrain = m_closestHitFraction;
        return true;
    }
    // After the walk, the terrain put off: a hit of it wins as it would have in its turn, nearer than every hit
    // found before it and no farther than those found after it (each object's nearest hit, as Bullet tests it, is
    // the same whatever the nearest fraction handed to it, as long as it lies nearer). Not tested at all when the
    // ray runs above every cell near it up to the nearest hit found.
    void TestLateTerrain() {
        const btCollisionObject* o = lateTerrain;
        if (o == nullptr) return;
        lateTerrain = nullptr;
        const btScalar nearest = m_closestHitFraction;
        if (nearest < btScalar(1) && AboveTerrain(*o, nearest)) {
            ++im->terrainRaysPassed;
            return;
        }
        const btScalar cutoff =
            nearest < nearestBeforeTerrain ? std::nextafter(nearest, btScalar(2)) : nearestBeforeTerrain;
        m_closestHitFraction = cutoff;
        btTransform a, b;
        a.setIdentity();
        a.setOrigin(from);
        b.setIdentity();
        b.setOrigin(to);
        btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                        o->getWorldTransform(), *this);
        if (m_closestHitFraction == cutoff) m_closestHitFraction = nearest;
    }
    // Whether the ray's first `reach` (a fraction of it) runs above every corner of the terrain's cells near it, with
    // room for the rounding of Bullet's triangle test: then no triangle of it is hit there.
    bool AboveTerrain(const btCollisionObject& o, btScalar reach) const {
        const auto* field = static_cast<const detail::HeightfieldShape*>(o.getCollisionShape());
        const btTransform toLocal = o.getWorldTransform().inverse();
        const btVector3 a = toLocal * from, b = toLocal * to;
        const btScalar len = (b - a).length();
        const btScalar size = std::max({std::fabs(a.x()), std::fabs(a.y()), std::fabs(a.z()), std::fabs(b.x()),
                                        std::fabs(b.y()), std::fabs(b.z())});
        const btScalar slack = btScalar(1e-3) + btScalar(4e-6) * size;
        if (!std::isfinite(size) || !(len > 0)) return false;
        const btVector3 end = a + (b - a) * std::min(btScalar(1), reach * btScalar(1.0001) + slack / len);
        btVector3 lo = a, hi = a;
        lo.setMin(end);
        hi.setMax(end);
        const btVector3 grow(slack, slack, slack);
        btScalar rise = 0;
        const btScalar top = field->CellsTop(lo - grow, hi + grow, rise);
        return lo.y() - slack > top + slack + btScalar(0.05) * rise;
    }
    // A mesh is tested here, as Bullet tests it (see keepMeshRayWindows), its triangles from the windows the shape
    // keeps; true when it was.
    [[gnu::noinline]] bool TestMesh(const btCollisionObject* o) {
        if (!PhysicsWorld::keepMeshRayWindows) return false;
        auto* mesh = const_cast<btCollisionShape*>(o->getCollisionShape());
        if (typeid(*mesh) != typeid(detail::MeshShape)) return false;
        const btTransform& world = o->getWorldTransform();
        const btTransform toLocal = world.inverse();
        MeshTriangles cb(toLocal * from, toLocal * to, *this, o, world.getBasis());
        cb.m_hitFraction = m_closestHitFraction;
        if (!static_cast<detail::MeshShape*>(mesh)->RayTriangles(cb, cb.m_from, cb.m_to)) return false;
        ++im->meshRaysKept;
        return true;
    }
    // What Bullet's ray test of a mesh hands this filter of the hits its triangles report: the normal turned into
    // the world, the triangle as the shape's part.
    struct MeshTriangles : btTriangleRaycastCallback {
        RayFilter& filter;
        const btCollisionObject* object;
        btMatrix3x3 basis;
        MeshTriangles(const btVector3& a, const btVector3& b, RayFilter& f, const btCollisionObject* o,
                      const btMatrix3x3& toWorld)
            : btTriangleRaycastCallback(a, b, f.m_flags), filter(f), object(o), basis(toWorld) {}
        btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId,
                           int triangleIndex) override {
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = partId;
            info.m_triangleIndex = triangleIndex;
            btCollisionWorld::LocalRayResult result(object, &info, basis * hitNormalLocal, hitFraction);
            return filter.addSingleResult(result, true);
        }
    };
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& rr, bool normalInWorld) override {
        int child = -1;
        if (rr.m_collisionObject->getUserIndex() == detail::kBodyObject && rr.m_localShapeInfo)
            child = rr.m_localShapeInfo->m_triangleIndex;
        ColliderRec* r = im->ColliderOf(rr.m_collisionObject, child);
        if (!im->PassesQuery(r, mask, triggers)) return m_closestHitFraction;
        if (r->shape && IsExactShape(r->shape.get())) return m_closestHitFraction;  // tested in Visit
        const btVector3 n = normalInWorld ? rr.m_hitNormalLocal
                                          : rr.m_collisionObject->getWorldTransform().getBasis() * rr.m_hitNormalLocal;
        Offer(r, rr.m_hitFraction, n, rr.m_collisionObject);
        return m_closestHitFraction;
    }
};

// For the length of one walk: the broadphase visits only the static solids when the query can meet nothing else.
struct StaticWalk {
    detail::StaticTreeBroadphase& broadphase;
    StaticWalk(PhysicsWorld::Impl& im, int layerMask, QueryTriggerInteraction triggers) : broadphase(im.broadphase) {
        broadphase.staticOnly = im.StaticOnly(layerMask, triggers);
        if (broadphase.staticOnly) ++im.staticTreeWalks;
    }
    ~StaticWalk() { broadphase.staticOnly = false; }
    StaticWalk(const StaticWalk&) = delete;
    StaticWalk& operator=(const StaticWalk&) = delete;
};

RaycastHit MakeHit(ColliderRec* r, const Vector3& point, const btVector3& normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = FromBt(normal.fuzzyZero() ? btVector3(0, 1, 0) : normal.normalized());
    h.distance = distance;
    h.collider = r->collider;
    h.rigidbody = r->body ? r->body->rb : nullptr;
    h.transform = h.rigidbody ? h.rigidbody->transform() : r->collider->transform();
    return h;
}

// Out of line (this file is at the inliner's limit): a query's placing of the welded bodies before its sync, and
// the test of whether the static solids alone answer it.
[[gnu::noinline]] void PoseWeldedFor(PhysicsWorld::Impl& im, int layerMask) {
    im.PoseWelded(layerMask);
}
[[gnu::noinline]] bool StaticOnlyFor(PhysicsWorld::Impl& im, int layerMask, QueryTriggerInteraction triggers) {
    return im.StaticOnly(layerMask, triggers);
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !IsFinite(origin) || !(maxDistance > 0.0f)) return false;
    impl_->PoseWelded(layerMask);
    SyncIfStale(layerMask, triggers);
    const float len = std::min(maxDistance, kMaxRayLength);
    RayFilter cb;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * len);
    cb.im = impl_.get();
    cb.mask = layerMask;
    cb.triggers = triggers;
    {
        StaticWalk walk(*impl_, layerMask, triggers);
        impl_->world.rayTest(cb.from, cb.to, cb);
        cb.TestLateTerrain();
    }
    if (!cb.found) return false;
    const auto& h = cb.nearest;
    hit = MakeHit(h.r, origin + dir * (len * h.fraction), h.normal, len * h.fraction);
    return true;
}

// A ray the bounds do not answer is cast as Raycast casts it, which readies the world again: nothing has moved
// since, so that places nothing.
DownRay PhysicsWorld::RaycastDown(const Vector3& origin, RaycastHit& hit, float maxDistance, float reach, int layerMask,
                                  QueryTriggerInteraction triggers) {
    const Vector3 dir = Vector3::down();
    if (!boundDownRays || !IsFinite(origin) || !(maxDistance > 0.0f))
        return Raycast(origin, dir, hit, maxDistance, layerMask, triggers) ? DownRay::Hit : DownRay::Miss;
    PoseWeldedFor(*impl_, layerMask);
    SyncIfStale(layerMask, triggers);
    const float len = std::min(maxDistance, kMaxRayLength);
    if (StaticOnlyFor(*impl_, layerMask, triggers)) {
        const DownRay bounded =
            detail::BoundDownRay(impl_->broadphase.staticTree(), origin.x, origin.y, origin.z, len, reach);
        if (bounded != DownRay::Hit) {
            ++impl_->downRaysBounded;
            return bounded;
        }
    }
    return Raycast(origin, dir, hit, maxDistance, layerMask, triggers) ? DownRay::Hit : DownRay::Miss;
}

bool PhysicsWorld::RaycastIgnoring(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                                   int layerMask, const Rigidbody* ignoreBody) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !IsFinite(origin) || !(maxDistance > 0.0f)) return false;
    impl_->PoseWelded(layerMask);
    SyncIfStale(layerMask, QueryTriggerInteraction::Ignore);
    const float len = std::min(maxDistance, kMaxRayLength);
    RayFilter cb;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * len);
    cb.im = impl_.get();
    cb.mask = layerMask;
    cb.triggers = QueryTriggerInteraction::Ignore;
    cb.skipBody = ignoreBody ? ignoreBody->rec() : nullptr;
    {
        StaticWalk walk(*impl_, layerMask, QueryTriggerInteraction::Ignore);
        impl_->world.rayTest(cb.from, cb.to, cb);
        cb.TestLateTerrain();
    }
    if (!cb.found) return false;
    const auto& h = cb.nearest;
    hit = MakeHit(h.r, origin + dir * (len * h.fraction), h.normal, len * h.fraction);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !IsFinite(origin) || !(maxDistance > 0.0f)) return out;
    impl_->PoseWelded(layerMask);
    SyncIfStale(layerMask, triggers);
    const float len = std::min(maxDistance, kMaxRayLength);
    RayFilter cb;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * len);
    cb.im = impl_.get();
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.all = true;
    {
        StaticWalk walk(*impl_, layerMask, triggers);
        impl_->world.rayTest(cb.from, cb.to, cb);
    }
    // One hit per collider, its nearest; nearest first, ties by registration.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.r->seq < b.r->seq;
    });
    std::set<std::uint32_t> seen;
    for (const auto& h : cb.hits) {
        if (!seen.insert(h.r->seq).second) continue;
        out.push_back(MakeHit(h.r, origin + dir * (len * h.fraction), h.normal, len * h.fraction));
    }
    return out;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !IsFinite(origin) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    impl_->PoseWelded(layerMask);
    SyncIfStale(layerMask, triggers);
    const float len = std::min(maxDistance, kMaxRayLength);
    struct Cb : btCollisionWorld::ConvexResultCallback {
        PhysicsWorld::Impl* im;
        int mask;
        QueryTriggerInteraction triggers;
        ColliderRec* best = nullptr;
        btVector3 point, normal;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == detail::kBodyObject) return true;
            if (o->getUserIndex() != detail::kColliderObject) return false;
            return im->PassesQuery(static_cast<ColliderRec*>(o->getUserPointer()), mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
            int child = r.m_hitCollisionObject->getUserIndex() == detail::kBodyObject && r.m_localShapeInfo
                            ? r.m_localShapeInfo->m_triangleIndex
                            : -1;
            ColliderRec* c = im->ColliderOf(r.m_hitCollisionObject, child);
            if (!im->PassesQuery(c, mask, triggers)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            best = c;
            point = r.m_hitPointLocal;
            normal = normalInWorld ? r.m_hitNormalLocal
                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } cb;
    cb.im = impl_.get();
    cb.mask = layerMask;
    cb.triggers = triggers;
    btSphereShape sphere(radius);
    {
        StaticWalk walk(*impl_, layerMask, triggers);
        impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)),
                                     btTransform(btQuaternion::getIdentity(), ToBt(origin + dir * len)), cb, 0.0f);
    }
    if (cb.best == nullptr) return false;
    hit = MakeHit(cb.best, FromBt(cb.point), cb.normal, len * static_cast<float>(cb.m_closestHitFraction));
    return true;
}

namespace {

// Distance from p to a shape in its own frame, or a negative number when the shape is not a primitive.
float PrimitiveDistance(const btCollisionShape* s, const btVector3& p) {
    switch (s->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return static_cast<float>(p.length() - static_cast<const btSphereShape*>(s)->getRadius());
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            btVector3 q(std::max(std::fabs(p.x()) - h.x(), btScalar(0)),
                        std::max(std::fabs(p.y()) - h.y(), btScalar(0)),
                        std::max(std::fabs(p.z()) - h.z(), btScalar(0)));
            return static_cast<float>(q.length());
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCapsuleShape*>(s);
            int up = c->getUpAxis();
            btScalar half = c->getHalfHeight();
            btVector3 q = p;
            q[up] = std::clamp(p[up], -half, half);
            return static_cast<float>((p - q).length() - c->getRadius());
        }
        default:
            return -1.0f;
    }
}

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, int layerMask,
                                 QueryTriggerInteraction triggers) {
    results.clear();
    if (!IsFinite(center) || !(radius >= 0.0f)) return;
    impl_->PoseWelded(layerMask);
    SyncIfStale(layerMask, triggers);
    Impl& im = *impl_;
    struct Gather : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*>* objects = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            objects->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } gather;
    gather.objects = &im.queryObjects;
    im.queryObjects.clear();
    const btVector3 c = ToBt(center);
    const btVector3 r(radius, radius, radius);
    {
        StaticWalk walk(im, layerMask, triggers);
        im.broadphase.aabbTest(c - r, c + r, gather);
    }

    // The narrow phase is needed only for shapes that are not primitives; most queries never build its probe.
    btSphereShape sphere(std::max(radius, 1e-4f));
    std::optional<btCollisionObject> probe;
    struct Touch : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        std::vector<int> children;
        bool any = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            if (cp.getDistance() > 0) return 0;
            any = true;
            children.push_back(w0->getCollisionObject() == probe ? (w1->m_index >= 0 ? w1->m_index : i1)
                                                                 : (w0->m_index >= 0 ? w0->m_index : i0));
            return 0;
        }
    };

    // The centre's offset to the farthest corner of a box.
    auto corner = [&c](const btVector3& mn, const btVector3& mx) {
        return btVector3(std::max(std::fabs(mn.x() - c.x()), std::fabs(mx.x() - c.x())),
                         std::max(std::fabs(mn.y() - c.y()), std::fabs(mx.y() - c.y())),
                         std::max(std::fabs(mn.z() - c.z()), std::fabs(mx.z() - c.z())));
    };
    auto farthest = [&corner](const btVector3& mn, const btVector3& mx) { return corner(mn, mx).length(); };
    // The broadphase keeps every object's box up to date for the queries (a little larger than its shape's): a box
    // that lies well inside the sphere holds all of the object. The margin covers the rounding between that box and
    // a part's own; the box's size enters it by the sum of its sides, which is never below its diagonal.
    const float reach = radius + c.length();
    auto wellInside = [&](const btCollisionObject* o) {
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (proxy == nullptr || o->getActivationState() == DISABLE_SIMULATION) return false;
        const btVector3& mn = proxy->m_aabbMin;
        const btVector3& mx = proxy->m_aabbMax;
        const btVector3 sides = mx - mn;
        const float within = radius - 1e-4f * (reach + sides.x() + sides.y() + sides.z());
        return within > 0.0f && corner(mn, mx).length2() <= within * within;
    };
    std::vector<std::pair<std::uint32_t, ColliderRec*>>& found = im.queryFound;
    found.clear();
    auto take = [&found](ColliderRec* rec) { found.emplace_back(rec->seq, rec); };
    auto test = [&](ColliderRec* rec, const btTransform& shapeWorld, btCollisionObject* object, int child) {
        // The whole shape inside the sphere, or a primitive within reach: no narrow phase needed.
        btVector3 mn, mx;
        rec->shape->getAabb(shapeWorld, mn, mx);
        if (farthest(mn, mx) <= radius) {
            take(rec);
            return;
        }
        float d = PrimitiveDistance(rec->shape.get(), shapeWorld.invXform(c));
        if (d >= 0.0f || rec->shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE ||
            rec->shape->getShapeType() == BOX_SHAPE_PROXYTYPE ||
            rec->shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            if (d <= radius) take(rec);
            return;
        }
        if (!probe) {
            probe.emplace();
            probe->setCollisionShape(&sphere);
            probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
            probe->setUserIndex(detail::kQueryObject);
        }
        Touch t;
        t.probe = &*probe;
        im.world.contactPairTest(&*probe, object, t);
        if (!t.any) return;
        if (child < 0 || std::find(t.children.begin(), t.children.end(), child) != t.children.end()) take(rec);
    };
    for (btCollisionObject* o : im.queryObjects) {
        if (o->getUserIndex() == detail::kColliderObject) {
            auto* rec = static_cast<ColliderRec*>(o->getUserPointer());
            if (!im.PassesQuery(rec, layerMask, triggers) || !rec->shape) continue;
            if (wellInside(o))
                take(rec);
            else
                test(rec, o->getWorldTransform(), o, -1);
        } else if (o->getUserIndex() == detail::kBodyObject) {
            auto* b = static_cast<BodyRec*>(o->getUserPointer());
            if (!b->compound) continue;
            // A body wholly inside has every part inside: the parts need no box of their own.
            const bool whole = wellInside(o);
            for (ColliderRec* rec : b->solids) {
                if (rec->childIndex < 0 || !im.PassesQuery(rec, layerMask, triggers) || !rec->shape) continue;
                if (whole)
                    take(rec);
                else
                    test(rec, o->getWorldTransform() * b->compound->getChildTransform(rec->childIndex), o,
                         rec->childIndex);
            }
        }
    }
    // Registration order; the sequence numbers are unique, so equal keys are the same collider found twice.
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    found.erase(
        std::unique(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
        found.end());
    results.reserve(found.size());
    for (const auto& [seq, rec] : found)
        results.push_back(rec->collider);
}

std::vector<Collider*> PhysicsWorld::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                    int layerMask, QueryTriggerInteraction triggers,
                                                    bool (*wanted)(const Collider*)) {
    const Vector3 axis = point1 - point0;
    const float length = axis.magnitude();
    if (!IsFinite(point0) || !IsFinite(point1) || !(radius >= 0.0f)) return {};
    // Too short to have an axis: the sphere it stands for.
    if (length < kMinExtent) {
        std::vector<Collider*> out = OverlapSphere(point0, radius, layerMask, triggers);
        if (wanted != nullptr)
            out.erase(std::remove_if(out.begin(), out.end(), [wanted](const Collider* c) { return !wanted(c); }),
                      out.end());
        return out;
    }
    impl_->PoseWelded(layerMask);
    SyncIfStale(layerMask, triggers);
    Impl& im = *impl_;
    struct Gather : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*> objects;
        bool process(const btBroadphaseProxy* proxy) override {
            objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } gather;
    btVector3 mn = ToBt(point0), mx = mn;
    mn.setMin(ToBt(point1));
    mx.setMax(ToBt(point1));
    const btVector3 r(radius, radius, radius);
    {
        StaticWalk walk(im, layerMask, triggers);
        im.broadphase.aabbTest(mn - r, mx + r, gather);
    }

    // Bullet's capsule lies along its local y axis, its half height excluding the caps.
    btCapsuleShape capsule(std::max(radius, 1e-4f), length);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    const Quaternion turn = Quaternion::FromToRotation(Vector3::up(), axis / length);
    probe.setWorldTransform(ToBt((point0 + point1) * 0.5f, turn));
    probe.setUserIndex(detail::kQueryObject);

    struct Touch : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        std::vector<int> children;
        bool any = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            if (cp.getDistance() > 0) return 0;
            any = true;
            children.push_back(w0->getCollisionObject() == probe ? (w1->m_index >= 0 ? w1->m_index : i1)
                                                                 : (w0->m_index >= 0 ? w0->m_index : i0));
            return 0;
        }
    };

    // The colliders the query may give: those wanted, of the layers asked for.
    const auto asked = [&](const ColliderRec* rec) {
        return im.PassesQuery(rec, layerMask, triggers) && (wanted == nullptr || wanted(rec->collider));
    };
    std::vector<ColliderRec*> found;
    for (btCollisionObject* o : gather.objects) {
        if (o->getUserIndex() == detail::kColliderObject) {
            auto* rec = static_cast<ColliderRec*>(o->getUserPointer());
            if (!rec->shape || !asked(rec)) continue;
            Touch t;
            t.probe = &probe;
            im.world.contactPairTest(&probe, o, t);
            if (t.any) found.push_back(rec);
        } else if (o->getUserIndex() == detail::kBodyObject) {
            auto* b = static_cast<BodyRec*>(o->getUserPointer());
            if (!b->compound) continue;
            bool any = false;
            for (ColliderRec* rec : b->solids)
                any = any || (rec->childIndex >= 0 && rec->shape && asked(rec));
            if (!any) continue;
            // One narrow test for the whole compound; its contacts name the children touched.
            Touch t;
            t.probe = &probe;
            im.world.contactPairTest(&probe, o, t);
            if (!t.any) continue;
            for (ColliderRec* rec : b->solids) {
                if (rec->childIndex < 0 || !rec->shape || !asked(rec)) continue;
                if (std::find(t.children.begin(), t.children.end(), rec->childIndex) != t.children.end())
                    found.push_back(rec);
            }
        }
    }
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->seq < b->seq; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (ColliderRec* rec : found)
        out.push_back(rec->collider);
    return out;
}

bool Collider::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const {
    const Vector3 dir = direction.normalized();
    if (rec_ == nullptr || dir == Vector3::zero() || !(maxDistance > 0.0f)) return false;
    // A welded body that no query has placed since its carrier moved is placed first, as a world query would.
    if (BodyRec* b = rec_->body; b != nullptr && b->heldStale && b->weldedTo != nullptr)
        PhysicsWorld::Impl::PoseHeld(*b, b->weldedTo->heldFrame);
    PhysicsWorld::Of(world()).SyncTransforms();
    detail::ColliderRec* r = rec_;
    if (r == nullptr || !r->shape) return false;
    const float len = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btTransform shapeWorld;
    const btCollisionObject* object;
    if (r->object) {
        object = r->object.get();
        shapeWorld = object->getWorldTransform();
    } else if (r->body && r->childIndex >= 0) {
        object = r->body->body.get();
        shapeWorld = object->getWorldTransform() * r->body->compound->getChildTransform(r->childIndex);
    } else {
        return false;
    }
    if (IsExactShape(r->shape.get())) {
        bool exact = false;
        btScalar f = 0;
        btVector3 n;
        ExactRay(r->shape.get(), shapeWorld, from, to, exact, f, n);
        if (!exact) return false;
        hit = MakeHit(r, origin + dir * (len * static_cast<float>(f)), n, len * static_cast<float>(f));
        return true;
    }
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(object), r->shape.get(), shapeWorld, cb);
    if (!cb.hasHit()) return false;
    const float f = static_cast<float>(cb.m_closestHitFraction);
    hit = MakeHit(r, origin + dir * (len * f), cb.m_hitNormalWorld, len * f);
    return true;
}

// ---------------------------------------------------------------- sleeping

bool PhysicsWorld::IsSleeping(const Rigidbody& body) const {
    const BodyRec* b = body.rec();
    if (b == nullptr || !Impl::Asleep(*b) || b->weldedTo != nullptr) return false;
    // What wakes it at the next step wakes it now.
    const Transform* t = body.transform();
    return !Impl::WakeCause(*b) && detail::Same(t->position(), b->lastPosition) &&
           detail::Same(t->rotation(), b->lastRotation);
}

void PhysicsWorld::Sleep(Rigidbody& body) {
    BodyRec* b = body.rec();
    if (b == nullptr || !b->body || !b->inWorld || b->dirty || b->kinematic || b->weldedTo != nullptr) return;
    body.accumulated() = {};
    body.StoreState(Vector3::zero(), Vector3::zero());
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->forceActivationState(ISLAND_SLEEPING);
    ++impl_->activationsForced;
    b->restTime = Impl::kSleepDelay;
    b->asleep = true;
}

void PhysicsWorld::WakeUp(Rigidbody& body) {
    if (BodyRec* b = body.rec()) Impl::Wake(*b);
}

// ---------------------------------------------------------------- floating origin

void PhysicsWorld::ShiftOrigin(const Vector3& offset, int keepRootLayers) {
    if (!IsFinite(offset)) return;
    Impl& im = *impl_;
    im.PoseWelded();  // welded bodies waiting to be placed move with the others
    SyncTransforms();
    const auto kept = static_cast<std::uint32_t>(keepRootLayers);
    auto moves = [kept](const Transform* t) {
        return kept == 0 || (kept & (1u << t->root()->gameObject()->layer())) == 0;
    };
    for (GameObject* go : world_.objects()) {
        if (go == nullptr || go->isAsset() || go->transform()->parent() != nullptr) continue;
        Transform* t = go->transform();
        if (moves(t)) t->SetPosition(t->position() + offset);
    }
    const btVector3 d = ToBt(offset);
    auto shift = [&](btCollisionObject* o) {
        btTransform w = o->getWorldTransform();
        w.setOrigin(w.getOrigin() + d);
        o->setWorldTransform(w);
        btTransform iw = o->getInterpolationWorldTransform();
        iw.setOrigin(iw.getOrigin() + d);
        o->setInterpolationWorldTransform(iw);
    };
    for (auto& b : im.bodies) {
        if (!b->inWorld || !moves(b->rb->transform())) continue;
        shift(b->body.get());
        b->lastPosition = b->rb->transform()->position();
        b->lastRotation = b->rb->transform()->rotation();
    }
    for (auto& c : im.colliders) {
        if (!c->object || !moves(c->collider->transform())) continue;
        shift(c->object.get());
        c->kept = false;
        if (c->body == nullptr) {
            c->lastPosition = c->collider->transform()->position();
            c->lastRotation = c->collider->transform()->rotation();
        }
    }
    // Joints to the world keep their world frames in the constraint: move those frames too.
    for (auto& j : im.joints) {
        if (!j->constraint || j->b != nullptr || !moves(j->joint->transform())) continue;
        if (auto* fixed = dynamic_cast<btFixedConstraint*>(j->constraint.get())) {
            btTransform fb = fixed->getFrameOffsetB();
            fb.setOrigin(fb.getOrigin() + d);
            fixed->setFrames(fixed->getFrameOffsetA(), fb);
        } else if (auto* hinge = dynamic_cast<btHingeConstraint*>(j->constraint.get())) {
            btTransform fb = hinge->getBFrame();
            fb.setOrigin(fb.getOrigin() + d);
            hinge->setFrames(hinge->getAFrame(), fb);
        }
        j->joint->connectedAnchor += offset;
    }
    for (auto& j : im.joints) {
        if (j->referenced && j->joint->connectedBody.get() == nullptr && moves(j->joint->transform()))
            j->relBody0.setOrigin(j->relBody0.getOrigin() + d);
    }
    // Contact points are stored relative to the bodies and refresh from the moved poses.
    for (auto& pair : im.touching) {
        auto first = im.bySeq.find(pair.a);
        if (first != im.bySeq.end() && !moves(first->second->collider->transform())) continue;
        for (int k = 0; k < pair.count; ++k)
            pair.contacts[k].point += offset;
    }
    im.world.updateAabbs();
    // Welded and sleeping bodies and static solids are not active: their boxes move here.
    for (auto& b : im.bodies) {
        if (!b->inWorld || (b->weldedTo == nullptr && !Impl::Asleep(*b))) continue;
        im.world.updateSingleAabb(b->body.get());
        for (ColliderRec* r : b->triggers)
            if (r->object) im.world.updateSingleAabb(r->object.get());
    }
    for (auto& c : im.colliders)
        if (c->object && c->body == nullptr && !c->object->isActive()) im.world.updateSingleAabb(c->object.get());
    for (auto& listener : originShifted)
        listener(offset);
}

// ---------------------------------------------------------------- geometry for navigation

void PhysicsWorld::CollectStaticGeometry(std::vector<Vector3>& vertices, std::vector<int>& triangles, int layerMask) {
    SyncTransforms();
    for (auto& up : impl_->colliders) {
        ColliderRec& r = *up;
        if (r.body != nullptr || r.trigger || !r.object || !r.shape) continue;
        if ((static_cast<unsigned>(layerMask) & (1u << LayerOf(&r))) == 0) continue;
        const btTransform w = r.object->getWorldTransform();
        struct Emit : btTriangleCallback {
            std::vector<Vector3>* v;
            std::vector<int>* t;
            btTransform w;
            void processTriangle(btVector3* tri, int, int) override {
                const int base = static_cast<int>(v->size());
                v->push_back(FromBt(w * tri[0]));
                v->push_back(FromBt(w * tri[1]));
                v->push_back(FromBt(w * tri[2]));
                t->insert(t->end(), {base, base + 1, base + 2});
            }
        } emit;
        emit.v = &vertices;
        emit.t = &triangles;
        emit.w = w;
        if (auto* concave = dynamic_cast<btConcaveShape*>(r.shape.get())) {
            concave->processAllTriangles(&emit, btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT),
                                         btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT));
            continue;
        }
        // Convex shapes stand in as their bounding boxes.
        btVector3 mn, mx;
        r.shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 corner[8];
        for (int i = 0; i < 8; ++i)
            corner[i] = btVector3(i & 1 ? mx.x() : mn.x(), i & 2 ? mx.y() : mn.y(), i & 4 ? mx.z() : mn.z());
        static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                         {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
        for (const auto& f : faces) {
            btVector3 tri[3] = {corner[f[0]], corner[f[1]], corner[f[2]]};
            emit.processTriangle(tri, 0, 0);
        }
    }
}

}  // namespace sortie::engine
