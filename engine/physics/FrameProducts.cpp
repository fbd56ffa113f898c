#include "engine/physics/detail/FrameProducts.h"

#include <emmintrin.h>

#include <cfloat>

namespace sortie::engine::detail {
namespace {

// Each row's three elements at once (the fourth float of a row is padding, left out of the mask).
inline bool Survive(const btMatrix3x3& axes) {
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 zero = _mm_setzero_ps();
    const __m128 largest = _mm_set1_ps(FLT_MAX);
    const auto row = [&](const btVector3& v) {
        const __m128 a = _mm_and_ps(_mm_loadu_ps(v.m_floats), magnitude);
        // Not a zero of either sign, not infinite, not NaN (which fails both comparisons).
        return _mm_and_ps(_mm_cmpgt_ps(a, zero), _mm_cmple_ps(a, largest));
    };
    const __m128 all = _mm_and_ps(_mm_and_ps(row(axes[0]), row(axes[1])), row(axes[2]));
    return (_mm_movemask_ps(all) & 0x7) == 0x7;
}

}  // namespace

bool ShiftAlongAxes(const btTransform& frame, const btVector3& by, btTransform& out) {
    if (!Survive(frame.getBasis())) return false;
    out.setBasis(frame.getBasis());
    out.setOrigin(frame(by));
    return true;
}

btTransform Compose(const btTransform& a, const btTransform& b) {
    // Bullet's element (i, j) is b[0][j] * a[i][0] + b[1][j] * a[i][1] + b[2][j] * a[i][2], summed left to right:
    // row i is b's rows scaled by a's row i's elements, summed in that order.
    const btMatrix3x3& m = a.getBasis();
    const btMatrix3x3& n = b.getBasis();
    const __m128 n0 = _mm_loadu_ps(n[0].m_floats);
    const __m128 n1 = _mm_loadu_ps(n[1].m_floats);
    const __m128 n2 = _mm_loadu_ps(n[2].m_floats);
    const __m128 keep = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));  // the fourth float +0
    btTransform out;
    btMatrix3x3& axes = out.getBasis();
    for (int i = 0; i < 3; ++i) {
        const btScalar* r = m[i].m_floats;
        const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(n0, _mm_set1_ps(r[0])), _mm_mul_ps(n1, _mm_set1_ps(r[1]))),
                                      _mm_mul_ps(n2, _mm_set1_ps(r[2])));
        _mm_storeu_ps(axes[i].m_floats, _mm_and_ps(sum, keep));
    }
    out.setOrigin(a(b.getOrigin()));
    return out;
}

}  // namespace sortie::engine::detail
