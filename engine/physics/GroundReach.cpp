#include "engine/physics/detail/GroundReach.h"

#include <typeinfo>

#include "engine/physics/detail/ApartPrimitives.h"
#include "engine/physics/detail/HeightfieldShape.h"

namespace sortie::engine::detail {

bool AboveGroundReach(const btCollisionObject* a, const btCollisionObject* b) {
    const btCollisionObject* field = a;
    const btCollisionObject* convex = b;
    if (field->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) std::swap(field, convex);
    const btCollisionShape* terrain = field->getCollisionShape();
    const btCollisionShape* shape = convex->getCollisionShape();
    if (terrain->getShapeType() != TERRAIN_SHAPE_PROXYTYPE || !shape->isConvex()) return false;
    if (typeid(*terrain) != typeid(HeightfieldShape)) return false;
    const auto* heights = static_cast<const HeightfieldShape*>(terrain);
    // The box Bullet's search takes (btConvexTriangleCallback's): the convex in the terrain's frame, grown by the
    // terrain's margin and the result's closest-point distance (none in the contact pass).
    // A terrain is placed unturned: then the convex's frame in the terrain's is its own moved by the terrain's
    // origin (the product with the identity, but for the rounding the slack below covers).
    const btTransform& at = field->getWorldTransform();
    const btTransform& placed = convex->getWorldTransform();
    btVector3 lo, hi;
    if (at.getBasis() == btMatrix3x3::getIdentity()) {
        shape->getAabb(btTransform(placed.getBasis(), placed.getOrigin() - at.getOrigin()), lo, hi);
    } else {
        shape->getAabb(at.inverse() * placed, lo, hi);
    }
    const btScalar margin = heights->getMargin();
    const btVector3 grow(margin, margin, margin);
    lo -= grow;
    hi += grow;
    return heights->BelowQuery(lo, hi, ApartSlack(lo, hi));
}

}  // namespace sortie::engine::detail
