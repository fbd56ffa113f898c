#include "engine/physics/detail/GroundApart.h"

#include <algorithm>
#include <typeinfo>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

#include "engine/physics/detail/ApartPrimitives.h"

namespace sortie::engine::detail {

namespace {

// The compound algorithm's own record of its children: an algorithm per child it is testing, and the shape's
// revision it was built for.
struct CompoundPeek : btCompoundCollisionAlgorithm {
    static btAlignedObjectArray<btCollisionAlgorithm*> btCompoundCollisionAlgorithm::*Children() {
        return &CompoundPeek::m_childCollisionAlgorithms;
    }
    static int btCompoundCollisionAlgorithm::*Revision() { return &CompoundPeek::m_compoundShapeRevision; }
};

// The least, over the triangles handed over, of how far a triangle's box lies outside a box along the axis it lies
// farthest outside on (not above zero for a box met).
struct TriangleGap : btTriangleCallback {
    btVector3 lo, hi;
    btScalar nearest = BT_LARGE_FLOAT;

    void processTriangle(btVector3* t, int, int) override {
        btVector3 tlo = t[0], thi = t[0];
        tlo.setMin(t[1]);
        tlo.setMin(t[2]);
        thi.setMax(t[1]);
        thi.setMax(t[2]);
        btScalar gap = -BT_LARGE_FLOAT;
        for (int k = 0; k < 3; ++k)
            gap = std::max(gap, std::max(tlo[k] - hi[k], lo[k] - thi[k]));
        nearest = std::min(nearest, gap);
    }
};

// A convex algorithm against the ground whose single manifold holds no contact.
bool EmptySearch(btCollisionAlgorithm* algorithm) {
    if (typeid(*algorithm) != typeid(btConvexConcaveCollisionAlgorithm)) return false;
    // Kept from call to call: an array made for each would be allocated and freed for each.
    thread_local btManifoldArray manifolds;
    manifolds.resize(0);
    algorithm->getAllContactManifolds(manifolds);
    return manifolds.size() == 1 && manifolds[0]->getNumContacts() == 0;
}

// The room, up to `room`, by which the box Bullet searches the ground with for a convex placed at `placed` meets no
// triangle's box, or a value not above zero.
btScalar SearchRoom(const btConvexShape* convex, const btTransform& placed, const btCollisionObject* ground,
                    btScalar room) {
    const auto* field = static_cast<const btConcaveShape*>(ground->getCollisionShape());
    const btTransform& at = ground->getWorldTransform();
    // btConvexTriangleCallback's box: the convex in the ground's frame, grown by the ground's margin and the
    // result's closest-point distance (none in the contact pass).
    TriangleGap gap;
    convex->getAabb(at.inverse() * placed, gap.lo, gap.hi);
    const btScalar margin = field->getMargin();
    gap.lo -= btVector3(margin, margin, margin);
    gap.hi += btVector3(margin, margin, margin);
    const btScalar slack = ApartSlack(gap.lo, gap.hi) + ApartSlack(at.getOrigin(), placed.getOrigin());
    // A triangle the walk of the grown box leaves out lies farther outside it than it was grown by.
    const btScalar grow = room + slack;
    field->processAllTriangles(&gap, gap.lo - btVector3(grow, grow, grow), gap.hi + btVector3(grow, grow, grow));
    return std::min(room, gap.nearest - slack);
}

}  // namespace

btScalar GroundRoom(const btBroadphasePair& pair, const btCollisionObject* mover, const btCollisionObject* ground,
                    btScalar reach) {
    const btCollisionShape* shape = mover->getCollisionShape();
    btCollisionAlgorithm* algorithm = pair.m_algorithm;
    if (shape->isConvex()) {
        if (!EmptySearch(algorithm)) return 0;
        return SearchRoom(static_cast<const btConvexShape*>(shape), mover->getWorldTransform(), ground, reach);
    }
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE || typeid(*algorithm) != typeid(btCompoundCollisionAlgorithm))
        return 0;
    // The algorithm is up to date with the shape (it would build its children anew).
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    auto* tests = static_cast<btCompoundCollisionAlgorithm*>(algorithm);
    if (tests->*CompoundPeek::Revision() != compound->getUpdateRevision()) return 0;
    const auto& children = tests->*CompoundPeek::Children();
    if (children.size() != compound->getNumChildShapes()) return 0;
    // A child being tested by anything but an empty search settles it before any box is worked out: a pair resting
    // on the ground is not apart.
    for (int i = 0; i < children.size(); ++i)
        if (children[i] != nullptr && !EmptySearch(children[i])) return 0;
    btVector3 groundLo, groundHi;
    ground->getCollisionShape()->getAabb(ground->getWorldTransform(), groundLo, groundHi);
    btScalar room = BT_LARGE_FLOAT;
    for (int i = 0; i < children.size() && room > 0; ++i) {
        const btCollisionShape* child = compound->getChildShape(i);
        if (!child->isConvex()) return 0;
        // The child's frame and box as Bullet's compound algorithm works them out.
        const btTransform placed = mover->getWorldTransform() * compound->getChildTransform(i);
        btVector3 lo, hi;
        child->getAabb(placed, lo, hi);
        const btScalar slack = ApartSlack(lo, hi);
        btScalar outside = -BT_LARGE_FLOAT, inside = BT_LARGE_FLOAT;
        for (int k = 0; k < 3; ++k) {
            outside = std::max(outside, std::max(groundLo[k] - hi[k], lo[k] - groundHi[k]));
            inside = std::min(inside, std::min(groundHi[k] - lo[k], hi[k] - groundLo[k]));
        }
        if (children[i] == nullptr) {
            room = std::min(room, outside - slack);
            continue;
        }
        room = std::min(room, inside - slack);
        if (room > 0)
            room = SearchRoom(static_cast<const btConvexShape*>(child), placed, ground, std::min(room, reach));
    }
    return room;
}

}  // namespace sortie::engine::detail
