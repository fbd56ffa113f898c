#include "engine/physics/detail/TerrainRay.h"

#include "engine/physics/detail/HeightfieldShape.h"

namespace sortie::engine::detail {

namespace {

// Keeps the nearest hit reported, as the ray's callback does with what Bullet's test reports to it.
struct NearestTriangle : btTriangleRaycastCallback {
    btMatrix3x3 basis;
    bool hit = false;
    btScalar fraction = 0;
    btVector3 normal;

    NearestTriangle(const btVector3& from, const btVector3& to, unsigned flags, const btMatrix3x3& toWorld)
        : btTriangleRaycastCallback(from, to, flags), basis(toWorld) {}
    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int, int) override {
        hit = true;
        fraction = hitFraction;
        normal = basis * hitNormalLocal;
        return hitFraction;
    }
};

}  // namespace

bool TerrainRay(const btCollisionObject& o, const btVector3& from, const btVector3& to, btScalar closest,
                unsigned flags, bool& hit, btScalar& fraction, btVector3& normal) {
    // Most rays onto a terrain run slanted (sights, shells): those are left to Bullet at once.
    if (from.x() != to.x() || from.z() != to.z()) return false;
    const btCollisionShape* shape = o.getCollisionShape();
    if (shape == nullptr || shape->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) return false;
    const auto* field = dynamic_cast<const HeightfieldShape*>(shape);
    if (field == nullptr) return false;
    const btTransform& world = o.getWorldTransform();
    const btTransform toLocal = world.inverse();
    const btVector3 a = toLocal * from;
    const btVector3 b = toLocal * to;
    if (a.x() != b.x() || a.z() != b.z()) return false;
    NearestTriangle cb(a, b, flags, world.getBasis());
    cb.m_hitFraction = closest;
    if (!field->VerticalRayCell(a.x(), a.z(), cb)) return false;
    hit = cb.hit;
    fraction = cb.fraction;
    normal = cb.normal;
    return true;
}

}  // namespace sortie::engine::detail
