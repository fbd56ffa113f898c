/*
 * Takes a released store through two phases, told apart by submergeMode_: the fall, which is left
 * to physics, and the run, in which each physics step sets heading, speed and height directly.
 * Fire sets act, and until then neither phase does anything. Entering the water starts the run and
 * schedules the arming and the removal; there is no way back to the fall.
 */
#include "game/weapons/ordnance/SimTorpedo.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/weapons/ordnance/SimBomb.h"
#include "game/weapons/ordnance/WeaponDamage.h"

namespace sortie {

void SimTorpedo::Start() {
    if (waterTrail) waterTrail->SetActive(false);
    if (engine::GameObject* sea = world().FindWithTag("SeaLevel")) tSeaLevel_ = sea->transform();
}

void SimTorpedo::FixedUpdate() {
    if (!act) return;
    auto* body = GetComponent<engine::Rigidbody>();
    if (!submergeMode_) {
        // A drop onto a ship's deck sets nothing off: the warhead arms only in the water.
        if (body != nullptr) forwardSpeed_ms = body->velocity().magnitude();
        // Repeated on each falling step, so an arming from elsewhere lasts no longer than until
        // the next one.
        if (simBomb) simBomb->SetArmed(false);
        return;
    }
    const float dt = world().deltaTime();
    // From here the position is set by hand, so gravity and collisions must no longer move the
    // body.
    if (body != nullptr) body->isKinematic = true;
    engine::Transform* t = transform();
    // Keeps the yaw and drops pitch and roll, which makes the forward axis horizontal however
    // steeply the torpedo came in.
    const engine::Vector3 heading = engine::Vector3(0.0f, t->eulerAngles().y, 0.0f);
    t->SetRotation(engine::Quaternion::Euler(heading));
    // Starts from the last falling speed and closes in on the running speed: at 62 m/s with a
    // maximum of 22, a step of 0.02 s gives 62 - 40 * 0.02 = 61.2. The cap at 1 keeps a step
    // longer than a second from overshooting.
    forwardSpeed_ms += (maxForwardSpeed_ms - forwardSpeed_ms) * std::min(1.0f, dt);
    engine::Vector3 p = t->position() + t->forward() * (forwardSpeed_ms * dt);
    // Read afresh on each step, so the torpedo follows a sea object that moves; without one the
    // surface is taken as height 0.
    p.y = tSeaLevel_ ? tSeaLevel_->position().y : 0.0f;
    t->SetPosition(p);
}

void SimTorpedo::OnTriggerEnter(engine::Collider* other) {
    // The submerged test makes water entry count once; a second water collider would otherwise add
    // another splash and another pair of timers.
    if (!act || submergeMode_ || other == nullptr || other->gameObject()->layer() != WeaponDamage::kWaterLayer) return;
    if (torpedoRender) torpedoRender->SetEnabled(false);
    if (waterImpactSplash)
        world().Instantiate(waterImpactSplash.get(), transform()->position(), engine::Quaternion::identity(),
                            transform());
    // Both times run from water entry: by default the trail and the warhead come on after 1 s and
    // the object is removed after 100 s.
    Invoke("TurnOnWaterTrail", kArmingSeconds);
    Invoke("DestroyTorpedo", engineDuration_s);
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Stop();
    // This also ends the disarming in FixedUpdate, without which the arming in TurnOnWaterTrail
    // would be undone on the next step.
    submergeMode_ = true;
}

void SimTorpedo::TurnOnWaterTrail() {
    if (simBomb) simBomb->SetArmed(true);
    if (waterTrail) waterTrail->SetActive(true);
}

void SimTorpedo::DestroyTorpedo() {
    engine::Object::Destroy(gameObject());
}

}  // namespace sortie

using sortie::SimTorpedo;
SORTIE_REGISTER(SimTorpedo) {
    c.Field("simBomb", &SimTorpedo::simBomb);
    c.Field("ASL", &SimTorpedo::ASL);
    c.Field("maxForwardSpeed_ms", &SimTorpedo::maxForwardSpeed_ms);
    c.Field("forwardSpeed_ms", &SimTorpedo::forwardSpeed_ms);
    c.Field("waterTrail", &SimTorpedo::waterTrail);
    c.Field("waterImpactSplash", &SimTorpedo::waterImpactSplash);
    c.Field("torpedoRender", &SimTorpedo::torpedoRender);
    c.Field("engineDuration_s", &SimTorpedo::engineDuration_s);
    c.Field("act", &SimTorpedo::act);
    c.Method("Fire", &SimTorpedo::Fire);
    c.Method("TurnOnWaterTrail", &SimTorpedo::TurnOnWaterTrail);
    c.Method("DestroyTorpedo", &SimTorpedo::DestroyTorpedo);
}
