#pragma once

// Vector3 arithmetic with x, y and z in the first three lanes of an SSE register (the fourth starts as zero and no
// result reads it). Each lane does what Vector3's operators do to its component, and the sums of components go in
// Vector3's order (x + y, then + z), so the results are Vector3's bit for bit: the force analysis works its cells'
// flow and frames with these, one instruction for the three components.

#include <cmath>
#include <limits>

#include <emmintrin.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie::lanes {

using engine::Vector3;

inline __m128 Load(const Vector3& v) {
    return _mm_setr_ps(v.x, v.y, v.z, 0.0f);
}
// From a vector that is followed by at least one more float of its record.
inline __m128 LoadFollowed(const Vector3& v) {
    return _mm_and_ps(_mm_loadu_ps(&v.x), _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0)));
}
inline Vector3 Store(__m128 v) {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return {f[0], f[1], f[2]};
}
inline __m128 YZX(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1));
}
inline __m128 ZXY(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 1, 0, 2));
}
inline __m128 Negate(__m128 v) {
    return _mm_xor_ps(v, _mm_set1_ps(-0.0f));
}
inline __m128 Times(__m128 v, float s) {
    return _mm_mul_ps(v, _mm_set1_ps(s));
}
// Cross(a, b) from a's two turned copies, which a loop may reuse.
inline __m128 Cross(__m128 aYZX, __m128 aZXY, __m128 b) {
    return _mm_sub_ps(_mm_mul_ps(aYZX, ZXY(b)), _mm_mul_ps(aZXY, YZX(b)));
}
inline __m128 Cross(__m128 a, __m128 b) {
    return Cross(YZX(a), ZXY(a), b);
}
inline float Dot(__m128 a, __m128 b) {
    const __m128 p = _mm_mul_ps(a, b);
    const __m128 xy = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(p, p)));
}
inline float Magnitude(__m128 v) {
    return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(Dot(v, v))));
}
// Vector3::normalized: zero at or below its epsilon (and for a NaN length).
inline __m128 Normalized(__m128 v) {
    const float m = Magnitude(v);
    return m > Vector3::kNormalizeEpsilon ? _mm_div_ps(v, _mm_set1_ps(m)) : _mm_setzero_ps();
}
// All of x, y and z finite.
inline bool Finite(__m128 v) {
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
    return (_mm_movemask_ps(_mm_cmplt_ps(magnitude, _mm_set1_ps(std::numeric_limits<float>::infinity()))) & 7) == 7;
}
// MathBase::EstimateSectionPosition: a + (b - a) f in doubles, each component rounded back to a float.
inline __m128 SectionPosition(__m128 a, __m128 b, double f) {
    const __m128d fs = _mm_set1_pd(f);
    const __m128d aLow = _mm_cvtps_pd(a), bLow = _mm_cvtps_pd(b);
    const __m128d aHigh = _mm_cvtps_pd(_mm_movehl_ps(a, a)), bHigh = _mm_cvtps_pd(_mm_movehl_ps(b, b));
    const __m128 low = _mm_cvtpd_ps(_mm_add_pd(aLow, _mm_mul_pd(_mm_sub_pd(bLow, aLow), fs)));
    const __m128 high = _mm_cvtpd_ps(_mm_add_pd(aHigh, _mm_mul_pd(_mm_sub_pd(bHigh, aHigh), fs)));
    return _mm_movelh_ps(low, high);
}
// q * v, Quaternion's rotation of a vector: v + w t + Cross(q.xyz, t) with t = 2 Cross(q.xyz, v).
inline __m128 Rotate(const engine::Quaternion& q, __m128 v) {
    const __m128 axis = _mm_setr_ps(q.x, q.y, q.z, 0.0f);
    const __m128 t = _mm_mul_ps(_mm_set1_ps(2.0f), Cross(axis, v));
    return _mm_add_ps(_mm_add_ps(v, Times(t, q.w)), Cross(axis, t));
}

// Four vectors a component to a register (a vector to a lane): from vectors each followed by at least one more
// float of its record, and back (the fourth lane of each vector is zero).
inline void Columns(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, __m128& x, __m128& y,
                    __m128& z) {
    __m128 r0 = _mm_loadu_ps(&a.x), r1 = _mm_loadu_ps(&b.x), r2 = _mm_loadu_ps(&c.x), r3 = _mm_loadu_ps(&d.x);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    x = r0;
    y = r1;
    z = r2;
}
inline void Rows(__m128 x, __m128 y, __m128 z, __m128 (&rows)[4]) {
    __m128 w = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(x, y, z, w);
    rows[0] = x;
    rows[1] = y;
    rows[2] = z;
    rows[3] = w;
}
// Dot products of four pairs of vectors held a component to a register: (x + y) + z in each lane, as Dot sums.
inline __m128 Dot(__m128 ax, __m128 ay, __m128 az, __m128 bx, __m128 by, __m128 bz) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax, bx), _mm_mul_ps(ay, by)), _mm_mul_ps(az, bz));
}

}  // namespace sortie::lanes
