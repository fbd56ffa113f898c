#pragma once

// Private to engine/physics: the terrain's Bullet shape. Never include from outside this folder.

#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <typeinfo>

namespace sortie::engine::detail {

// A height field that hands a convex's contact search only the triangles that search could use. Bullet's own
// enumeration visits a ring of cells around the query box and leaves the box test to the callback, which then
// runs a full distance search on every triangle whose box meets the query's, though most lie too far away on a
// terrain of large cells. Here the cells outside the box are not visited, and a triangle farther from the
// query's bounding sphere than the contact threshold is not handed over: those triangles cannot give a contact,
// so the contacts (and their order) are the ones Bullet finds. A convex sweep (Bullet's triangle cast callback) is
// handed, of the triangles Bullet's enumeration gives it, only those near the path of the swept shape's origin:
// within the shape's bounding radius, both margins and a slack, of the segment (see SweepTriangles). Other
// callbacks (rays) get Bullet's own.
class HeightfieldShape : public btHeightfieldTerrainShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    HeightfieldShape(int width, int length, const float* heights, btScalar minHeight, btScalar maxHeight)
        : btHeightfieldTerrainShape(width, length, heights, minHeight, maxHeight, 1, true) {}

    // While *trimSweeps (the world's switch of that name; null: never), sweeps take SweepTriangles.
    const bool* trimSweeps = nullptr;

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override {
        const std::type_info& kind = typeid(*callback);
        if (kind != typeid(btConvexTriangleCallback) && trimSweeps != nullptr && *trimSweeps && m_upAxis == 1 &&
            m_flipQuadEdges && !m_flipTriangleWinding && m_heightDataType == PHY_FLOAT && m_localScaling[0] > 0 &&
            m_localScaling[2] > 0) {
            // The sweep's callback is of one class (Bullet's own), known once a cast to its base has found it.
            btTriangleConvexcastCallback* cast = nullptr;
            if (castKind_ != nullptr && kind == *castKind_) {
                cast = static_cast<btTriangleConvexcastCallback*>(callback);
            } else if ((cast = dynamic_cast<btTriangleConvexcastCallback*>(callback)) != nullptr) {
                castKind_ = &kind;
            }
            if (cast != nullptr && SweepTriangles(*cast, aabbMin, aabbMax)) return;
        }
        // Only Bullet's own contact callback, exactly: what it does with a triangle is known.
        auto* contacts =
            kind == typeid(btConvexTriangleCallback) ? static_cast<btConvexTriangleCallback*>(callback) : nullptr;
        // The callback's first test is its box against each triangle's; it must be the box given here.
        if (contacts == nullptr || contacts->m_manifoldPtr == nullptr || m_upAxis != 1 || !m_flipQuadEdges ||
            m_flipTriangleWinding || m_heightDataType != PHY_FLOAT || !(contacts->getAabbMin() == aabbMin) ||
            !(contacts->getAabbMax() == aabbMax)) {
            btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
            return;
        }
        // The cells Bullet would visit, in its order (rows along z, cells along x)...
        int startX, endX, startZ, endZ;
        CellRange(aabbMin, aabbMax, startX, endX, startZ, endZ);
        // ...less those whose extent along x or z misses the box (a cell's two triangles span the whole cell).
        // The slack covers rounding: such a cell is still tested triangle by triangle below.
        const btScalar slackX = btScalar(1e-3) * std::fabs(m_localScaling[0]);
        const btScalar slackZ = btScalar(1e-3) * std::fabs(m_localScaling[2]);
        auto cellX = [this](int i) {
            return (-m_width / btScalar(2.0) + static_cast<btScalar>(i)) * m_localScaling[0];
        };
        auto cellZ = [this](int j) {
            return (-m_length / btScalar(2.0) + static_cast<btScalar>(j)) * m_localScaling[2];
        };
        // A contact needs the convex within the manifold's threshold (plus the triangle's margin) of the
        // triangle; the convex lies inside the query box, so inside the box's bounding sphere.
        const btVector3 centre = (aabbMin + aabbMax) * btScalar(0.5);
        const double reach = 0.5 * static_cast<double>((aabbMax - aabbMin).length()) +
                             static_cast<double>(contacts->m_manifoldPtr->getContactBreakingThreshold()) +
                             static_cast<double>(getMargin()) + 1e-3 + 1e-5 * static_cast<double>(centre.length());
        const double reach2 = reach * reach;
        btVector3 corner[4];
        btVector3 tri[3];
        for (int j = startZ; j < endZ; ++j) {
            if (cellZ(j) > aabbMax[2] + slackZ || cellZ(j + 1) < aabbMin[2] - slackZ) continue;
            for (int x = startX; x < endX; ++x) {
                if (cellX(x) > aabbMax[0] + slackX || cellX(x + 1) < aabbMin[0] - slackX) continue;
                corner[0] = Vertex(x, j);
                corner[1] = Vertex(x, j + 1);
                corner[2] = Vertex(x + 1, j + 1);
                corner[3] = Vertex(x + 1, j);
                // Bullet's split of a cell: (x,j) (x,j+1) (x+1,j+1), then (x,j) (x+1,j+1) (x+1,j).
                tri[0] = corner[0];
                tri[1] = corner[1];
                tri[2] = corner[2];
                if (TestTriangleAgainstAabb2(tri, aabbMin, aabbMax) && Within(tri, centre, reach2))
                    callback->processTriangle(tri, 2 * x, j);
                tri[0] = corner[0];
                tri[1] = corner[2];
                tri[2] = corner[3];
                if (TestTriangleAgainstAabb2(tri, aabbMin, aabbMax) && Within(tri, centre, reach2))
                    callback->processTriangle(tri, 2 * x + 1, j);
            }
        }
    }

