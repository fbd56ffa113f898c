#include "engine/physics/detail/BodyCompound.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <emmintrin.h>

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

namespace sortie::engine::detail {

namespace {

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

__m128i Bits(const btVector3& v) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(v.m_floats));
}

// Lanes that are finite and not zero (whose sign the smallest or largest of two zeros may take from either).
__m128 ClearLanes(__m128 v) {
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
    return _mm_and_ps(_mm_cmplt_ps(magnitude, _mm_set1_ps(std::numeric_limits<float>::infinity())),
                      _mm_cmpneq_ps(v, _mm_setzero_ps()));
}

}  // namespace

bool BodyCompound::OnAxes(const Reach& r, const btMatrix3x3& axes) {
    // Any bit that differs in the first three lanes of a row.
    const __m128i differ = _mm_or_si128(
        _mm_or_si128(_mm_xor_si128(Bits(r.rows[0]), Bits(axes[0])), _mm_xor_si128(Bits(r.rows[1]), Bits(axes[1]))),
        _mm_xor_si128(Bits(r.rows[2]), Bits(axes[2])));
    return (_mm_movemask_epi8(_mm_cmpeq_epi32(differ, _mm_setzero_si128())) & 0xfff) == 0xfff;
}

void BodyCompound::Measure(Reach& r, btVector3& extent, const btCompoundShapeChild& child) {
    const btMatrix3x3& axes = child.m_transform.getBasis();
    r.shape = child.m_childShape;
    for (int k = 0; k < 3; ++k)
        r.rows[k] = axes[k];
    extent.setValue(0, 0, 0);
    extent.setW(0);
    const int type = child.m_childShape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) return;
    // Its box on these axes about a zero origin, and where it is: the same reach from both origins.
    const btVector3 zero(0, 0, 0);
    btVector3 lo0, hi0, lo, hi;
    child.m_childShape->getAabb(btTransform(axes, zero), lo0, hi0);
    child.m_childShape->getAabb(child.m_transform, lo, hi);
    const btVector3& at = child.m_transform.getOrigin();
    if (Finite(hi0) && SameBits(lo0, zero - hi0) && SameBits(lo, at - hi0) && SameBits(hi, at + hi0)) {
        extent = hi0;
        extent.setW(kShifts);
    }
}

void BodyCompound::RefitLocalBox(bool axesKept) {
    const int n = m_children.size();
    if (n == 0) {
        recalculateLocalAabb();
        return;
    }
    const std::size_t count = static_cast<std::size_t>(n);
    if (reaches_.size() != count) {
        reaches_.assign(count, Reach{});
        extents_.assign(count, btVector3(0, 0, 0));
        axesKept = false;
    }
    // In SSE lanes, x, y and z in the first three (a btVector3's fourth float is never read from a result). The
    // smallest and largest of two values are those of the scalar comparisons but for a zero or a value that is not a
    // number, which the check at the end leaves to recalculateLocalAabb.
    __m128 lo = _mm_set1_ps(BT_LARGE_FLOAT);
    __m128 hi = _mm_set1_ps(-BT_LARGE_FLOAT);
    __m128 seen = _mm_setzero_ps();  // the sum of every box's corners: not a number once one of them holds one
    for (int i = 0; i < n; ++i) {
        const btCompoundShapeChild& child = m_children[i];
        const std::size_t k = static_cast<std::size_t>(i);
        if (!axesKept) {
            Reach& r = reaches_[k];
            if (r.shape != child.m_childShape || !OnAxes(r, child.m_transform.getBasis()))
                Measure(r, extents_[k], child);
        }
        const btVector3& reach = extents_[k];
        __m128 childLo, childHi;
        if (reach.w() == kShifts) {
            const __m128 at = _mm_loadu_ps(child.m_transform.getOrigin().m_floats);
            const __m128 extent = _mm_loadu_ps(reach.m_floats);
            childLo = _mm_sub_ps(at, extent);
            childHi = _mm_add_ps(at, extent);
        } else {
            btVector3 l, h;
            child.m_childShape->getAabb(child.m_transform, l, h);
            childLo = _mm_loadu_ps(l.m_floats);
            childHi = _mm_loadu_ps(h.m_floats);
        }
        lo = _mm_min_ps(lo, childLo);
        hi = _mm_max_ps(hi, childHi);
        seen = _mm_add_ps(seen, _mm_add_ps(childLo, childHi));
    }
    // Every lane of the box clear of zeros and of values that are not finite, and the sum a number.
    const __m128 clear = _mm_and_ps(_mm_and_ps(ClearLanes(lo), ClearLanes(hi)), _mm_cmpeq_ps(seen, seen));
    if ((_mm_movemask_ps(clear) & 7) != 7) {
        recalculateLocalAabb();
        return;
    }
    alignas(16) float l[4], h[4];
    _mm_store_ps(l, lo);
    _mm_store_ps(h, hi);
    const btVector3 boxLo(l[0], l[1], l[2]), boxHi(h[0], h[1], h[2]);
    m_localAabbMin = boxLo;
    m_localAabbMax = boxHi;
}

}  // namespace sortie::engine::detail
