#pragma once

// Private to engine/core: the product of two rotations in SSE lanes. Never include from outside this folder (and its
// tests).

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/math/Quaternion.h"

namespace sortie::engine::detail {

// Quaternion's operator* worked out four lanes at a time: each lane forms its element by the very products of the
// scalar operator, summed in its order (((p1 + p2) + p3) - p4 for x, y and z, ((p1 - p2) - p3) - p4 for w), and a
// difference stays a difference, so every element that is a number is the same to the bit. One that is not a number
// is not one either way; which of two such values meeting in a sum comes out is the compiler's choice of operand
// order, in the operator as well.
[[gnu::always_inline]] inline Quaternion RotationProduct(const Quaternion& a, const Quaternion& b) {
#if defined(__SSE2__)
    const __m128 qa = _mm_loadu_ps(&a.x), qb = _mm_loadu_ps(&b.x);
    // Lanes x, y, z, w: a.w b.x, a.w b.y, a.w b.z, a.w b.w
    const __m128 p1 = _mm_mul_ps(_mm_shuffle_ps(qa, qa, _MM_SHUFFLE(3, 3, 3, 3)), qb);
    // a.x b.w, a.y b.w, a.z b.w, a.x b.x
    const __m128 p2 =
        _mm_mul_ps(_mm_shuffle_ps(qa, qa, _MM_SHUFFLE(0, 2, 1, 0)), _mm_shuffle_ps(qb, qb, _MM_SHUFFLE(0, 3, 3, 3)));
    // a.y b.z, a.z b.x, a.x b.y, a.y b.y
    const __m128 p3 =
        _mm_mul_ps(_mm_shuffle_ps(qa, qa, _MM_SHUFFLE(1, 0, 2, 1)), _mm_shuffle_ps(qb, qb, _MM_SHUFFLE(1, 1, 0, 2)));
    // a.z b.y, a.x b.z, a.y b.x, a.z b.z
    const __m128 p4 =
        _mm_mul_ps(_mm_shuffle_ps(qa, qa, _MM_SHUFFLE(2, 1, 0, 2)), _mm_shuffle_ps(qb, qb, _MM_SHUFFLE(2, 0, 2, 1)));
    // x, y and z of the sum, w of the difference.
    auto sumButW = [](__m128 sum, __m128 difference) {
        const __m128 high = _mm_shuffle_ps(sum, difference, _MM_SHUFFLE(3, 3, 2, 2));  // sum z, sum z, diff w, diff w
        return _mm_shuffle_ps(sum, high, _MM_SHUFFLE(2, 0, 1, 0));
    };
    __m128 r = sumButW(_mm_add_ps(p1, p2), _mm_sub_ps(p1, p2));
    r = sumButW(_mm_add_ps(r, p3), _mm_sub_ps(r, p3));
    r = _mm_sub_ps(r, p4);
    Quaternion out;
    _mm_storeu_ps(&out.x, r);
    return out;
#else
    return a * b;
#endif
}

}  // namespace sortie::engine::detail