    // For a ray in the shape's frame along its up axis through (x, z): when the line lies inside a cell, off its
    // edges by a thousandth of the cell, hands the cell's two triangles to the callback as Bullet's ray walk does
    // (its split; the triangle off the cell's first row first, which decides a tie on the diagonal), and is true.
    // False (nothing handed over) near an edge, off the field, or on a field of another kind.
    bool VerticalRayCell(btScalar x, btScalar z, btTriangleCallback& callback) const {
        if (m_upAxis != 1 || !m_flipQuadEdges || m_flipTriangleWinding || m_useDiamondSubdivision ||
            m_useZigzagSubdivision || m_heightDataType != PHY_FLOAT || !(m_localScaling[0] > 0) ||
            !(m_localScaling[2] > 0))
            return false;
        const double fx = static_cast<double>(x) / m_localScaling[0] + static_cast<double>(m_width) / 2;
        const double fz = static_cast<double>(z) / m_localScaling[2] + static_cast<double>(m_length) / 2;
        if (!(fx > 0 && fx < static_cast<double>(m_width) && fz > 0 && fz < static_cast<double>(m_length)))
            return false;
        const double cx = std::floor(fx), cz = std::floor(fz);
        constexpr double kOffEdge = 1e-3;
        if (fx - cx < kOffEdge || cx + 1 - fx < kOffEdge || fz - cz < kOffEdge || cz + 1 - fz < kOffEdge) return false;
        const int i = static_cast<int>(cx), j = static_cast<int>(cz);
        btVector3 tri[3];
        tri[0] = Vertex(i, j);
        tri[1] = Vertex(i + 1, j + 1);
        tri[2] = Vertex(i + 1, j);
        callback.processTriangle(tri, 2 * i + 1, j);
        tri[0] = Vertex(i, j);
        tri[1] = Vertex(i, j + 1);
        tri[2] = Vertex(i + 1, j + 1);
        callback.processTriangle(tri, 2 * i, j);
        return true;
    }

    // The highest corner, along the shape's up axis in its frame, of the cells within a twentieth of a cell of the
    // line along that axis through (x, z): no triangle a ray along the line can meet lies higher (a triangle lies
    // within its corners' heights). -infinity when no cell is that near the line; +infinity on a field of another
    // kind.
    btScalar ColumnTop(btScalar x, btScalar z) const {
        btScalar rise = 0;
        return CornersTop(x, x, z, z, 0.05, rise);
    }

    // The highest corner, along the shape's up axis in its frame, of the cells whose extent along x and z comes
    // within a hundredth of a cell of the box lo..hi, and how far below it their lowest corner lies (rise): no
    // point of those cells' triangles lies higher, and a point off a triangle's edges by a hundredth of a cell lies
    // less than rise higher. -infinity when no cell is that near; +infinity on a field of another kind, for a box
    // that is not finite, or when those cells are too many to look at.
    btScalar CellsTop(const btVector3& lo, const btVector3& hi, btScalar& rise) const {
        return CornersTop(lo.x(), hi.x(), lo.z(), hi.z(), 0.01, rise);
    }

