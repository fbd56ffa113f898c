#pragma once

// Private to engine/physics: vectors in SSE lanes. Never include from outside this folder.

#include <emmintrin.h>

#include <LinearMath/btVector3.h>

#include "engine/math/Vector3.h"

namespace sortie::engine::detail {

// Vectors in SSE lanes, x, y and z in the first three (the fourth is never read from a result). Each lane does what
// Bullet's and Vector3's scalar arithmetic does to one element, its sums in their order, so a result taken from
// here holds the same bits.
inline __m128 Lanes(const btVector3& v) {
    return _mm_setr_ps(v.x(), v.y(), v.z(), 0.0f);
}
inline __m128 Lanes(const Vector3& v) {
    return _mm_setr_ps(v.x, v.y, v.z, 0.0f);
}
inline btVector3 BtOf(__m128 v) {
    alignas(16) float r[4];
    _mm_store_ps(r, v);
    return btVector3(r[0], r[1], r[2]);
}
inline Vector3 Vector3Of(__m128 v) {
    alignas(16) float r[4];
    _mm_store_ps(r, v);
    return {r[0], r[1], r[2]};
}
// Into a Vector3 in place: x and y, then z.
[[gnu::always_inline]] inline void Store(Vector3& to, __m128 v) {
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    _mm_storel_pi(reinterpret_cast<__m64*>(&to.x), v);
    _mm_store_ss(&to.z, _mm_movehl_ps(v, v));
}
// a x b: (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x).
[[gnu::always_inline]] inline __m128 Cross(__m128 a, __m128 b) {
    const __m128 aYZX = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 aZXY = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 bYZX = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 bZXY = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
    return _mm_sub_ps(_mm_mul_ps(aYZX, bZXY), _mm_mul_ps(aZXY, bYZX));
}

}  // namespace sortie::engine::detail
