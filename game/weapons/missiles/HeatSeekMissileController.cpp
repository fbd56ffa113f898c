#include "game/weapons/missiles/HeatSeekMissileController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/foundation/Utilities.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/missiles/MissileGuidance.h"
#include "game/weapons/missiles/MissileWeaponView.h"

namespace sortie {

namespace {
constexpr HeatSeekMissileController::SeekerMode kCycle[] = {
    HeatSeekMissileController::SeekerMode::SCAN, HeatSeekMissileController::SeekerMode::CAGE,
    HeatSeekMissileController::SeekerMode::RDR_SLV, HeatSeekMissileController::SeekerMode::HMD};
}  // namespace

const char* HeatSeekMissileController::ModeName(SeekerMode mode) {
    switch (mode) {
        case SeekerMode::CAGE:
            return "CAGE";
        case SeekerMode::SCAN:
            return "SCAN";
        case SeekerMode::RDR_SLV:
            return "RDR_SLV";
        case SeekerMode::HMD:
            return "HMD";
    }
    return "";
}

void HeatSeekMissileController::Awake() {
    if (engine::GameObject* sea = world().FindWithTag("SeaLevel")) tSeaLevel = sea->transform();
    if (identityGameObject) identityGameObject->SetActive(false);
    if (textUI_speed) textUI_speed->gameObject()->SetActive(false);
}

bool HeatSeekMissileController::CheckSearchSettings() {
    const int m = static_cast<int>(seekerMode);
    if (m < 0 || m > static_cast<int>(SeekerMode::HMD)) {
        engine::Debug::LogError("HeatSeekMissileController on " +
                                UtilityFunctions::Build_ID_name_recursively(transform(), true) + ": seekerMode " +
                                std::to_string(m) + " is not a seeker mode; SCAN is used");
        seekerMode = SeekerMode::SCAN;
    }
    // minRange is also the search step: zero or less would never end the search, and a tiny one would make a
    // search of millions of sphere queries.
    std::string fault;
    if (!std::isfinite(minRange) || minRange <= 0.0f)
        fault = "minRange " + std::to_string(minRange) + " must be above 0";
    else if (!std::isfinite(maxRange))
        fault = "maxRange is not a number";
    else if (maxRange / minRange > static_cast<float>(kMaxSpheres))
        fault = "maxRange / minRange above " + std::to_string(kMaxSpheres) + " searches";
    if (fault.empty()) return true;
    engine::Debug::LogError("HeatSeekMissileController on " +
                            UtilityFunctions::Build_ID_name_recursively(transform(), true) + ": " + fault +
                            "; the seeker stays off");
    return false;
}

void HeatSeekMissileController::OnEnable() {
    InvokeRepeating("SlowUpdate", kSlowSeconds, kSlowSeconds);
    InvokeRepeating("SlowUpdate2", kSearchSeconds, kSearchSeconds);
}

void HeatSeekMissileController::OnDisable() {
    CancelInvoke("SlowUpdate");
    CancelInvoke("SlowUpdate2");
}

void HeatSeekMissileController::Start() {
    if (!tSeaLevel)
        if (engine::GameObject* sea = world().FindWithTag("SeaLevel")) tSeaLevel = sea->transform();
    if (!rigMissile) rigMissile = GetComponentInParent<engine::Rigidbody>(true);
    tMissile = rigMissile ? rigMissile->transform() : transform();
    if (engine::Transform* parent = tMissile->parent())
        ownerRig = parent->gameObject()->GetComponentInParent<engine::Rigidbody>(true);
    if (!flirScreen)
        if (auto* manager = world().FindObjectOfType<BasicTouchControlManager>()) flirScreen = manager->flirScreen;
    searchUsable_ = CheckSearchSettings();
}

void HeatSeekMissileController::ShowHelmetCue(bool show) {
    if (tHMD) tHMD->gameObject()->SetActive(show);
}

void HeatSeekMissileController::GimbalToRest() {
    if (tGimbal) tGimbal->SetLocalRotation(engine::Quaternion::identity());
}

bool HeatSeekMissileController::GimbalLimitExceeded(float limit) {
    if (isAI && fired && static_cast<float>(world().time()) - launchTime < MissileGuidance::kAIGimbalGraceSeconds)
        return false;
    if (!tGimbal) return false;
    return MissileGuidance::GimbalExceeded(*tGimbal, limit, gimbal_X, gimbal_Y);
}

void HeatSeekMissileController::LoseTarget() {
    tTarget.reset();
    targetRig.reset();
    isLocked = false;
    GimbalToRest();
}

void HeatSeekMissileController::SlowUpdate2() {
    // A copy flies on its owner's stream: its seeker has nothing to steer.
    if (!isAct || isRemote) return;
    if (isLocked) {
        // The gimbal follows the target: the narrow cone along it keeps the lock.
        Search(seeker_FOV);
        return;
    }
    ShowHelmetCue(false);
    // In flight an unlocked head keeps looking where it last looked: the narrow cone's spheres leave gaps between
    // them at short range, and a target that falls into one is found there again on the next search. (The
    // cockpit's boresight cue is ahead of the carrier and soon behind the missile.)
    if (tGimbal && !fired) {
        if (tMissileAim)
            tGimbal->LookAt(tMissileAim->position());
        else
            GimbalToRest();
    }
    switch (seekerMode) {
        case SeekerMode::CAGE:
            Search(seeker_FOV);
            break;
        case SeekerMode::SCAN:
            Search(seeker_scan_FOV);
            break;
        case SeekerMode::RDR_SLV:
            if (tGimbal && tRadar) tGimbal->SetRotation(tRadar->rotation());
            GimbalLimitExceeded(gimbalMax);
            Search(seeker_scan_FOV);
            break;
        case SeekerMode::HMD:
            ShowHelmetCue(true);
            if (tGimbal && tHMD) tGimbal->SetRotation(tHMD->rotation());
            GimbalLimitExceeded(gimbalMax);
            Search(seeker_FOV);
            break;
    }
}

bool HeatSeekMissileController::Locks(const engine::Collider* c) const {
    if (c->gameObject()->layer() != kHeatSourceLayer) return false;
    const auto* sphere = dynamic_cast<const engine::SphereCollider*>(c);
    return sphere != nullptr && sphere->radius > tempThreshold_x100C;
}

bool HeatSeekMissileController::GatherSources(float spread) {
    if (!(spread >= 0.0f) || !std::isfinite(spread)) return false;
    // The spheres of the world, not a query around the whole search: one that large would visit most of the
    // broadphase. What a sphere of the march can report is among them, inactive or disabled ones included.
    searchSources_.clear();
    if (((seekerHitLayer >> kHeatSourceLayer) & 1) == 0) return true;
    if (!spheres_) spheres_.emplace(world(), true);
    for (const engine::SphereCollider* sphere : spheres_->Get()) {
        // Locks, for a collider known to be a sphere.
        if (sphere->gameObject()->layer() != kHeatSourceLayer || !(sphere->radius > tempThreshold_x100C)) continue;
        const engine::Vector3 ls = sphere->transform()->lossyScale();
        const engine::Vector3 s(std::abs(ls.x), std::abs(ls.y), std::abs(ls.z));
        const float bound = engine::Vector3::Scale(sphere->center, s).magnitude() +
                            std::abs(sphere->radius) * std::max({s.x, s.y, s.z});
        if (!std::isfinite(bound)) return false;
        searchSources_.push_back({sphere->transform()->position(), bound});
    }
    return true;
}

void HeatSeekMissileController::MarkReachable(const engine::Vector3& origin, const engine::Vector3& direction,
                                              float spread, int spheres) {
    searchAsk_.assign(static_cast<std::size_t>(spheres) + 1, 0);
    // Sphere i (at a = i minRange on the axis) can touch a source `along` the axis only while
    // |along - a| <= a (spread + share) + margin + radius, an interval of a; only the spheres in it (one more on
    // either side for the rounding) take the full test.
    const double k = static_cast<double>(spread) + kSearchMarginShare;
    const double step = minRange;
    for (const HeatSource& h : searchSources_) {
        const engine::Vector3 rel = h.at - origin;
        const double along = static_cast<double>(rel.x) * direction.x + static_cast<double>(rel.y) * direction.y +
                             static_cast<double>(rel.z) * direction.z;
        const double b = static_cast<double>(kSearchMargin) + h.radius;
        int first = 2, last = spheres;
        if (std::isfinite(along) && std::isfinite(b)) {
            const double above = static_cast<double>(spheres) + 2.0;
            first = std::max(first,
                             static_cast<int>(std::floor(std::clamp((along - b) / (1.0 + k) / step, -1.0, above))) - 1);
            if (k < 1.0)
                last = std::min(
                    last, static_cast<int>(std::ceil(std::clamp((along + b) / (1.0 - k) / step, -1.0, above))) + 1);
        }
        for (int i = first; i <= last; ++i) {
            if (searchAsk_[static_cast<std::size_t>(i)] != 0) continue;
            const float a = minRange * static_cast<float>(i);
            const float within = a * spread + kSearchMargin + kSearchMarginShare * a + h.radius;
            if ((h.at - (origin + direction * a)).sqrMagnitude() <= within * within)
                searchAsk_[static_cast<std::size_t>(i)] = 1;
        }
    }
}

void HeatSeekMissileController::Search(float fov) {
    if (!searchUsable_) return;
    const engine::Transform* seeker = tSeeker ? tSeeker.get() : transform();
    const engine::Vector3 origin = seeker->position();
    const engine::Vector3 direction = seeker->forward();
    const float spread = std::tan(fov * engine::Mathf::Deg2Rad);
    // The spheres are counted rather than summed, so that rounding never adds or drops the last one.
    int spheres = 0;
    while (minRange * static_cast<float>(spheres + 1) < maxRange)
        ++spheres;
    // The lockable sources decide which spheres are asked: one that none of them can touch would report none, and
    // until a sphere reports one the search changes nothing. The first is asked all the same: the first query of a
    // frame brings the physics up to date with the transforms, and every later query of the frame sees that.
    const bool bounded = spheres > 0 && GatherSources(spread);
    if (bounded) MarkReachable(origin, direction, spread, spheres);
    for (int i = 1; i <= spheres; ++i) {
        const float a = minRange * static_cast<float>(i);
        const engine::Vector3 centre = origin + direction * a;
        if (bounded && i > 1 && searchAsk_[static_cast<std::size_t>(i)] == 0) continue;
        for (engine::Collider* c : engine::Physics::OverlapSphere(centre, a * spread, seekerHitLayer,
                                                                  engine::QueryTriggerInteraction::Collide)) {
            if (!Locks(c)) continue;
            if (c->gameObject()->CompareTag("CounterMeasure")) {
                // A rejected flare leaves the current target in place.
                if (engine::Random::value() > flareResistanceFactor) {
                    tTarget = c->transform();
                    targetRig.reset();
                }
            } else {
                if (tTarget.get() != c->transform()) targetRig.reset();
                tTarget = c->transform();
            }
            isLocked = true;
            return;
        }
    }
    tTarget.reset();
    targetRig.reset();
    isLocked = false;
}

void HeatSeekMissileController::cycle_mode() {
    GimbalToRest();
    const int count = enable_HMD ? 4 : 3;
    mode = ((mode % count) + 1 + count) % count;
    seekerMode = kCycle[mode];
}

void HeatSeekMissileController::Fire() {
    if (textUI_speed) textUI_speed->gameObject()->SetActive(true);
    if (engine::GameObject* id = identityGameObject.get()) {
        id->SetActive(true);
        id->BroadcastMessage("SetSide", myTeamId);
        id->SetLayer(myTeamId == 1 ? MainGamePlay::team1_layer_id : MainGamePlay::team2_layer_id);
    }
    isAct = fired = true;
    if (isAI && rigMissile) rigMissile->angularDrag = MissileGuidance::kAIAngularDrag;
    launchTime = static_cast<float>(world().time());
    ChatPilotSpeak::SendSpeakCommand(isRemote, myTeamId, fireSpeakCommand, isAI, ownerName);
    if (isAI) guidanceDelay = 0.0f;
    // All three from the launch: tracking for guidanceDuration, the chase view a moment after tracking starts.
    Invoke("SlowTrack", guidanceDelay);
    Invoke("SlowCamera", guidanceDelay + kCameraSeconds);
    Invoke("StopActive", guidanceDuration + guidanceDelay);
}

void HeatSeekMissileController::SlowTrack() {
    isTrack = true;
}

MissileWeaponView HeatSeekMissileController::View() const {
    return {cameraOutside.get(), flirScreen.get(), textUI_speed.get()};
}

void HeatSeekMissileController::SlowCamera() {
    if (LocalHuman()) View().Open(*this);
}

void HeatSeekMissileController::KeepWeaponViewOpen() {
    View().KeepOpen();
}

void HeatSeekMissileController::StopActive() {
    isAct = false;
    View().Close(*this, LocalHuman());
}

void HeatSeekMissileController::SlowUpdate() {
    if (!isAct) return;
    if (LocalHuman()) {
        speed_mach = View().ReadMach(speed, altitude, topSpeed);
    }
    if (isTrack && targetRig) targetRig->gameObject()->BroadcastMessage("IncomingMissileHeatSeek", rigMissile.get());
}

bool HeatSeekMissileController::SteeringAimed() const {
    // The conditions under which the step below reaches the frame's LookAt, and the LookAt turns it (its own test
    // of a target at the frame's position).
    const engine::Transform* target = tTarget.get();
    if (!isAct || !rigMissile || !isLocked || target == nullptr) return false;
    return !((target->position() - tSteering->position()).sqrMagnitude() < 1e-12f);
}

void HeatSeekMissileController::FixedUpdate() {
    // A store that hangs with its seeker off has nothing to steer: its steering frame is only read by the
    // guidance, and the first step with the seeker on or after launch levels it again.
    if (isRemote || (!fired && !isAct) || !tSeaLevel) return;
    engine::Rigidbody* body = rigMissile.get();
    if (fired && body != nullptr) {
        altitude = body->position().y - tSeaLevel->position().y;
        body->drag = MissileGuidance::AirDrag(altitude, missileBaseDrag);
    }
    const engine::Transform* missile = tMissile ? tMissile.get() : transform();
    if (tSteering && !(levelOnlyUnaimed && SteeringAimed()))
        tSteering->SetEulerAngles({0.0f, missile->eulerAngles().y, 0.0f});
    if (!isAct) return;
    if (body == nullptr) {
        rigMissile = GetComponentInParent<engine::Rigidbody>(true);
        return;
    }
    speed = body->velocity().magnitude();
    engine::Transform* target = tTarget.get();
    if (!isLocked || target == nullptr) return;
    const engine::Vector3 targetPos = target->position();
    if (tSteering) tSteering->LookAt(targetPos);
    targetRig = target->gameObject()->GetComponentInParent<engine::Rigidbody>(true);
    gimbal_limit = seekerMode == SeekerMode::CAGE ? seeker_FOV * 0.5f : gimbalMax;
    if (tGimbal) tGimbal->LookAt(targetPos);
    if (GimbalLimitExceeded(gimbal_limit)) {
        // Between launch and tracking the missile still rides its launch course: the lock is kept.
        if (fired && !isTrack) return;
        LoseTarget();
        return;
    }
    if (!isTrack) return;
    const engine::Rigidbody* tr = targetRig.get();
    interceptPos = tr != nullptr ? Utilities::FirstOrderIntercept(body->position(), body->velocity(), speed, targetPos,
                                                                  tr->velocity())
                                 : targetPos;
    if (speed > 0.0f) maxTurnRate = MissileGuidance::MaxTurnRate(turningGForce, speed);
    MissileGuidance::Steer(*body, interceptPos, speed, maxTurnRate, world().fixedDeltaTime());
}

void HeatSeekMissileController::OnDestroy() {
    if (LocalHuman()) View().Show(false);
    if (targetRig) ChatPilotSpeak::SendSpeakCommand(isRemote, myTeamId, splashSpeakCommand, isAI, ownerName);
}

}  // namespace sortie

