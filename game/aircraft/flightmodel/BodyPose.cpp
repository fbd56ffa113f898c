/*
 * Records the chain of transforms from a part up to the body and reduces it to one pose in the
 * body's frame. Bind must run first; Get then recomputes that pose if a recorded local value has
 * changed and applies the body's current world pose. The pointers are not owned, and a change of
 * parent is noticed only by another Bind.
 */
#include "game/aircraft/flightmodel/BodyPose.h"

namespace sortie {

using engine::Quaternion;
using engine::Vector3;

void BodyPose::Bind(const engine::Transform* part, const engine::Transform* body) {
    part_ = part;
    body_ = body;
    depth_ = 0;
    below_ = false;
    if (part == nullptr || body == nullptr || part == body) return;
    // With two transforms between part and body, the body is met at depth 3 and accepted; with
    // three, the depth reaches 4 first and Get falls back to the part's own world pose.
    for (const engine::Transform* t = part; t != nullptr && depth_ < kMaxDepth; t = t->parent()) {
        if (t == body) {
            below_ = true;
            break;
        }
        links_[static_cast<std::size_t>(depth_++)].transform = t;
    }
    if (below_) Relate();
}

bool BodyPose::Stale() const {
    for (int i = 0; i < depth_; ++i) {
        const Link& l = links_[static_cast<std::size_t>(i)];
        const engine::Transform* t = l.transform;
        // Exact comparisons: any write, however small, is a new pose.
        const Vector3& p = t->localPosition();
        const Quaternion& q = t->localRotation();
        const Vector3& s = t->localScale();
        if (p.x != l.position.x || p.y != l.position.y || p.z != l.position.z || q.x != l.rotation.x ||
            q.y != l.rotation.y || q.z != l.rotation.z || q.w != l.rotation.w || s.x != l.scale.x || s.y != l.scale.y ||
            s.z != l.scale.z)
            return true;
    }
    return false;
}

// The same composition as the world matrices: a point in the part goes through each parent's scale, rotation and
// offset in turn.
void BodyPose::Relate() {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    for (int i = 0; i < depth_; ++i) {
        Link& l = links_[static_cast<std::size_t>(i)];
        l.position = l.transform->localPosition();
        l.rotation = l.transform->localRotation();
        l.scale = l.transform->localScale();
        // Links run from the part outwards. A part at (1, 0, 0) under an unrotated parent of scale
        // 2 at (0, 0, 3) ends at (2, 0, 3).
        position = l.rotation * Vector3::Scale(l.scale, position) + l.position;
        rotation = l.rotation * rotation;
    }
    positionInBody_ = position;
    rotationInBody_ = rotation;
}

void BodyPose::Get(Quaternion& rotation, Vector3& position) {
    if (!below_) {
        rotation = part_ != nullptr ? part_->rotation() : Quaternion::identity();
        position = part_ != nullptr ? part_->position() : Vector3::zero();
        return;
    }
    if (Stale()) Relate();
    rotation = body_->rotation() * rotationInBody_;
    position = body_->TransformPoint(positionInBody_);
}

}  // namespace sortie
