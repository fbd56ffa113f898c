/*
 * Each physics step first fills whichever reference is missing, target before lookAtTarget, and
 * returns; the camera moves only once both are held. It then eases heading and height towards the
 * target, places itself behind it and turns to the second object.
 */
#include "game/foundation/SmoothFollowCSharp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace sortie {

namespace {

engine::Transform* Tagged(const std::string& tag) {
    if (tag.empty()) return nullptr;
    engine::GameObject* go = engine::GameObject::FindWithTag(tag);
    return go != nullptr ? go->transform() : nullptr;
}

}  // namespace

void SmoothFollowCSharp::FixedUpdate() {
    using engine::Mathf;
    if (!target) {
        engine::Transform* found = Tagged(targetTag);
        // A tagged object without a parent leaves target empty, so the search repeats next step.
        if (found != nullptr && useTargetParent) found = found->parent();
        target = found;
        return;
    }
    if (!lookAtTarget) {
        lookAtTarget = Tagged(lookAtTargetTag);
        return;
    }
    engine::Transform* self = transform();
    const float dt = engine::Time::deltaTime();
    // LerpAngle takes the short way round: from 350 towards 10 degrees at 3/s and a 0.02 s step
    // gives 351.2. The clamp keeps a long step from overshooting.
    const float heading =
        Mathf::LerpAngle(self->eulerAngles().y, target->eulerAngles().y, Mathf::Clamp01(rotationDamping * dt));
    const float y = Mathf::Lerp(self->position().y, target->position().y + height, Mathf::Clamp01(heightDamping * dt));
    // Only the heading is used, so the target's pitch and roll do not swing the camera.
    engine::Vector3 position =
        target->position() - engine::Quaternion::Euler(0, heading, 0) * engine::Vector3::forward() * distance;
    // The eased height replaces the one taken from the target.
    position.y = y;
    self->SetPosition(position);
    // Comes last, since the view direction depends on the new position.
    self->LookAt(lookAtTarget.get());
}

}  // namespace sortie

using sortie::SmoothFollowCSharp;
SORTIE_REGISTER(SmoothFollowCSharp) {
    c.Field("target", &SmoothFollowCSharp::target);
    c.Field("targetTag", &SmoothFollowCSharp::targetTag);
    c.Field("useTargetParent", &SmoothFollowCSharp::useTargetParent);
    c.Field("lookAtTarget", &SmoothFollowCSharp::lookAtTarget);
    c.Field("lookAtTargetTag", &SmoothFollowCSharp::lookAtTargetTag);
    c.Field("distance", &SmoothFollowCSharp::distance);
    c.Field("height", &SmoothFollowCSharp::height);
    c.Field("heightDamping", &SmoothFollowCSharp::heightDamping);
    c.Field("rotationDamping", &SmoothFollowCSharp::rotationDamping);
}
