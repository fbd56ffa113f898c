/*
 * Feeds a ray the triangles it may meet from leaf lists kept between calls, instead of walking the
 * mesh's tree for each ray. RayTriangles asks Nested whether the tree allows this, has WindowFor
 * find or build a list covering the ray's quantized box, then tests that list's leaves against the
 * ray and passes the survivors to the callback. Each leaf holds a copy of its triangle with the
 * scale applied, so a window answers for the mesh as it was when the window was made.
 */
#include "engine/physics/detail/MeshShape.h"

#include <LinearMath/btAabbUtil2.h>

#include <cmath>

namespace sortie::engine::detail {

namespace {

// The count of the tree's nodes in use (Bullet keeps it to itself).
struct BvhNodes : btQuantizedBvh {
    // Naming the protected member through the derived struct yields a pointer to a member of
    // btQuantizedBvh itself, so it applies to any tree and no BvhNodes object is ever made.
    static int Count(const btQuantizedBvh& bvh) { return bvh.*(&BvhNodes::m_curNodeIndex); }
};

// Limits are inclusive, so a box holds itself: on one axis 10 to 20 holds 10 to 20 but not 10 to
// 21.
bool Holds(const unsigned short* outerMin, const unsigned short* outerMax, const unsigned short* innerMin,
           const unsigned short* innerMax) {
    for (int i = 0; i < 3; ++i)
        if (innerMin[i] < outerMin[i] || innerMax[i] > outerMax[i]) return false;
    return true;
}

// A leaf's triangle as Bullet's ray test reads it from the mesh, scaled.
void ReadTriangle(const btStridingMeshInterface& mesh, int part, int index, btVector3* triangle) {
    const unsigned char* vertexBase;
    int vertexCount;
    PHY_ScalarType type;
    int stride;
    const unsigned char* indexBase;
    int indexStride;
    int faces;
    PHY_ScalarType indexType;
    mesh.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, type, stride, &indexBase, indexStride, faces,
                                          indexType, part);
    // The index stride is in bytes and covers a whole triangle: with 12-byte triples, triangle 5
    // starts at byte 60.
    const auto* base = reinterpret_cast<const unsigned int*>(indexBase + index * indexStride);
    const btVector3& scale = mesh.getScaling();
    for (int j = 2; j >= 0; --j) {
        const int at = indexType == PHY_SHORT ? reinterpret_cast<const unsigned short*>(base)[j] : base[j];
        if (type == PHY_FLOAT) {
            const auto* v = reinterpret_cast<const float*>(vertexBase + at * stride);
            triangle[j] = btVector3(v[0] * scale.getX(), v[1] * scale.getY(), v[2] * scale.getZ());
        } else {
            const auto* v = reinterpret_cast<const double*>(vertexBase + at * stride);
            triangle[j] =
                btVector3(btScalar(v[0]) * scale.getX(), btScalar(v[1]) * scale.getY(), btScalar(v[2]) * scale.getZ());
        }
    }
    mesh.unLockReadOnlyVertexBase(part);
}

}  // namespace

// Every node's box holds those of the nodes below it, each compared with the nearest node above.
bool MeshShape::Nested() {
    if (nested_ != kUnknown) return nested_ == kYes;
    // Recorded before the checks, so each early return below leaves a lasting no and the tree is
    // not examined again.
    nested_ = kNo;
    btOptimizedBvh* bvh = getOptimizedBvh();
    if (bvh == nullptr || !bvh->isQuantized()) return false;
    const QuantizedNodeArray& nodes = bvh->getQuantizedNodeArray();
    // Not the array's size: Bullet makes two slots a leaf, while a binary tree of 4 leaves fills 7
    // of the 8.
    const int count = BvhNodes::Count(*bvh);
    std::vector<int> above;  // the nodes whose subtrees hold the current one, innermost last
    for (int i = 0; i < count; ++i) {
        // An inner node's escape index is the size of its subtree, itself included: node 2 with
        // index 3 covers 2 to 4 and is dropped when i reaches 5. Leaves have no such index, which
        // is why only inner nodes are pushed.
        while (!above.empty() && above.back() + nodes[above.back()].getEscapeIndex() <= i)
            above.pop_back();
        const btQuantizedBvhNode& n = nodes[i];
        if (!above.empty()) {
            const btQuantizedBvhNode& p = nodes[above.back()];
            if (!Holds(p.m_quantizedAabbMin, p.m_quantizedAabbMax, n.m_quantizedAabbMin, n.m_quantizedAabbMax))
                return false;
        }
        if (!n.isLeafNode()) above.push_back(i);
    }
    nested_ = kYes;
    return true;
}