using sortie::HeatSeekMissileController;
SORTIE_REGISTER(HeatSeekMissileController) {
    using H = HeatSeekMissileController;
    c.Field("ownerName", &H::ownerName);
    c.Field("myTeamId", &H::myTeamId);
    c.Field("seekerMode", &H::seekerMode);
    c.Field("rigMissile", &H::rigMissile);
    c.Field("tSeeker", &H::tSeeker);
    c.Field("tGimbal", &H::tGimbal);
    c.Field("tSteering", &H::tSteering);
    c.Field("seekerHitLayer", &H::seekerHitLayer);
    c.Field("tMissileAim", &H::tMissileAim);
    c.Field("isRemote", &H::isRemote);
    c.Field("isAI", &H::isAI);
    c.Field("seeker_FOV", &H::seeker_FOV);
    c.Field("seeker_scan_FOV", &H::seeker_scan_FOV);
    c.Field("gimbalMax", &H::gimbalMax);
    c.Field("textUI_speed", &H::textUI_speed);
    c.Field("cameraOutside", &H::cameraOutside);
    c.Field("guidanceDuration", &H::guidanceDuration);
    c.Field("guidanceDelay", &H::guidanceDelay);
    c.Field("turningGForce", &H::turningGForce);
    c.Field("tempThreshold_x100C", &H::tempThreshold_x100C);
    c.Field("flareResistanceFactor", &H::flareResistanceFactor);
    c.Field("missileBaseDrag", &H::missileBaseDrag);
    c.Field("maxRange", &H::maxRange);
    c.Field("minRange", &H::minRange);
    c.Field("minimumTargetAlt", &H::minimumTargetAlt);
    c.Field("identityGameObject", &H::identityGameObject);
    c.Field("enable_HMD", &H::enable_HMD);
    c.Field("fireSpeakCommand", &H::fireSpeakCommand);
    c.Field("splashSpeakCommand", &H::splashSpeakCommand);
    c.Method("SetRemoteMode", &H::SetRemoteMode);
    c.Method("SetAIAircraft", &H::SetAIAircraft);
    c.Method("SetSide", &H::SetSide);
    c.Method("SetOwnerName", &H::SetOwnerName);
    c.Method("SetAct", &H::SetAct);
    c.Method("Fire", &H::Fire);
    c.Method("cycle_mode", &H::cycle_mode);
    c.Method("SlowUpdate", &H::SlowUpdate);
    c.Method("SlowUpdate2", &H::SlowUpdate2);
    c.Method("SlowTrack", &H::SlowTrack);
    c.Method("SlowCamera", &H::SlowCamera);
    c.Method("StopActive", &H::StopActive);
    c.Method("KeepWeaponViewOpen", &H::KeepWeaponViewOpen);
}
