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
    // less it, times m, own's element plus that, the sum plus that.
    __m128 sum[3] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    const __m128 lane[3] = {_mm_castsi128_ps(_mm_setr_epi32(-1, 0, 0, 0)),
                            _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, 0)),
                            _mm_castsi128_ps(_mm_setr_epi32(0, 0, -1, 0))};
    auto add = [&com, &sum, &lane](const __m128 own[3], float m, const btVector3& at) {
        const btVector3 d = at - com;
        const __m128 dd = _mm_set1_ps(d.length2());
        const __m128 dLanes = Lanes(d);
        const __m128 mLanes = _mm_set1_ps(m);
        const __m128 across[3] = {_mm_shuffle_ps(dLanes, dLanes, _MM_SHUFFLE(0, 0, 0, 0)),
                                  _mm_shuffle_ps(dLanes, dLanes, _MM_SHUFFLE(1, 1, 1, 1)),
                                  _mm_shuffle_ps(dLanes, dLanes, _MM_SHUFFLE(2, 2, 2, 2))};
        for (int i = 0; i < 3; ++i) {
            const __m128 diagonal = _mm_and_ps(dd, lane[i]);  // dd in lane i, +0 elsewhere
            const __m128 term = _mm_mul_ps(_mm_sub_ps(diagonal, _mm_mul_ps(dLanes, across[i])), mLanes);
            sum[i] = _mm_add_ps(sum[i], _mm_add_ps(own[i], term));
        }
    };
    const __m128 ownRows[3] = {_mm_setr_ps(ownMoments.x, 0, 0, 0), _mm_setr_ps(0, ownMoments.y, 0, 0),
                               _mm_setr_ps(0, 0, ownMoments.z, 0)};
    add(ownRows, ownMass, ownCom);
    for (const BodyRec* a : welds) {
        const BodyRec::FoldShare& s = a->foldShare;
        const __m128 rows[3] = {Lanes(s.turned[0]), Lanes(s.turned[1]), Lanes(s.turned[2])};
        add(rows, s.m, s.at);
    }
    alignas(16) float r[3][4];
    for (int i = 0; i < 3; ++i)
        _mm_store_ps(r[i], sum[i]);
    return btMatrix3x3(r[0][0], r[0][1], r[0][2], r[1][0], r[1][1], r[1][2], r[2][0], r[2][1], r[2][2]);
}

}  // namespace sortie::engine::detail
