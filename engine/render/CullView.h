#pragma once

#include "engine/core/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

class Camera;

// What Camera::Sees reads of its camera, worked out once for a pass over many boxes: the eye's pose, and the side
// planes when a box first gets as far as them. Sees gives what the camera's Sees gives for every box and layer, to
// the bit, as long as the camera is neither moved nor changed meanwhile.
class CullView {
public:
    explicit CullView(const Camera& camera);

    bool Sees(const Bounds& b, int layer) const;

    // A box of no size (a point: a line renderer with no points yet, say) is tested by its centre alone: the reach of
    // its half-sizes along any plane's normal is +0, which turns no sum's sign, so the answer is the same. Only while
    // the eye's rotation and the planes' normals are finite numbers (0 times an infinity would not be 0). False:
    // every box by its reach, for comparing the two.
    static inline bool pointsWithoutReach = true;

private:
    // n·v + d >= 0 keeps the inside; the box is out when even its nearest corner lies behind (a point: when it does).
    static bool Outside(const Vector3& n, float d, const Vector3& c, const Vector3& ax, const Vector3& ay,
                        const Vector3& az, bool point);
    void FindSides() const;

    const Camera& camera_;
    Quaternion inverse_;  // of the eye's rotation
    Vector3 eye_;
    bool finiteTurn_ = false;  // every element of inverse_ is a finite number
    mutable bool sidesFound_ = false;
    mutable bool finiteSides_ = false;  // and so are those of the side planes' normals
    mutable float halfWidth_ = 0.0f;    // orthographic; the half height is the camera's size
    mutable Vector3 sides_[4];          // perspective: right, left, top, bottom
};

}  // namespace sortie::engine