// Returns the first kept window that holds the quantized box, else makes one. The reference lasts
// only until the next window is made, which may take over its slot.
const MeshShape::Window& MeshShape::WindowFor(const unsigned short* qMin, const unsigned short* qMax,
                                              const btVector3& lo, const btVector3& hi) {
    for (const Window& w : windows_)
        if (Holds(w.qMin, w.qMax, qMin, qMax)) return w;
    ++windowsMade;
    btOptimizedBvh& bvh = *getOptimizedBvh();
    Window made;
    // The room around the ray's box lets later rays close by reuse the window.
    const btVector3 room(kWindowRoom, kWindowRoom, kWindowRoom);
    // The last argument sets the rounding, 0 down for a minimum and 1 up for a maximum, so
    // quantizing never shrinks the box inside the tree's bounds.
    bvh.quantizeWithClamp(made.qMin, lo - room, 0);
    bvh.quantizeWithClamp(made.qMax, hi + room, 1);
    // The leaves whose boxes meet the window's: in a nested tree, every node above them meets it too.
    const QuantizedNodeArray& nodes = bvh.getQuantizedNodeArray();
    const int count = BvhNodes::Count(bvh);
    for (int i = 0; i < count;) {
        const btQuantizedBvhNode& n = nodes[i];
        const bool meets =
            testQuantizedAabbAgainstQuantizedAabb(made.qMin, made.qMax, n.m_quantizedAabbMin, n.m_quantizedAabbMax);
        if (n.isLeafNode()) {
            if (meets) {
                Leaf& leaf = made.leaves.emplace_back();
                // Both forms of the box are kept: the real one for the exact ray test, the
                // quantized one for the cheap overlap test before it.
                leaf.bounds[0] = bvh.unQuantize(n.m_quantizedAabbMin);
                leaf.bounds[1] = bvh.unQuantize(n.m_quantizedAabbMax);
                for (int k = 0; k < 3; ++k) {
                    leaf.qMin[k] = n.m_quantizedAabbMin[k];
                    leaf.qMax[k] = n.m_quantizedAabbMax[k];
                }
                leaf.part = n.getPartId();
                leaf.index = n.getTriangleIndex();
                ReadTriangle(*getMeshInterface(), leaf.part, leaf.index, leaf.triangle);
            }
            ++i;
        } else {
            // A node that meets the window is followed by its first child; one that misses is
            // skipped with its whole subtree. That skip loses no leaf only because Nested has
            // shown that children never reach outside their parents.
            i += meets ? 1 : n.getEscapeIndex();
        }
    }
    if (windows_.size() < kWindows) return windows_.emplace_back(std::move(made));
    // With every slot taken, windows are replaced in turn, however often each is used.
    Window& w = windows_[nextWindow_];
    nextWindow_ = (nextWindow_ + 1) % kWindows;
    w = std::move(made);
    return w;
}

// False comes only before the callback has seen a triangle, so the caller can still run another
// walk without repeats. True means the ray was dealt with, even if no triangle was passed on.
bool MeshShape::RayTriangles(btTriangleCallback& callback, const btVector3& from, const btVector3& to) {
    if (!Nested()) return false;
    const btOptimizedBvh& bvh = *getOptimizedBvh();
    // The walk's ray: its direction made unit, its length along it, and the direction's inverse (a large number
    // where it is zero).
    btVector3 direction = to - from;
    // Written as a negated comparison so that a NaN length is turned down along with one too short
    // to normalize.
    if (!(direction.length2() >= SIMD_EPSILON * SIMD_EPSILON)) return false;
    direction.normalize();
    // For a ray from (0, 0, 0) to (0, -10, 0) the direction is (0, -1, 0), this length 10 and the
    // inverse's y -1.
    const btScalar lambdaMax = direction.dot(to - from);
    btVector3 inverse;
    for (int i = 0; i < 3; ++i) {
        inverse[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
        // The inverse of a tiny nonzero component can overflow to infinity, and infinite ends give
        // NaN here.
        if (!std::isfinite(inverse[i])) return false;
    }
    // Picks, for each axis, which of a box's two corners the ray reaches first.
    const unsigned int sign[3] = {inverse[0] < 0.0, inverse[1] < 0.0, inverse[2] < 0.0};
    // The walk's box of the ray, quantized.
    const btVector3 none(0, 0, 0);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    lo += none;
    hi += none;
    unsigned short qMin[3], qMax[3];
    bvh.quantizeWithClamp(qMin, lo, 0);
    bvh.quantizeWithClamp(qMax, hi, 1);
    const Window& window = WindowFor(qMin, qMax, lo, hi);
    for (const Leaf& leaf : window.leaves) {
        // The window is wider than this ray's box, so many of its leaves may lie away from the
        // ray.
        if (!testQuantizedAabbAgainstQuantizedAabb(qMin, qMax, leaf.qMin, leaf.qMax)) continue;
        btVector3 bounds[2] = {leaf.bounds[0] - none, leaf.bounds[1] - none};
        btScalar param = 1.0;
        if (!btRayAabb2(from, inverse, sign, bounds, param, 0.0f, lambdaMax)) continue;
        // The callback takes a pointer it may write through; a copy keeps the window's triangle
        // intact for later rays.
        btVector3 triangle[3] = {leaf.triangle[0], leaf.triangle[1], leaf.triangle[2]};
        callback.processTriangle(triangle, leaf.part, leaf.index);
    }
    return true;
}

}  // namespace sortie::engine::detail
