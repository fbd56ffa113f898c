/*
 * Each physics step either places the rig on its target or, with none, searches for one by tag. A
 * target found in one step is followed from the next, and a lost one starts the search again.
 */
#include "game/foundation/SmoothFollowCS.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/math/Quaternion.h"

namespace sortie {

void SmoothFollowCS::Awake() {
    t = transform();
}

void SmoothFollowCS::FixedUpdate() {
    if (!isFollowing) return;
    engine::Transform* self = transform();
    if (target) {
        // The player's own aircraft is followed unparented; any other target carries the rig as a child.
        if (targetTag == "Player") {
            self->SetParent(nullptr);
            self->SetPosition(target->position());
        } else {
            self->SetParent(target);
            // Zero offset puts the rig exactly on its parent.
            self->SetLocalPosition(engine::Vector3::zero());
        }
        // Set in world space each step, because a parented rig would otherwise turn with its
        // target.
        self->SetRotation(engine::Quaternion::identity());
        return;
    }
    if (targetTag.empty()) return;
    if (engine::GameObject* go = engine::GameObject::FindWithTag(targetTag)) target = go->transform();
}

void SmoothFollowCS::OnDestroy() {
    // Leaves the target's hierarchy before the rig goes away.
    if (transform()->parent() != nullptr) transform()->SetParent(nullptr);
}

}  // namespace sortie

using sortie::SmoothFollowCS;
SORTIE_REGISTER(SmoothFollowCS) {
    c.Field("targetTag", &SmoothFollowCS::targetTag);
    c.Field("target", &SmoothFollowCS::target);
    c.Field("isFollowing", &SmoothFollowCS::isFollowing);
    c.Field("t", &SmoothFollowCS::t);
}
