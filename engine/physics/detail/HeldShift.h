#pragma once

// Private to engine/physics: whether a welded body's boxes still hold it, in SSE lanes. Never include from outside
// this folder.

#include <xmmintrin.h>

#include <LinearMath/btScalar.h>
#include <LinearMath/btTransform.h>

namespace sortie::engine::detail {

// PhysicsWorld::Impl::HeldBoxesHold worked out in SSE lanes: the carrier's frame now against ref, the frame the boxes
// were set from, with the slack of the boxes on each axis, the reach of the shapes and the room for roundings. Each
// lane does what the scalar arithmetic does to one element, its sums in their order (each row's squares x, y then
// z, then the rows in order), and a comparison with a value that is not a number fails in both: the same answer.
[[gnu::always_inline]] inline bool HeldShiftInside(const btTransform& now, const btTransform& ref,
                                                   const btVector3& slackLo, const btVector3& slackHi, btScalar reach,
                                                   btScalar rounding) {
    auto load = [](const btVector3& v) { return _mm_loadu_ps(v.m_floats); };
    const btMatrix3x3& a = now.getBasis();
    const btMatrix3x3& b = ref.getBasis();
    __m128 d0 = _mm_sub_ps(load(a[0]), load(b[0]));
    __m128 d1 = _mm_sub_ps(load(a[1]), load(b[1]));
    __m128 d2 = _mm_sub_ps(load(a[2]), load(b[2]));
    d0 = _mm_mul_ps(d0, d0);
    d1 = _mm_mul_ps(d1, d1);
    d2 = _mm_mul_ps(d2, d2);
    __m128 d3 = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(d0, d1, d2, d3);  // d0: every row's x squared, d1 its y, d2 its z
    const __m128 rows = _mm_add_ps(_mm_add_ps(d0, d1), d2);
    const float sum = (_mm_cvtss_f32(rows) + _mm_cvtss_f32(_mm_shuffle_ps(rows, rows, _MM_SHUFFLE(1, 1, 1, 1)))) +
                      _mm_cvtss_f32(_mm_shuffle_ps(rows, rows, _MM_SHUFFLE(2, 2, 2, 2)));
    const btScalar pad = btSqrt(sum) * reach + rounding;
    const __m128 pads = _mm_set1_ps(pad);
    const __m128 shift = _mm_sub_ps(load(now.getOrigin()), load(ref.getOrigin()));
    const __m128 inside = _mm_and_ps(_mm_cmple_ps(_mm_add_ps(load(slackLo), pads), shift),
                                     _mm_cmple_ps(shift, _mm_sub_ps(load(slackHi), pads)));
    return (_mm_movemask_ps(inside) & 7) == 7;
}

}  // namespace sortie::engine::detail
