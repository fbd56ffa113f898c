/*
 * Solves a ray against a lone box or sphere in closed form, working in the shape's own frame and
 * turning the normal back to world space. A false return means another shape type, with the
 * outputs untouched; true means settled, and fraction and normal are written only when hit is
 * true.
 */
#include "engine/physics/detail/ExactRay.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sortie::engine::detail {

bool ExactRay(const btCollisionShape* shape, const btTransform& world, const btVector3& from, const btVector3& to,
              bool& hit, btScalar& fraction, btVector3& normal) {
    const int type = shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return false;
    const btTransform inv = world.inverse();
    const btVector3 o = inv * from;
    const btVector3 d = inv.getBasis() * (to - from);
    hit = false;
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        const btScalar a = d.length2(), b = o.dot(d), c = o.length2() - r * r;
        const btScalar disc = b * b - a * c;
        if (a <= 0 || c < 0 || disc < 0) return true;  // no motion, starting inside, or a miss
        // The nearer root is the entry: radius 1, o = (-3,0,0), d = (4,0,0) give a 16, b -12, c 8,
        // so t = (12 - 4) / 16 = 0.5.
        const btScalar t = (-b - std::sqrt(disc)) / a;
        if (t < 0 || t > 1) return true;
        hit = true;
        fraction = t;
        normal = world.getBasis() * (o + d * t).normalized();
        return true;
    }
    const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by nearly zero: it misses if outside
        // them, otherwise they set no bound.
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (o[i] < -h[i] || o[i] > h[i]) return true;
            continue;
        }
        btScalar t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
        btScalar s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        // The latest entry among the axes is where the ray meets the box, and its face gives the
        // normal.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return true;
    }
    if (axis < 0) return true;  // starting inside
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    hit = true;
    fraction = enter;
    normal = world.getBasis() * n;
    return true;
}

}  // namespace sortie::engine::detail
