#pragma once

#include <array>

#include "engine/core/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

class Camera;

// What Camera::Sees reads of its camera, worked out once for a pass over many boxes: the eye's pose, the aspect and
// the side planes. Sees gives what the camera's Sees gives for every box and layer, to the bit, as long as the
// camera is neither moved nor changed meanwhile.
class CullView {
public:
    explicit CullView(const Camera& camera);

    bool Sees(const Bounds& b, int layer) const;

private:
    // n·v + d >= 0 keeps the inside; the box is out when even its nearest corner lies behind.
    static bool Outside(const Vector3& n, float d, const Vector3& c, const Vector3& ax, const Vector3& ay,
                        const Vector3& az);

    Quaternion inverse_;  // of the eye's rotation
    Vector3 eye_;
    int cullingMask_ = 0;
    std::array<float, 32> layerCullDistances_{};
    bool layerCullSpherical_ = false;
    bool orthographic_ = false;
    float near_ = 0.0f;
    float far_ = 0.0f;
    float halfHeight_ = 0.0f;  // orthographic
    float halfWidth_ = 0.0f;
    Vector3 sides_[4];  // perspective: right, left, top, bottom
};

}  // namespace sortie::engine
