#include "engine/physics/detail/ColumnCeiling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/detail/HeightfieldShape.h"

namespace sortie::engine::detail {

namespace {

struct Column {
    btScalar x, z, below, slackX, slackZ;
    bool terrainCells;  // an unturned terrain's top taken from its cells under the line
    btScalar best = -std::numeric_limits<btScalar>::infinity();

    bool Holds(const btDbvtVolume& v) const {
        return v.Mins().x() - slackX <= x && x <= v.Maxs().x() + slackX && v.Mins().z() - slackZ <= z &&
               z <= v.Maxs().z() + slackZ;
    }
    // A node is worth a look only when its box holds the line and reaches above the best top found so far.
    void Visit(const btDbvtNode* n) {
        if (!Holds(n->volume) || !(n->volume.Maxs().y() > best)) return;
        if (n->isinternal()) {
            Visit(n->childs[0]);
            Visit(n->childs[1]);
            return;
        }
        if (!(n->volume.Mins().y() <= below)) return;
        best = std::max(best, terrainCells ? std::min(n->volume.Maxs().y(), TerrainTop(n)) : n->volume.Maxs().y());
    }
    // A terrain's leaf box reaches its highest hill: an unturned terrain tells how high the cells under the line
    // reach instead (-infinity: none is there), taken with its margin. +infinity for any other object.
    btScalar TerrainTop(const btDbvtNode* leaf) const {
        constexpr btScalar kUnknown = std::numeric_limits<btScalar>::infinity();
        const auto* o =
            static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(leaf->data)->m_clientObject);
        const btCollisionShape* shape = o != nullptr ? o->getCollisionShape() : nullptr;
        if (shape == nullptr || shape->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) return kUnknown;
        const auto* field = dynamic_cast<const HeightfieldShape*>(shape);
        const btTransform& world = o->getWorldTransform();
        const btMatrix3x3& b = world.getBasis();
        if (field == nullptr ||
            !(b[0] == btVector3(1, 0, 0) && b[1] == btVector3(0, 1, 0) && b[2] == btVector3(0, 0, 1)))
            return kUnknown;
        const btVector3& at = world.getOrigin();
        const btScalar top = field->ColumnTop(x - at.x(), z - at.z());
        if (!std::isfinite(top)) return top;
        return at.y() + top + field->getMargin();
    }
};

}  // namespace

btScalar ColumnCeiling(const btDbvt& tree, btScalar x, btScalar z, btScalar below, bool terrainCells) {
    Column c{x,
             z,
             below,
             btScalar(1e-3) + std::fabs(x) * btScalar(1e-5),
             btScalar(1e-3) + std::fabs(z) * btScalar(1e-5),
             terrainCells};
    if (tree.m_root != nullptr) c.Visit(tree.m_root);
    return c.best;
}

namespace {

DownRay Judge(btScalar top, btScalar y, btScalar len, btScalar reach) {
    if (!std::isfinite(top)) return top < 0 ? DownRay::Miss : DownRay::Hit;
    // A hit's distance is the ray's length times a fraction, each rounded: a metre and a ten-thousandth of the
    // sizes involved covers that many times over.
    const double drop = static_cast<double>(y) - static_cast<double>(top);
    const double room = 1.0 + 1e-4 * (std::fabs(static_cast<double>(y)) + std::fabs(static_cast<double>(top)) +
                                      static_cast<double>(len));
    if (drop > static_cast<double>(len) + room) return DownRay::Miss;
    if (drop > static_cast<double>(reach) + room) return DownRay::Beyond;
    return DownRay::Hit;
}

}  // namespace

DownRay BoundDownRay(const btDbvt& tree, btScalar x, btScalar y, btScalar z, btScalar len, btScalar reach) {
    // The boxes first, which settle a ray high above everything; a terrain's cells only when they do not and a
    // reach shorter than the ray could be settled by them.
    const DownRay byBoxes = Judge(ColumnCeiling(tree, x, z, y, false), y, len, reach);
    if (byBoxes != DownRay::Hit || !(reach < len)) return byBoxes;
    return Judge(ColumnCeiling(tree, x, z, y, true), y, len, reach);
}

}  // namespace sortie::engine::detail
