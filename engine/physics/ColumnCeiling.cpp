#include "engine/physics/detail/ColumnCeiling.h"

#include <cmath>
#include <limits>

namespace sortie::engine::detail {

namespace {

struct Column {
    btScalar x, z, below, slackX, slackZ;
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
        if (n->volume.Mins().y() <= below) best = n->volume.Maxs().y();
    }
};

}  // namespace

btScalar ColumnCeiling(const btDbvt& tree, btScalar x, btScalar z, btScalar below) {
    Column c{x, z, below, btScalar(1e-3) + std::fabs(x) * btScalar(1e-5),
             btScalar(1e-3) + std::fabs(z) * btScalar(1e-5)};
    if (tree.m_root != nullptr) c.Visit(tree.m_root);
    return c.best;
}

DownRay BoundDownRay(const btDbvt& tree, btScalar x, btScalar y, btScalar z, btScalar len, btScalar reach) {
    const btScalar top = ColumnCeiling(tree, x, z, y);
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

}  // namespace sortie::engine::detail
