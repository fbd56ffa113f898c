#include "game/avionics/sensors/SimRadar.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/AsciiCase.h"
#include "engine/text/Format.h"
#include "game/interaction/OwnerInfo.h"

namespace sortie {

using engine::Mathf;
using engine::Vector3;

namespace {

// The sector's window as a looker turned to a candidate would read it: yaw = atan2(x, z), pitch = asin(-y) (positive
// down) of the unit direction in the radar's frame. Both are monotonic, so the window becomes bounds on the direction
// itself and the scan needs no angle per candidate.
class SectorWindow {
public:
    SectorWindow(float halfYaw, float halfPitch, float pitchOffset) {
        wholeTurn_ = halfYaw >= 180.0f;
        front_ = halfYaw < 90.0f;
        const float yaw = front_ ? halfYaw : 180.0f - halfYaw;  // the half-angle, or the one behind that stays out
        tanYaw_ = std::tan(Mathf::Clamp(yaw, 0.0f, 90.0f) * Mathf::Deg2Rad);
        // -pitch = asin(y) must lie in [low, high] (degrees); asin only reaches -90..90.
        const float low = pitchOffset != 0.0f ? pitchOffset - halfPitch : -halfPitch;
        const float high = pitchOffset != 0.0f ? pitchOffset + halfPitch : halfPitch;
        empty_ = low > high;
        lowY_ = low <= -90.0f ? -2.0f : std::sin(Mathf::Clamp(low, -90.0f, 90.0f) * Mathf::Deg2Rad);
        highY_ = high >= 90.0f ? 2.0f : std::sin(Mathf::Clamp(high, -90.0f, 90.0f) * Mathf::Deg2Rad);
    }
    bool Contains(const Vector3& dir) const {
        if (empty_ || dir.y < lowY_ || dir.y > highY_) return false;
        if (wholeTurn_) return true;
        const float ax = Mathf::Abs(dir.x);
        // In front: within the half-angle of the axis. Wider than a quarter turn: everything but a cone behind.
        return front_ ? dir.z >= 0.0f && ax <= dir.z * tanYaw_ : dir.z >= 0.0f || ax >= -dir.z * tanYaw_;
    }

private:
    bool wholeTurn_ = false, front_ = true, empty_ = false;
    float tanYaw_ = 0.0f, lowY_ = -1.0f, highY_ = 1.0f;
};

// The unit's OwnerInfo, matched by type alone: the all-round scan asks it of every candidate.
const OwnerInfo* OwnerOf(const engine::GameObject& go) {
    static const engine::TypeInfo& type = engine::TypeOf<OwnerInfo>();
    for (const auto& c : go.components())
        if (&c->type() == &type) return static_cast<const OwnerInfo*>(c.get());
    return nullptr;
}

// Makes refs hold items, in order, re-pointing only the entries that differ.
template <class T>
void Refill(std::vector<engine::Ref<T>>& refs, const std::vector<T*>& items) {
    if (refs.size() > items.size()) refs.resize(items.size());
    for (std::size_t i = 0; i < refs.size(); ++i)
        if (refs[i].get() != items[i]) refs[i] = items[i];
    for (std::size_t i = refs.size(); i < items.size(); ++i)
        refs.emplace_back(items[i]);
}

}  // namespace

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
    listed_.clear();
    targetDist.clear();
    const engine::Transform* self = t ? t.get() : transform();
    const Vector3 origin = self->position();
    const engine::Quaternion toLocal = engine::Quaternion::Inverse(self->rotation());
    float best = radarRange;
    engine::Transform* closest = nullptr;
    const bool allRound = maxYawFOV >= 360.0f && maxPitchFOV >= 360.0f;
    const bool anyTag = targetTag == "Untagged";
    const SectorWindow window(maxYawFOV * 0.5f, maxPitchFOV * 0.5f, pitchOffset);
    std::vector<engine::Collider*>& found = found_;
    engine::Physics::OverlapSphere(origin, radarRange, found, targetLayer);
    for (engine::Collider* c : found) {
        engine::Transform* candidate = c->transform();
        engine::GameObject* go = candidate->gameObject();
        // Every rule must hold; the cheap ones go first.
        const Vector3 offset = candidate->position() - origin;
        if (Mathf::Abs(offset.y) < minTargetRelAlt) continue;
        const float d = offset.magnitude();
        if (d <= minDistance) continue;
        if (!anyTag && !go->CompareTag(targetTag)) continue;
        if (engine::ContainsIgnoringCase(go->name, "downed")) continue;
        if (allRound) {
            if (const auto* owner = OwnerOf(*go); owner != nullptr && !owner->isTargetable) continue;
        } else if (!window.Contains(toLocal * (offset / d))) {
            continue;
        }
        listed_.push_back(candidate);
        targetDist.push_back(d);
        if (d < best) {
            best = d;
            closest = candidate;
        }
    }
    // A scan mostly finds what the last one found: the lists keep their entries where nothing changed.
    Refill(targets, found);
    Refill(targetList, listed_);
    if (closestTarget.get() != closest) closestTarget = closest;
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
