#include "engine/physics/detail/WeldFold.h"

#include <emmintrin.h>

#include "engine/physics/detail/BulletRecords.h"

namespace sortie::engine::detail {

namespace {

// x, y and z in the first three lanes; the fourth, a btVector3's unused w, is never read from a result.
__m128 Lanes(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

}  // namespace

btMatrix3x3 FoldInertia(const Vector3& ownMoments, float ownMass, const btVector3& ownCom,
                        const std::vector<BodyRec*>& welds, const btVector3& com, bool lanes) {
    if (!lanes) {
        auto add = [&com](btMatrix3x3& sum, const btMatrix3x3& own, float m, const btVector3& at) {
            const btVector3 d = at - com;
            const btScalar dd = d.length2();
            // Row by row, each element as own + m * ((i == k ? dd : 0) - d[i] * d[k]).
            for (int i = 0; i < 3; ++i) {
                btVector3 diagonal(0, 0, 0);
                diagonal[i] = dd;
                sum[i] += own[i] + (diagonal - d * d[i]) * m;
            }
        };
        const Vector3& v = ownMoments;
        btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
        add(inertia, btMatrix3x3(v.x, 0, 0, 0, v.y, 0, 0, 0, v.z), ownMass, ownCom);
        for (const BodyRec* a : welds) {
            const BodyRec::FoldShare& s = a->foldShare;
            add(inertia, s.turned, s.m, s.at);
        }
        return inertia;
    }
    // Each lane of a row does what the scalar sums do to that row's element: d[k] * d[i], the diagonal's element
    // less it, times m, own's element plus that, the sum plus that. The rows stay in registers: every step is
    // written out for each of the three.
    __m128 sum0 = _mm_setzero_ps(), sum1 = _mm_setzero_ps(), sum2 = _mm_setzero_ps();
    const __m128 lane0 = _mm_castsi128_ps(_mm_setr_epi32(-1, 0, 0, 0));
    const __m128 lane1 = _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, 0));
    const __m128 lane2 = _mm_castsi128_ps(_mm_setr_epi32(0, 0, -1, 0));
    const __m128 comLanes = Lanes(com);
    auto add = [&](__m128 own0, __m128 own1, __m128 own2, float m, const btVector3& at) {
        // d = at - com lane by lane, and its length squared as btVector3::length2 adds it: x², y², z² in order.
        const __m128 dLanes = _mm_sub_ps(Lanes(at), comLanes);
        const __m128 across0 = _mm_shuffle_ps(dLanes, dLanes, _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 across1 = _mm_shuffle_ps(dLanes, dLanes, _MM_SHUFFLE(1, 1, 1, 1));
        const __m128 across2 = _mm_shuffle_ps(dLanes, dLanes, _MM_SHUFFLE(2, 2, 2, 2));
        const __m128 squares = _mm_mul_ps(dLanes, dLanes);
        const __m128 dd = _mm_add_ss(_mm_add_ss(squares, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(1, 1, 1, 1))),
                                     _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(2, 2, 2, 2)));
        const __m128 ddLanes = _mm_shuffle_ps(dd, dd, _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 mLanes = _mm_set1_ps(m);
        // dd in lane i, +0 elsewhere
        const __m128 term0 = _mm_mul_ps(_mm_sub_ps(_mm_and_ps(ddLanes, lane0), _mm_mul_ps(dLanes, across0)), mLanes);
        const __m128 term1 = _mm_mul_ps(_mm_sub_ps(_mm_and_ps(ddLanes, lane1), _mm_mul_ps(dLanes, across1)), mLanes);
        const __m128 term2 = _mm_mul_ps(_mm_sub_ps(_mm_and_ps(ddLanes, lane2), _mm_mul_ps(dLanes, across2)), mLanes);
        sum0 = _mm_add_ps(sum0, _mm_add_ps(own0, term0));
        sum1 = _mm_add_ps(sum1, _mm_add_ps(own1, term1));
        sum2 = _mm_add_ps(sum2, _mm_add_ps(own2, term2));
    };
    add(_mm_setr_ps(ownMoments.x, 0, 0, 0), _mm_setr_ps(0, ownMoments.y, 0, 0), _mm_setr_ps(0, 0, ownMoments.z, 0),
        ownMass, ownCom);
    for (const BodyRec* a : welds) {
        const BodyRec::FoldShare& s = a->foldShare;
        add(Lanes(s.turned[0]), Lanes(s.turned[1]), Lanes(s.turned[2]), s.m, s.at);
    }
    const __m128 sum[3] = {sum0, sum1, sum2};
    alignas(16) float r[3][4];
    for (int i = 0; i < 3; ++i)
        _mm_store_ps(r[i], sum[i]);
    return btMatrix3x3(r[0][0], r[0][1], r[0][2], r[1][0], r[1][1], r[1][2], r[2][0], r[2][1], r[2][2]);
}

}  // namespace sortie::engine::detail
