#include "engine/render/CullView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace sortie::engine {

// Each value as Camera::Sees forms it, by the same operations in the same order. The eye's rotation and position
// come from one walk up the camera's chain: it has usually moved since the last frame, and rotation() then
// position() would walk it twice.
CullView::CullView(const Camera& camera) : camera_(camera) {
    Quaternion rotation;
    camera.transform()->ReadWorldPose(eye_, rotation);
    inverse_ = Quaternion::Inverse(rotation);
    finiteTurn_ = std::isfinite(inverse_.x) && std::isfinite(inverse_.y) && std::isfinite(inverse_.z) &&
                  std::isfinite(inverse_.w);
}

void CullView::FindSides() const {
    sidesFound_ = true;
    if (camera_.orthographic) {
        halfWidth_ = camera_.orthographicSize * camera_.aspect();
        return;
    }
    const float ty = std::tan(camera_.fieldOfView * Mathf::Deg2Rad * 0.5f), tx = ty * camera_.aspect();
    sides_[0] = Vector3(1, 0, tx).normalized();
    sides_[1] = Vector3(-1, 0, tx).normalized();
    sides_[2] = Vector3(0, 1, ty).normalized();
    sides_[3] = Vector3(0, -1, ty).normalized();
    finiteSides_ = true;
    for (const Vector3& n : sides_)
        finiteSides_ = finiteSides_ && std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z);
}

bool CullView::Outside(const Vector3& n, float d, const Vector3& c, const Vector3& ax, const Vector3& ay,
                       const Vector3& az, bool point) {
    if (point) return Vector3::Dot(n, c) + d < 0.0f;
    const float radius = std::abs(Vector3::Dot(n, ax)) + std::abs(Vector3::Dot(n, ay)) + std::abs(Vector3::Dot(n, az));
    return Vector3::Dot(n, c) + d + radius < 0.0f;
}

bool CullView::Sees(const Bounds& b, int layer) const {
    const Camera& cam = camera_;
    if (layer < 0 || layer > 31 || (cam.cullingMask & (1 << layer)) == 0) return false;
    const Quaternion& inv = inverse_;
    const Vector3 c = inv * (b.center - eye_);
    // A point's half-sizes turn to zeros whatever their signs: their reach along a finite normal is +0.
    const bool point =
        pointsWithoutReach && finiteTurn_ && b.extents.x == 0.0f && b.extents.y == 0.0f && b.extents.z == 0.0f;
    Vector3 ax, ay, az;
    if (!point) {
        ax = inv * Vector3(b.extents.x, 0.0f, 0.0f);
        ay = inv * Vector3(0.0f, b.extents.y, 0.0f);
        az = inv * Vector3(0.0f, 0.0f, b.extents.z);
    }
    float far = cam.farClipPlane;
    const float cull = cam.layerCullDistances[layer];
    if (cull > 0.0f) {
        if (cam.layerCullSpherical) {
            if (Vector3::Distance(b.center, eye_) > cull) return false;
        } else {
            far = std::min(far, cull);
        }
    }
    if (Outside({0.0f, 0.0f, 1.0f}, -cam.nearClipPlane, c, ax, ay, az, point) ||
        Outside({0.0f, 0.0f, -1.0f}, far, c, ax, ay, az, point))
        return false;
    if (!sidesFound_) FindSides();
    if (cam.orthographic) {
        const float h = cam.orthographicSize, w = halfWidth_;
        return !(Outside({1, 0, 0}, w, c, ax, ay, az, point) || Outside({-1, 0, 0}, w, c, ax, ay, az, point) ||
                 Outside({0, 1, 0}, h, c, ax, ay, az, point) || Outside({0, -1, 0}, h, c, ax, ay, az, point));
    }
    // Side planes whose normals are not all finite numbers take a point's reach as any box's.
    const bool bare = point && finiteSides_;
    if (point && !bare) {
        ax = inv * Vector3(b.extents.x, 0.0f, 0.0f);
        ay = inv * Vector3(0.0f, b.extents.y, 0.0f);
        az = inv * Vector3(0.0f, 0.0f, b.extents.z);
    }
    return !(Outside(sides_[0], 0.0f, c, ax, ay, az, bare) || Outside(sides_[1], 0.0f, c, ax, ay, az, bare) ||
             Outside(sides_[2], 0.0f, c, ax, ay, az, bare) || Outside(sides_[3], 0.0f, c, ax, ay, az, bare));
}

}  // namespace sortie::engine
