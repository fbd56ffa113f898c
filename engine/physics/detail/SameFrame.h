#pragma once

// Private to engine/physics: frames compared four floats at a time. Never include from outside this folder.

#include <emmintrin.h>
#include <xmmintrin.h>

#include <btBulletCollisionCommon.h>

namespace sortie::engine::detail {

// Whether two frames hold equal values: each row of the basis and the origin compared as btVector3's own comparison
// compares them (all four floats equal: +0 equals -0, a NaN equals nothing), the four at once.
inline bool SameFrame(const btTransform& a, const btTransform& b) {
    const auto equal = [](const btVector3& x, const btVector3& y) {
        return _mm_cmpeq_ps(_mm_loadu_ps(x.m_floats), _mm_loadu_ps(y.m_floats));
    };
    const btMatrix3x3& p = a.getBasis();
    const btMatrix3x3& q = b.getBasis();
    const __m128 rows = _mm_and_ps(equal(p[0], q[0]), equal(p[1], q[1]));
    const __m128 rest = _mm_and_ps(equal(p[2], q[2]), equal(a.getOrigin(), b.getOrigin()));
    return _mm_movemask_ps(_mm_and_ps(rows, rest)) == 0xf;
}

// Whether two frames hold the same bits in the three floats of each row of the basis and of the origin (a zero's
// sign too; a NaN is the same as one of the same bits), the four at once.
inline bool IdenticalFrame(const btTransform& a, const btTransform& b) {
    const auto differ = [](const btVector3& x, const btVector3& y) {
        return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x.m_floats)),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(y.m_floats)));
    };
    const btMatrix3x3& p = a.getBasis();
    const btMatrix3x3& q = b.getBasis();
    const __m128i any = _mm_or_si128(_mm_or_si128(differ(p[0], q[0]), differ(p[1], q[1])),
                                     _mm_or_si128(differ(p[2], q[2]), differ(a.getOrigin(), b.getOrigin())));
    return (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) & 0xfff) == 0xfff;
}

}  // namespace sortie::engine::detail
