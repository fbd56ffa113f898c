/*
 * Turns a wheel collider's ground contact into a 0..1 compression and uses it as the playback
 * position of a leg animation, while spinning the wheel model and easing the spring. Awake settles
 * isRemote before Start reads it; Start then captures the spring that Update changes and writes
 * back each frame. A missing collider or an unseen wheel skips the whole frame's work.
 */
#include "game/flightkit/VantoSkyra_WheelSuspensionAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/aircraft/animation/RemoteCopy.h"

namespace sortie {

using engine::Mathf;

// The gap between tyre bottom and ground as a share of the travel, inverted. With the leg at 2.0,
// radius 0.4, ground at 1.45 and travel 0.3, the gap is 0.15, so the result is 1 - 0.5 = 0.5.
float VantoSkyra_WheelSuspensionAnimator::Compression(float legHeight, float radius, float groundHeight,
                                                      float suspensionDistance) {
    // Written as a negated test so that a NaN distance also gives 0.
    if (!(suspensionDistance > 0.0f)) return 0.0f;
    return Mathf::Clamp01(1.0f - (legHeight - radius - groundHeight) / suspensionDistance);
}

void VantoSkyra_WheelSuspensionAnimator::Awake() {
    // Only ever sets the flag, so a copy already marked remote stays remote.
    if (remote::IsRemoteCopy(gameObject())) isRemote = true;
}

void VantoSkyra_WheelSuspensionAnimator::Start() {
    t = transform();
    if (!wheelRender && tWheel) wheelRender = tWheel->gameObject()->GetComponent<engine::Renderer>();
    engine::WheelCollider* w = wheel.get();
    if (w == nullptr) return;
    // The longer travel is also what Update divides by when it works out the compression.
    if (isRemote) w->suspensionDistance += kRemoteExtraTravel;
    spring = w->suspensionSpring;
    saved_targetSpringPosition = spring.targetPosition;
}

bool VantoSkyra_WheelSuspensionAnimator::Visible() const {
    // Visibility only saves work while something renders: with no renderer or no camera every wheel animates.
    const engine::Renderer* r = wheelRender.get();
    return r == nullptr || engine::Camera::main() == nullptr || r->isVisible();
}

int VantoSkyra_WheelSuspensionAnimator::StateHash() {
    if (!hashed_ || hashedName_ != animationName) {
        hashedName_ = animationName;
        stateHash_ = engine::Animator::StringToHash(animationName);
        hashed_ = true;
    }
    return stateHash_;
}

void VantoSkyra_WheelSuspensionAnimator::Update() {
    engine::WheelCollider* w = wheel.get();
    if (w == nullptr || !Visible()) return;
    // Runs before the act test and before this frame's compression is known: it shows the last
    // computed value, and with act off the leg holds that pose.
    if (engine::Animator* a = animator.get(); a != nullptr && !animationName.empty())
        a->Play(StateHash(), animationLayer, suspensionOutput);
    if (!act) return;
    const float dt = engine::Time::deltaTime();
    const bool grounded = w->GetGroundHit(wheelHit);
    const float leg = w->transform()->TransformPoint(w->center).y;
    suspensionOutput = grounded ? Compression(leg, w->radius, wheelHit.point.y, w->suspensionDistance) : 0.0f;
    // One rpm is 360 / 60 = 6 degrees a second: 100 rpm over 0.02 s turns the wheel 12 degrees.
    if (tWheel) tWheel->Rotate(engine::Vector3::right(), spinDirection * w->rpm() * dt * 6.0f);
    // On the ground the spring eases back to its own target; in the air toward full extension.
    if (grounded)
        spring.targetPosition += (saved_targetSpringPosition - spring.targetPosition) * Mathf::Clamp01(dt);
    else
        spring.targetPosition += (0.0f - spring.targetPosition) * Mathf::Clamp01(2.0f * dt);
    // The easing works on the member copy, so the collider sees it only through this write.
    w->suspensionSpring = spring;
}

}  // namespace sortie

using sortie::VantoSkyra_WheelSuspensionAnimator;
SORTIE_REGISTER(VantoSkyra_WheelSuspensionAnimator) {
    using W = VantoSkyra_WheelSuspensionAnimator;
    c.Field("wheel", &W::wheel);
    c.Field("tWheel", &W::tWheel);
    c.Field("animator", &W::animator);
    c.Field("animationName", &W::animationName);
    c.Field("animationLayer", &W::animationLayer);
    c.Field("spinDirection", &W::spinDirection);
    c.Field("act", &W::act);
    c.Field("wheelRender", &W::wheelRender);
    c.Field("isRemote", &W::isRemote);
}
