#pragma once

#include <btBulletCollisionCommon.h>

namespace sortie::engine::detail {

// The box shape->getAabb(t, lo, hi) gives. A sphere's and an empty shape's (the frame's origin grown by the radius, or
// by the margin) are worked out here, by the arithmetic those shapes work them out with; any other shape is asked.
inline void ShapeBox(const btCollisionShape* shape, const btTransform& t, btVector3& lo, btVector3& hi) {
    const int type = shape->getShapeType();
    if (type != SPHERE_SHAPE_PROXYTYPE && type != EMPTY_SHAPE_PROXYTYPE) {
        shape->getAabb(t, lo, hi);
        return;
    }
    const btScalar grow = type == SPHERE_SHAPE_PROXYTYPE
                              ? static_cast<const btSphereShape*>(shape)->getRadius()
                              : static_cast<const btEmptyShape*>(shape)->btConcaveShape::getMargin();
    const btVector3 by(grow, grow, grow);
    lo = t.getOrigin() - by;
    hi = t.getOrigin() + by;
}

}  // namespace sortie::engine::detail
