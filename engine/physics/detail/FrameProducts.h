#pragma once

// Private to engine/physics: products of frames worked out to the same bits as Bullet's with less work. Never include
// from outside this folder. (Hidden: called only within the library, without a look-up.)

#include <btBulletCollisionCommon.h>

namespace sortie::engine::detail {

// frame * btTransform(identity, by), the frame moved by `by` along its own axes, into out without the product of the
// axes with the identity where that gives them back to the bit, the origin worked out as the product works it out.
// Each element of that product sums the element times one and two others times zero: a finite element that is not
// zero comes out as it is, while a zero may change its sign in those sums and an infinite or NaN element makes its
// neighbours' zero terms NaN. False, out untouched, when an element of the axes is one of those: the product is
// needed.
[[gnu::visibility("hidden")]] bool ShiftAlongAxes(const btTransform& frame, const btVector3& by, btTransform& out);

// a * b, each row of the axes worked out in SSE lanes as Bullet's scalar product works out its three elements (the
// same products, summed in the same order; the row's fourth float zero, as its own constructor leaves it), the
// origin as Bullet's.
[[gnu::visibility("hidden")]] btTransform Compose(const btTransform& a, const btTransform& b);

}  // namespace sortie::engine::detail
