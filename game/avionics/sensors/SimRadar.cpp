#include "game/avionics/sensors/SimRadar.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/Format.h"
#include "game/foundation/Utilities.h"
#include "game/interaction/OwnerInfo.h"

namespace sortie {

using engine::Mathf;
using engine::Vector3;

float SimRadar::Period() const {
    return _scanFreq_Hertz > 0.0f ? 1.0f / _scanFreq_Hertz : 1.0f / 0.5f;
}

void SimRadar::Start() {
    if (_scanFreq_Hertz < 0.0f)
        engine::Debug::LogError("SimRadar on '" + gameObject()->name + "': _scanFreq_Hertz " +
                                engine::Format::Number(_scanFreq_Hertz) + " is negative; it scans every 2 s");
    Invoke("SendRadarRef", kRefDelay);
    t = transform();
    if (_scanFreq_Hertz == 0.0f) _scanFreq_Hertz = engine::Random::Range(0.1f, 0.9f);
    InvokeRepeating("ScanTargets", engine::Random::Range(0.0f, kMaxFirstDelay), Period());
    engine::GameObject* looker = world().CreateGameObject("_radar_tlooker", transform());
    looker->transform()->SetLocalPosition(Vector3::zero());
    looker->transform()->SetLocalRotation(engine::Quaternion::identity());
    tLooker = looker->transform();
}

void SimRadar::OnEnable() {
    // On the first enable this timer and the one Start begins both run, until the radar is disabled.
    if (!IsInvoking("ScanTargets")) InvokeRepeating("ScanTargets", kEnableDelay, Period());
}

void SimRadar::OnDisable() {
    CancelInvoke("ScanTargets");
}

void SimRadar::SetRadarScanFrequency(float hertz) {
    _scanFreq_Hertz = hertz;
}

void SimRadar::SendRadarRef() {
    BroadcastMessage("SetRadarRef", gameObject());
}

void SimRadar::ScanTargets() {
    if (!Act) return;
    targetList.clear();
    targetDist.clear();
    targets.clear();
    const engine::Transform* self = t ? t.get() : transform();
    const Vector3 origin = self->position();
    float best = radarRange;
    engine::Transform* closest = nullptr;
    const bool allRound = maxYawFOV >= 360.0f && maxPitchFOV >= 360.0f;
    const bool anyTag = targetTag == "Untagged";
    const float halfYaw = maxYawFOV * 0.5f;
    const float halfPitch = maxPitchFOV * 0.5f;
    for (engine::Collider* c : engine::Physics::OverlapSphere(origin, radarRange, targetLayer)) {
        targets.emplace_back(c);
        engine::Transform* candidate = c->transform();
        engine::GameObject* go = candidate->gameObject();
        if (Utilities::CheckTargetDowned(candidate)) continue;
        const Vector3 offset = candidate->position() - origin;
        if (Mathf::Abs(offset.y) < minTargetRelAlt) continue;
        const float d = offset.magnitude();
        if (d <= minDistance) continue;
        if (!anyTag && !go->CompareTag(targetTag)) continue;
        if (allRound) {
            if (const auto* owner = go->GetComponent<OwnerInfo>(); owner != nullptr && !owner->isTargetable) continue;
        } else {
            // The yaw and pitch a looker turned to the candidate would read: they follow from the direction in the
            // radar's own frame alone (yaw, then pitch positive down).
            const Vector3 local = self->InverseTransformDirection(offset / d);
            const float yaw = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
            const float pitch = std::asin(Mathf::Clamp(-local.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
            if (Mathf::Abs(yaw) > halfYaw) continue;
            const bool inside = pitchOffset != 0.0f
                                    ? (pitchOffset - halfPitch <= -pitch && -pitch <= pitchOffset + halfPitch)
                                    : Mathf::Abs(pitch) <= halfPitch;
            if (!inside) continue;
        }
        targetList.emplace_back(candidate);
        targetDist.push_back(d);
        if (d < best) {
            best = d;
            closest = candidate;
        }
    }
    closestTarget = closest;
    targetListCount = static_cast<int>(targetList.size());
    BroadcastMessage("RadarUpdate");
}

bool SimRadar::CanSeeTarget(engine::Transform* target) {
    if (target == nullptr) return false;
    const Vector3 origin = transform()->position();
    const Vector3 offset = target->position() - origin;
    const float distance = offset.magnitude();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, offset.normalized(), hit, distance, radarBlockLayer)) return true;
    // Blocked only by the target's own body counts as seen.
    const auto* targetBody = target->GetComponentInParent<engine::Rigidbody>();
    const auto* hitBody = hit.collider->GetComponentInParent<engine::Rigidbody>();
    return targetBody != nullptr && hitBody != nullptr && targetBody == hitBody;
}

void SimRadar::Explode() {
    Act = false;
}

void SimRadar::EjectNow() {
    Act = false;
}

}  // namespace sortie

using sortie::SimRadar;
SORTIE_REGISTER(SimRadar) {
    c.Field("radarRange", &SimRadar::radarRange);
    c.Field("targetLayer", &SimRadar::targetLayer);
    c.Field("radarBlockLayer", &SimRadar::radarBlockLayer);
    c.Field("_scanFreq_Hertz", &SimRadar::_scanFreq_Hertz);
    c.Field("minDistance", &SimRadar::minDistance);
    c.Field("minTargetRelAlt", &SimRadar::minTargetRelAlt);
    c.Field("maxPitchFOV", &SimRadar::maxPitchFOV);
    c.Field("maxYawFOV", &SimRadar::maxYawFOV);
    c.Field("targetTag", &SimRadar::targetTag);
    c.Field("pitchOffset", &SimRadar::pitchOffset);
    c.Field("Act", &SimRadar::Act);
    c.Method("ScanTargets", &SimRadar::ScanTargets);
    c.Method("SendRadarRef", &SimRadar::SendRadarRef);
    c.Method("SetRadarScanFrequency", &SimRadar::SetRadarScanFrequency);
    c.Method("Explode", &SimRadar::Explode);
    c.Method("EjectNow", &SimRadar::EjectNow);
}
