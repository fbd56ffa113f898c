/*
 * Turns a head a little further each frame toward a target, within yaw and pitch limits, or back
 * to the pose found in Start. LateUpdate works out a goal rotation and eases toward it; clearing
 * target, which StopLookAtTarget does on a timer, is enough to send the head back.
 */
#include "game/ai/flight/AIHeadLookAt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "game/foundation/Utilities.h"

namespace sortie {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void AIHeadLookAt::Start() {
    if (head) initialLocalRotation = head->localRotation();
}

void AIHeadLookAt::LateUpdate() {
    engine::Transform* h = head.get();
    if (h == nullptr) return;
    if (const engine::Renderer* r = headRender.get(); r != nullptr && !r->isVisible()) return;
    Quaternion goal = initialLocalRotation;
    if (const engine::Transform* aim = target.get()) {
        // A downed target is watched a while longer; one timer, so the look lasts its drawn time.
        if (Utilities::CheckTargetDowned(aim) && !IsInvoking("StopLookAtTarget"))
            Invoke("StopLookAtTarget", engine::Random::Range(kDownedLookMin, kDownedLookMax));
        const Vector3 toTarget = (aim->position() - h->position()).normalized();
        const engine::Transform* frame = h->parent();
        // Taken in the parent's frame, the direction does not depend on the head's own turn, which
        // would otherwise feed back into the goal.
        const Vector3 d = frame != nullptr ? frame->InverseTransformDirection(toTarget) : toTarget;
        const float yaw = std::clamp(std::atan2(d.x, d.z) * Mathf::Rad2Deg, -maxYaw, maxYaw);
        // Rounding can push d.y just past 1, where asin gives NaN, hence the inner clamp. A target
        // above gives a negative pitch: d.y = 0.5 gives -30 degrees.
        const float pitch = std::clamp(-std::asin(std::clamp(d.y, -1.0f, 1.0f)) * Mathf::Rad2Deg, -maxPitch, maxPitch);
        goal = initialLocalRotation * Quaternion::Euler(pitch, yaw, 0.0f);
    }
    h->SetLocalRotation(Quaternion::Slerp(h->localRotation(), goal, world().deltaTime() * rotationSpeed));
}

void AIHeadLookAt::StopLookAtTarget() {
    target = nullptr;
}

}  // namespace sortie

using sortie::AIHeadLookAt;
SORTIE_REGISTER(AIHeadLookAt) {
    c.Field("head", &AIHeadLookAt::head);
    c.Field("maxYaw", &AIHeadLookAt::maxYaw);
    c.Field("maxPitch", &AIHeadLookAt::maxPitch);
    c.Field("rotationSpeed", &AIHeadLookAt::rotationSpeed);
    c.Field("headRender", &AIHeadLookAt::headRender);
    c.Field("target", &AIHeadLookAt::target);
    // Must match the string given to Invoke and IsInvoking.
    c.Method("StopLookAtTarget", &AIHeadLookAt::StopLookAtTarget);
}
