/*
 * Runs two independent timers while enabled: SearchTick fills the cone with spheres and plots the
 * heat sources in them, and GimbalTick points the gimbal. The search goes on during a lock. A lock
 * is the pair isLocked and tTarget, which the screen controller also writes directly; GimbalTick
 * clears it when the source is gone or passes the limit. The azimuth and elevation it leaves
 * behind are what the lock page draws.
 */
#include "game/avionics/sensors/IRSTSensor.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/text/Format.h"
#include "game/avionics/sensors/IRBlipDisplay.h"
#include "game/foundation/UtilityFunctions.h"

namespace sortie {

using engine::Mathf;
using engine::Vector3;

// The looker sits beside the seeker, under the same parent, so the local angles read from it are
// measured in the parent's frame. Without a seeker or a parent it hangs under the sensor itself.
void IRSTSensor::Start() {
    t = transform();
    engine::Transform* beside = tSeeker && tSeeker->parent() ? tSeeker->parent() : transform();
    engine::GameObject* looker = world().CreateGameObject("tLooker_IRST", beside);
    looker->transform()->SetLocalPosition(Vector3::zero());
    looker->transform()->SetLocalRotation(engine::Quaternion::identity());
    tLooker = looker->transform();
}

void IRSTSensor::OnEnable() {
    // The shells step by minRange: without a positive step the search would never end, and a tiny one would make
    // a search of millions of queries.
    if (!(minRange > 0.0f) || !std::isfinite(maxRange) || maxRange / minRange > kMaxShells) {
        // Logged on the first refused enable only; refused_ is never cleared, but the ranges are
        // tested again each time.
        if (!refused_)
            engine::Debug::LogError("IRSTSensor on '" + gameObject()->name + "': minRange " +
                                    engine::Format::Number(minRange) + " and maxRange " +
                                    engine::Format::Number(maxRange) +
                                    " give no search (more than 0 and at most 1000 shells); the sensor stays off");
        refused_ = true;
        return;
    }
    InvokeRepeating("SearchTick", kSearchPeriod, kSearchPeriod);
    InvokeRepeating("GimbalTick", kGimbalPeriod, kGimbalPeriod);
}

void IRSTSensor::OnDisable() {
    CancelInvoke("SearchTick");
    CancelInvoke("GimbalTick");
}

void IRSTSensor::SearchTick() {
    IRScan(half_FOV, minRange, maxRange, tSeeker.get(), tLooker.get(), seekerHitLayer);
}

void IRSTSensor::IRScan(float halfAngle, float firstDistance, float range, engine::Transform* seeker,
                        engine::Transform* looker, int layerMask) {
    // Tested here too, because a caller may pass its own distances and a zero step would loop
    // forever.
    if (seeker == nullptr || !(firstDistance > 0.0f)) return;
    const float tanHalf = std::tan(halfAngle * Mathf::Deg2Rad);
    const Vector3 origin = seeker->position();
    const Vector3 axis = seeker->forward();
    // Every shell is searched: a source in several shells is plotted several times.
    for (int k = 1;; ++k) {
        // The radius grows with the distance, so the spheres follow the cone: with 30 degrees and
        // 300 m steps, the first is about 173 m wide in radius. With a range of 8334 the last is k
        // = 27 at 8100 m, since 8400 is past it. The range limits the centres, not the spheres'
        // far sides.
        const float d = static_cast<float>(k) * firstDistance;
        if (!(d < range)) break;
        for (engine::Collider* c : engine::Physics::OverlapSphere(origin + axis * d, d * tanHalf, layerMask))
            PlotContact(c, looker);
    }
}

void IRSTSensor::PlotContact(engine::Collider* c, engine::Transform* looker) {
    // The layer mask is set per sensor and may let other layers through, so the heat layer is
    // checked again.
    if (c == nullptr || c->gameObject()->layer() != kHeatLayer || !display || looker == nullptr) return;
    const Vector3 at = c->transform()->position();
    // Starts 5 m above the source and adds those 5 m to the length: with a minimum of 20, the 25 m
    // ray meets ground up to 20 m below the source, which is then not plotted.
    if (engine::Physics::Raycast(at + Vector3::up() * 5.0f, Vector3::down(), minimumTargetAlt + 5.0f, kGroundMask,
                                 engine::QueryTriggerInteraction::Ignore))
        return;
    // One looker serves every contact, so its angles are read right after it turns. They are
    // wrapped to signed values: 350 becomes -10.
    looker->LookAt(at);
    const Vector3 e = UtilityFunctions::Convert360To180_Euler(looker->localEulerAngles());
    display->IR_Blip_Hit_Update(IRDetect{c->transform(), e.x, e.y});
}

// A null target amounts to unlocking.
void IRSTSensor::LockTarget(engine::Transform* target) {
    tTarget = target;
    isLocked = target != nullptr;
}

void IRSTSensor::UnlockTarget() {
    isLocked = false;
    tTarget = nullptr;
}

// Pitch and yaw are tested separately and roll is ignored; an angle exactly at the limit is still
// inside, and so is a null gimbal.
bool IRSTSensor::GimbalLimit(const engine::Transform* gimbal, float limit) {
    if (gimbal == nullptr) return false;
    const Vector3 e = UtilityFunctions::Convert360To180_Euler(gimbal->localEulerAngles());
    return Mathf::Abs(e.x) > limit || Mathf::Abs(e.y) > limit;
}

void IRSTSensor::GimbalTick() {
    engine::Transform* gimbal = tGimbal.get();
    if (gimbal == nullptr) return;
    if (!isLocked || !tTarget) {
        if (isLocked) UnlockTarget();  // the source is gone
        // Without a lock the gimbal takes only the heading, level in the world whatever the
        // aircraft's pitch and bank.
        const float heading = (t ? t.get() : transform())->eulerAngles().y;
        gimbal->SetRotation(engine::Quaternion::Euler(0.0f, heading, 0.0f));
    } else {
        gimbal->LookAt(tTarget->position());
        if (GimbalLimit(gimbal, half_FOV)) {
            // Left at the stop for this tick; the lock is gone.
            const Vector3 e = UtilityFunctions::Convert360To180_Euler(gimbal->localEulerAngles());
            // With half_FOV 30 and a source at yaw 42, the gimbal stops at 30 and that is the
            // azimuth reported; the next tick without a new lock returns it to the heading.
            gimbal->SetLocalEulerAngles(
                Vector3(Mathf::Clamp(e.x, -half_FOV, half_FOV), Mathf::Clamp(e.y, -half_FOV, half_FOV), e.z));
            UnlockTarget();
        }
    }
    const Vector3 e = UtilityFunctions::Convert360To180_Euler(gimbal->localEulerAngles());
    azimuth = e.y;
    elevation = e.x;
}

}  // namespace sortie

using sortie::IRSTSensor;
SORTIE_REGISTER(IRSTSensor) {
    c.Field("tSeeker", &IRSTSensor::tSeeker);
    c.Field("tGimbal", &IRSTSensor::tGimbal);
    c.Field("seekerHitLayer", &IRSTSensor::seekerHitLayer);
    c.Field("display", &IRSTSensor::display);
    c.Field("half_FOV", &IRSTSensor::half_FOV);
    c.Field("maxRange", &IRSTSensor::maxRange);
    c.Field("minRange", &IRSTSensor::minRange);
    c.Field("minimumTargetAlt", &IRSTSensor::minimumTargetAlt);
    // SearchTick and GimbalTick are started and cancelled by these strings.
    c.Method("SearchTick", &IRSTSensor::SearchTick);
    c.Method("GimbalTick", &IRSTSensor::GimbalTick);
}