    // Whether a convex's contact search with the query box aabbMin..aabbMax (the callback's box, in the shape's
    // frame) hands no triangle over: the cells it visits are those whose extent along x and z meets the box (see
    // processAllTriangles), and a triangle handed over has its box meet the query's, so a corner at least as high as
    // the query's floor. True when every corner of the cells meeting the box grown by slack along x and z lies lower
    // than that floor by more than slack. False on a field of another kind (its walk is Bullet's own) or for a box
    // that is not finite.
    bool BelowQuery(const btVector3& aabbMin, const btVector3& aabbMax, btScalar slack) const {
        if (m_upAxis != 1 || !m_flipQuadEdges || m_flipTriangleWinding || m_heightDataType != PHY_FLOAT ||
            !(m_localScaling[0] > 0) || !(m_localScaling[2] > 0))
            return false;
        for (int axis = 0; axis < 3; ++axis)
            if (!std::isfinite(aabbMin[axis]) || !std::isfinite(aabbMax[axis])) return false;
        const btScalar floor = aabbMin[1] - slack;
        const btVector3 lo = aabbMin - btVector3(slack, 0, slack);
        const btVector3 hi = aabbMax + btVector3(slack, 0, slack);
        int x0, x1, z0, z1;
        CellRange(lo, hi, x0, x1, z0, z1);
        // The cells that meet the box along an axis are a run of them (the cells' edges rise along it): the run's
        // ends, by the walk's own test of a cell.
        const btScalar slackX = btScalar(1e-3) * m_localScaling[0];
        const btScalar slackZ = btScalar(1e-3) * m_localScaling[2];
        auto cellX = [this](int i) {
            return (-m_width / btScalar(2.0) + static_cast<btScalar>(i)) * m_localScaling[0];
        };
        auto cellZ = [this](int j) {
            return (-m_length / btScalar(2.0) + static_cast<btScalar>(j)) * m_localScaling[2];
        };
        while (x0 < x1 && cellX(x0 + 1) < lo[0] - slackX)
            ++x0;
        while (x1 > x0 && cellX(x1 - 1) > hi[0] + slackX)
            --x1;
        while (z0 < z1 && cellZ(z0 + 1) < lo[2] - slackZ)
            ++z0;
        while (z1 > z0 && cellZ(z1 - 1) > hi[2] + slackZ)
            --z1;
        if (x0 >= x1 || z0 >= z1) return true;  // no cell is visited
        // The corners of those cells, their heights as Vertex gives them.
        const btScalar originY = m_localOrigin.getY(), scaleY = m_localScaling[1];
        for (int j = z0; j <= z1; ++j) {
            const float* row = m_heightfieldDataFloat + static_cast<std::ptrdiff_t>(j) * m_heightStickWidth;
            for (int x = x0; x <= x1; ++x)
                if (!((row[x] - originY) * scaleY < floor)) return false;
        }
        return true;
    }

private:
    // The highest and lowest corners (top, and rise below it) of the cells whose extent along x and z comes within
    // `near` cells of x0..x1 by z0..z1 in the shape's frame (see CellsTop).
    btScalar CornersTop(btScalar xLo, btScalar xHi, btScalar zLo, btScalar zHi, double near, btScalar& rise) const {
        constexpr btScalar kUnknown = std::numeric_limits<btScalar>::infinity();
        rise = 0;
        if (m_upAxis != 1 || m_heightDataType != PHY_FLOAT || !(m_localScaling[0] > 0) || !(m_localScaling[2] > 0))
            return kUnknown;
        const double x0 = static_cast<double>(xLo) / m_localScaling[0] + static_cast<double>(m_width) / 2 - near;
        const double x1 = static_cast<double>(xHi) / m_localScaling[0] + static_cast<double>(m_width) / 2 + near;
        const double z0 = static_cast<double>(zLo) / m_localScaling[2] + static_cast<double>(m_length) / 2 - near;
        const double z1 = static_cast<double>(zHi) / m_localScaling[2] + static_cast<double>(m_length) / 2 + near;
        if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(z0) || !std::isfinite(z1)) return kUnknown;
        if (x1 < 0 || x0 > m_width || z1 < 0 || z0 > m_length) return -kUnknown;
        const int i0 = std::max(0, static_cast<int>(std::floor(x0)));
        const int i1 = std::min(m_heightStickWidth - 2, static_cast<int>(std::floor(x1)));
        const int j0 = std::max(0, static_cast<int>(std::floor(z0)));
        const int j1 = std::min(m_heightStickLength - 2, static_cast<int>(std::floor(z1)));
        if (i0 > i1 || j0 > j1) return -kUnknown;
        if ((i1 - i0 + 1) * (j1 - j0 + 1) > 64) return kUnknown;
        btScalar top = -kUnknown, bottom = kUnknown;
        for (int j = j0; j <= j1 + 1; ++j)
            for (int i = i0; i <= i1 + 1; ++i) {
                const btScalar y = Vertex(i, j).y();
                top = std::max(top, y);
                bottom = std::min(bottom, y);
            }
        rise = top - bottom;
        return top;
    }

    mutable const std::type_info* castKind_ = nullptr;  // the last class of sweep callback met

    // Bullet's cell range for a query box (its ring of one cell around the box included), as [startX, endX) by
    // [startZ, endZ).
    void CellRange(const btVector3& aabbMin, const btVector3& aabbMax, int& startX, int& endX, int& startZ,
                   int& endZ) const {
        const btVector3 inv(btScalar(1) / m_localScaling[0], btScalar(1) / m_localScaling[1],
                            btScalar(1) / m_localScaling[2]);
        int lo[3], hi[3];
        quantizeWithClamp(lo, aabbMin * inv + m_localOrigin, 0);
        quantizeWithClamp(hi, aabbMax * inv + m_localOrigin, 1);
        startX = std::max(lo[0] - 1, 0);
        endX = std::min(hi[0] + 1, m_heightStickWidth - 1);
        startZ = std::max(lo[2] - 1, 0);
        endZ = std::min(hi[2] + 1, m_heightStickLength - 1);
    }

    // Bullet's walk for a convex sweep, less the triangles the swept shape cannot reach. The cast moves the
    // shape's origin along a straight segment (turning it on the way), so no point of the shape leaves the capsule
    // of its angular motion disc about that segment; a triangle can be hit only within that capsule grown by the
    // triangle's margin, the allowed penetration and the cast's tolerance. A triangle is handed over unless the
    // segment misses its box grown by all of that (the slack covers rounding, relative to the coordinates too).
    // The cells of a row walked are those whose x extent the grown segment covers over the row's z extent, a cell
    // to spare on each side. Cells, triangles and the up-axis test are Bullet's, in Bullet's order. False (nothing
    // done) when the segment is not finite.
    bool SweepTriangles(btTriangleConvexcastCallback& cast, const btVector3& aabbMin, const btVector3& aabbMax) const {
        const btVector3 from = cast.m_triangleToWorld.invXform(cast.m_convexShapeFrom.getOrigin());
        const btVector3 to = cast.m_triangleToWorld.invXform(cast.m_convexShapeTo.getOrigin());
        const double p0[3] = {from.x(), from.y(), from.z()};
        const double d[3] = {static_cast<double>(to.x()) - p0[0], static_cast<double>(to.y()) - p0[1],
                             static_cast<double>(to.z()) - p0[2]};
        const double size = std::max({std::fabs(p0[0]), std::fabs(p0[1]), std::fabs(p0[2]), std::fabs(p0[0] + d[0]),
                                      std::fabs(p0[1] + d[1]), std::fabs(p0[2] + d[2])});
        const double grow = static_cast<double>(cast.m_convexShape->getAngularMotionDisc()) +
                            std::fabs(static_cast<double>(cast.m_triangleCollisionMargin)) +
                            std::fabs(static_cast<double>(cast.m_allowedPenetration)) + 0.05 + 1e-5 * size;
        if (!std::isfinite(size) || !std::isfinite(grow)) return false;
        // The part [t0, t1] of the segment (t in 0..1) inside the slab lo..hi of one axis, narrowed.
        auto clip = [&](int axis, double lo, double hi, double& t0, double& t1) {
            if (d[axis] == 0) return p0[axis] >= lo && p0[axis] <= hi;
            double a = (lo - p0[axis]) / d[axis], b = (hi - p0[axis]) / d[axis];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            return t0 <= t1;
        };
        auto reaches = [&](const btVector3* t) {
            double t0 = 0, t1 = 1;
            for (int axis = 0; axis < 3; ++axis) {
                const double lo = std::min({static_cast<double>(t[0][axis]), static_cast<double>(t[1][axis]),
                                            static_cast<double>(t[2][axis])});
                const double hi = std::max({static_cast<double>(t[0][axis]), static_cast<double>(t[1][axis]),
                                            static_cast<double>(t[2][axis])});
                if (!clip(axis, lo - grow, hi + grow, t0, t1)) return false;
            }
            return true;
        };
        int startX, endX, startZ, endZ;
        CellRange(aabbMin, aabbMax, startX, endX, startZ, endZ);
        const double sx = m_localScaling[0], sz = m_localScaling[2];
        const double halfWidth = static_cast<double>(m_width) / 2, halfLength = static_cast<double>(m_length) / 2;
        const btScalar upMin = aabbMin[1], upMax = aabbMax[1];
        btVector3 corner[4];
        btVector3 tri[3];
        for (int j = startZ; j < endZ; ++j) {
            double t0 = 0, t1 = 1;
            if (!clip(2, (static_cast<double>(j) - halfLength) * sz - grow,
                      (static_cast<double>(j + 1) - halfLength) * sz + grow, t0, t1))
                continue;
            const double xa = p0[0] + d[0] * t0, xb = p0[0] + d[0] * t1;
            const double xlo = std::min(xa, xb) - grow, xhi = std::max(xa, xb) + grow;
            // Cell i spans x from (i - halfWidth) * sx to (i + 1 - halfWidth) * sx.
            const double cellLo = std::floor(xlo / sx + halfWidth) - 1, cellHi = std::floor(xhi / sx + halfWidth) + 2;
            const int first = cellLo < startX ? startX : static_cast<int>(std::min(cellLo, static_cast<double>(endX)));
            const int last = cellHi > endX ? endX : static_cast<int>(std::max(cellHi, static_cast<double>(startX)));
            for (int x = first; x < last; ++x) {
                corner[0] = Vertex(x, j);
                corner[1] = Vertex(x, j + 1);
                corner[2] = Vertex(x + 1, j + 1);
                corner[3] = Vertex(x + 1, j);
                // Bullet's up-axis test: the first triangle's own heights, the second's with the whole cell's.
                btScalar lo = std::min({corner[0][1], corner[1][1], corner[2][1]});
                btScalar hi = std::max({corner[0][1], corner[1][1], corner[2][1]});
                tri[0] = corner[0];
                tri[1] = corner[1];
                tri[2] = corner[2];
                if (!(lo > upMax || hi < upMin) && reaches(tri)) cast.processTriangle(tri, 2 * x, j);
                lo = std::min(lo, corner[3][1]);
                hi = std::max(hi, corner[3][1]);
                tri[0] = corner[0];
                tri[1] = corner[2];
                tri[2] = corner[3];
                if (!(lo > upMax || hi < upMin) && reaches(tri)) cast.processTriangle(tri, 2 * x + 1, j);
            }
        }
        return true;
    }

    // getVertex for float heights with y up, without its virtual height read: the same sums and products.
    btVector3 Vertex(int x, int j) const {
        const btScalar height = m_heightfieldDataFloat[(j * m_heightStickWidth) + x];
        return btVector3((-m_width / btScalar(2.0)) + static_cast<btScalar>(x), height - m_localOrigin.getY(),
                         (-m_length / btScalar(2.0)) + static_cast<btScalar>(j)) *
               m_localScaling;
    }

    struct D3 {
        double x, y, z;
        D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
        D3 operator+(const D3& o) const { return {x + o.x, y + o.y, z + o.z}; }
        D3 operator*(double s) const { return {x * s, y * s, z * s}; }
        double dot(const D3& o) const { return x * o.x + y * o.y + z * o.z; }
    };
    static D3 D(const btVector3& v) {
        return {static_cast<double>(v.x()), static_cast<double>(v.y()), static_cast<double>(v.z())};
    }

    // False only when the triangle is surely farther than sqrt(reach2) from the point (the closest point on the
    // triangle, by its Voronoi regions); a degenerate triangle or a non-finite point is always handed over.
    static bool Within(const btVector3* t, const btVector3& point, double reach2) {
        const D3 a = D(t[0]), b = D(t[1]), c = D(t[2]), p = D(point);
        const D3 ab = b - a, ac = c - a, ap = p - a;
        auto near = [&](const D3& q) { return !((p - q).dot(p - q) > reach2); };
        const double d1 = ab.dot(ap), d2 = ac.dot(ap);
        if (d1 <= 0 && d2 <= 0) return near(a);
        const D3 bp = p - b;
        const double d3 = ab.dot(bp), d4 = ac.dot(bp);
        if (d3 >= 0 && d4 <= d3) return near(b);
        const double vc = d1 * d4 - d3 * d2;
        if (vc <= 0 && d1 >= 0 && d3 <= 0) return near(a + ab * (d1 / (d1 - d3)));
        const D3 cp = p - c;
        const double d5 = ab.dot(cp), d6 = ac.dot(cp);
        if (d6 >= 0 && d5 <= d6) return near(c);
        const double vb = d5 * d2 - d1 * d6;
        if (vb <= 0 && d2 >= 0 && d6 <= 0) return near(a + ac * (d2 / (d2 - d6)));
        const double va = d3 * d6 - d5 * d4;
        if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
            return near(b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))));
        const double sum = va + vb + vc;
        if (!(std::fabs(sum) > 0)) return true;
        const double v = vb / sum, w = vc / sum;
        return near(a + ab * v + ac * w);
    }
};

}  // namespace sortie::engine::detail
