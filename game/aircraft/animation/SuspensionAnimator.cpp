/*
 * Samples one wheel's ground contact on a repeating 0.04 s tick and turns it into a compression
 * value, sounds, body forces and model spin. Enabling starts the tick and disabling stops it, but
 * it does nothing until LateStart sets act. Copies still measure, roll and spin, yet skip the
 * forces, the breaking and the touchdown sound. The speed stored at the end of one tick scales the
 * road shock of the next.
 */
#include "game/aircraft/animation/SuspensionAnimator.h"

#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/aircraft/animation/RemoteCopy.h"
#include "game/aircraft/flightmodel/SimAircraft.h"

namespace sortie {

using engine::Mathf;
using engine::Vector3;

// The travel still left, as a share of the full travel, is taken from 1. With the top at 1.0,
// radius 0.3, contact at 0.5 and distance 0.4, 0.2 is left, so the result is 0.5.
float SuspensionAnimator::Compression(float topHeight, float radius, float contactHeight, float suspensionDistance) {
    // The negated test also sends a NaN distance to 0, along with zero and negative ones.
    if (!(suspensionDistance > 0.0f)) return 0.0f;
    return Mathf::Clamp01(1.0f - (topHeight - radius - contactHeight) / suspensionDistance);
}

// Only raises the flag, so a true from the stored field or from SetRemoteMode stays.
void SuspensionAnimator::Awake() {
    if (remote::IsRemoteCopy(gameObject())) isRemote = true;
}

void SuspensionAnimator::Start() {
    _audio = GetComponent<engine::AudioSource>();
    if (engine::WheelCollider* wheel = wc.get()) {
        wheel->wheelDampingRate = 0.01f;
        t = wheel->transform();
    }
    gameObject()->SetLayer(kWheelLayer);
    if (const SimAircraft* body = aircraft.get()) rig = body->myRigid;
    // The rest position is kept because each airborne tick puts the wheel model back to it.
    if (wheelRenderer) orgLocalPos = wheelRenderer->localPosition();
    if (engine::AudioSource* rolling = wheelSoundEffect.get()) {
        rolling->volume = 0.0f;
        rolling->priority = 100;
    }
    Invoke("LateStart", kSettle);
}

void SuspensionAnimator::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SuspensionAnimator::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SuspensionAnimator::OnDestroy() {
    // A lost wheel tells the gear, which hides its wheel objects.
    if (SimAircraft* body = aircraft.get(); body != nullptr && body->gameObject()->activeInHierarchy())
        body->BroadcastMessage("LandingGearFailed");
}

// Returns the upward load in newtons for the caller to apply; only the paved branch also pushes
// the body itself. At 20 m/s and a factor of 15, pavement gives 0 to 1500 N and other ground up to
// 3600 N.
float SuspensionAnimator::RoadShock(const engine::Collider* ground) {
    engine::Rigidbody* body = rig.get();
    if (ground != nullptr && ground->CompareTag("PavedSurface")) {
        // Rolling drag on a runway, then a light shake.
        if (body != nullptr) body->AddForce(body->velocity() * -kPavedDrag);
        return engine::Random::Range(0.0f, 5.0f) * speed * roadShockFactor;
    }
    // Lies above the limit on purpose, so the caller's load test trips: 45000 + 1000 = 46000 N by
    // default. It comes before the null-body test, so a crater breaks the wheel even without a
    // body.
    if (ground != nullptr && ground->CompareTag("CraterSurface")) return maxWheelLoad + kCraterExcess;
    if (body == nullptr) return 0.0f;
    return engine::Random::Range(0.0f, 12.0f) * speed * roadShockFactor;
}

void SuspensionAnimator::SlowUpdate() {
    if (!act) return;
    engine::WheelCollider* wheel = wc.get();
    if (wheel == nullptr) return;
    engine::WheelHit hit;
    if (wheel->GetGroundHit(hit)) {
        const Vector3 top = wheel->transform()->TransformPoint(wheel->center);
        suspensionOutput = Compression(top.y, wheel->radius, hit.point.y, wheel->suspensionDistance);
        if (!isRemote) {
            const float load = RoadShock(hit.collider);
            if (load > maxWheelLoad) {
                wheel->steerAngle = kBreakSteer;
                // The check keeps further overloaded ticks from queueing a second destruction
                // during the delay.
                if (!IsInvoking("DestroyWheel")) Invoke("DestroyWheel", kBreakDelay);
            }
            if (engine::Rigidbody* body = rig.get()) body->AddForceAtPosition(Vector3::up() * load, top);
        }
        if (engine::AudioSource* rolling = wheelSoundEffect.get())
            rolling->volume = aircraft ? aircraft->fwdGndspeed * kRollingVolume : 0.0f;
        // isTouchDown still holds the last tick's state here, so the sound plays on the first tick
        // of contact only. Setting the flag earlier would silence it.
        if (!isTouchDown && !isRemote && _audio) _audio->Play();
        isTouchDown = true;
    } else {
        suspensionOutput = 0.0f;
        if (engine::AudioSource* rolling = wheelSoundEffect.get())
            rolling->volume += (0.0f - rolling->volume) * Mathf::Clamp01(engine::Time::time() * 0.0001f);
        if (wheelRenderer) wheelRenderer->SetLocalPosition(orgLocalPos);
        isTouchDown = false;
    }
    // The wheel spins on copies too.
    speed = rig ? rig->velocity().magnitude() : 0.0f;
    if (engine::Transform* model = wheelRenderer.get()) {
        const float degrees = spinDirection * wheel->rpm() / 360.0f * Mathf::Rad2Deg;
        model->Rotate(spinAround_right ? Vector3::right() : Vector3::up(), degrees);
    }
}

// Takes the wheel's parent object with everything below it, or the wheel's own object when it has
// no parent.
void SuspensionAnimator::DestroyWheel() {
    engine::WheelCollider* wheel = wc.get();
    if (wheel == nullptr) return;
    engine::GameObject* parent = wheel->gameObject()->parentObject();
    world().Destroy(parent != nullptr ? parent : wheel->gameObject());
}

}  // namespace sortie

using sortie::SuspensionAnimator;
SORTIE_REGISTER(SuspensionAnimator) {
    using S = SuspensionAnimator;
    c.Field("aircraft", &S::aircraft);
    c.Field("wc", &S::wc);
    c.Field("wheelRenderer", &S::wheelRenderer);
    c.Field("spinDirection", &S::spinDirection);
    c.Field("spinAround_right", &S::spinAround_right);
    c.Field("isRemote", &S::isRemote);
    c.Field("wheelSoundEffect", &S::wheelSoundEffect);
    c.Field("roadShockFactor", &S::roadShockFactor);
    c.Field("maxWheelLoad", &S::maxWheelLoad);
    c.Method("SetRemoteMode", &S::SetRemoteMode);
    c.Method("LateStart", &S::LateStart);
    c.Method("SlowUpdate", &S::SlowUpdate);
    c.Method("DestroyWheel", &S::DestroyWheel);
}
