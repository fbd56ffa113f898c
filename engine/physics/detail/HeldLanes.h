#pragma once

// Private to engine/physics: a carrier's motion in SSE lanes, for the velocity of each of its welded bodies. Never
// include from outside this folder.

#include <emmintrin.h>

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Vector3.h"

namespace sortie::engine::detail {

// A carrier's body axes (their columns: lane i of col[k] holds row i's element k), its centre of mass in its body
// frame, and the velocities of that centre, with x, y and z in the first three lanes. Each lane does what Bullet's
// scalar products do to one component, its sums in their order, so what is worked out here holds the same bits.
struct CarrierLanes {
    __m128 col[3];
    __m128 com;
    __m128 v, w;

    CarrierLanes(const btMatrix3x3& axes, const Vector3& centre, const btVector3& velocity,
                 const btVector3& angularVelocity) {
        for (int k = 0; k < 3; ++k)
            col[k] = _mm_setr_ps(axes[0][k], axes[1][k], axes[2][k], 0.0f);
        com = _mm_setr_ps(centre.x, centre.y, centre.z, 0.0f);
        v = _mm_setr_ps(velocity.x(), velocity.y(), velocity.z(), 0.0f);
        w = _mm_setr_ps(angularVelocity.x(), angularVelocity.y(), angularVelocity.z(), 0.0f);
    }

    // The velocity of the point at centre (in the body frame) moving with the carrier: v + w x (axes * (centre -
    // com)), as the scalar arithmetic works it out.
    Vector3 PointVelocity(const btVector3& centre) const {
        const __m128 d = _mm_sub_ps(_mm_setr_ps(centre.x(), centre.y(), centre.z(), 0.0f), com);
        const __m128 arm = _mm_add_ps(_mm_add_ps(_mm_mul_ps(col[0], _mm_shuffle_ps(d, d, _MM_SHUFFLE(0, 0, 0, 0))),
                                                 _mm_mul_ps(col[1], _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 1, 1, 1)))),
                                      _mm_mul_ps(col[2], _mm_shuffle_ps(d, d, _MM_SHUFFLE(2, 2, 2, 2))));
        // w x arm: (w.y arm.z - w.z arm.y, w.z arm.x - w.x arm.z, w.x arm.y - w.y arm.x).
        const __m128 wYZX = _mm_shuffle_ps(w, w, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 wZXY = _mm_shuffle_ps(w, w, _MM_SHUFFLE(3, 1, 0, 2));
        const __m128 armYZX = _mm_shuffle_ps(arm, arm, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 armZXY = _mm_shuffle_ps(arm, arm, _MM_SHUFFLE(3, 1, 0, 2));
        const __m128 r = _mm_add_ps(v, _mm_sub_ps(_mm_mul_ps(wYZX, armZXY), _mm_mul_ps(wZXY, armYZX)));
        alignas(16) float f[4];
        _mm_store_ps(f, r);
        return {f[0], f[1], f[2]};
    }
};

}  // namespace sortie::engine::detail
