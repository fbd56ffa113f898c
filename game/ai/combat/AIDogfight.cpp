/*
 * Turns the state of the aircraft, its target and an incoming missile into throttle, airbrake and
 * control commands once per frame. Update works down a priority list and returns at the first case
 * that takes over, so a lower case runs only when those above it are quiet. Nearly all steering
 * goes through CalculateSteering, while AvoidGround has its own law; both move the same lastInput,
 * which keeps the commands continuous when the cases change. The dodge timer and the gun spray
 * timer run as named calls beside Update and change only the dodge choice and the spray flag.
 */
#include "game/ai/combat/AIDogfight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/combat/AIDefense.h"
#include "game/ai/flight/AIFollowWaypoint.h"
#include "game/ai/flight/Plane.h"
#include "game/foundation/Utilities.h"

namespace sortie {

namespace {
using engine::Quaternion;
using engine::Vector3;
using Tactic = AIDogfightTactics::DogfightTactic;

Vector3 ClampCommand(float pitch, float yaw, float roll) {
    return {std::clamp(pitch, -1.0f, 1.0f), std::clamp(yaw, -1.0f, 1.0f), std::clamp(roll, -1.0f, 1.0f)};
}
}  // namespace

// A skill inside (0, 1] passes unchanged, so 0.1 stays 0.1 although it is below the fallback; 0
// becomes 0.25 and 3 becomes 1. The result must never be zero, because Update divides by its
// square.
float AIDogfight::UsableSkill(float skill) {
    if (skill > 0.0f && skill <= 1.0f) return skill;
    return skill > 1.0f ? 1.0f : kLowestSkill;  // zero, negative and NaN alike
}

// Start, OnEnable and Update each call this, so none depends on another having run first. It fills
// only empty references and keeps a plane that was assigned beforehand.
void AIDogfight::LookUpPlane() {
    if (!plane) plane = GetComponentInParent<Plane>(true);
    if (!tPlane && plane) tPlane = plane->transform();
}

engine::Rigidbody* AIDogfight::OwnBody() const {
    const Plane* p = plane.get();
    return p != nullptr ? p->_rigidbody.get() : nullptr;
}

void AIDogfight::Start() {
    emergency = dodging = false;
    LookUpPlane();
    dodgeOffsets.clear();
    dodgeOffsets.reserve(4);
    if (!plane) engine::Debug::LogError(gameObject()->name + ": AIDogfight finds no Plane among its parents");
}

void AIDogfight::OnEnable() {
    LookUpPlane();
    skillFactor = UsableSkill(skillFactor);
    if (Plane* p = plane.get()) {
        // The names cross over: the negative limit goes to gLimit and the positive one to
        // gLimitPitch. At skill 0.5 the default limits of 4 and 8 g become 2 and 4 g.
        p->gLimit = skillFactor * maxNegativeG;
        p->gLimitPitch = skillFactor * maxPositiveG;
    }
    CancelInvoke("ChangeDodgeTactic");  // named calls outlive a disable; one dodge timer at a time
    InvokeRepeating("ChangeDodgeTactic", 0.0f, kDodgePeriod);
}

void AIDogfight::OnDisable() {
    CancelInvoke("ChangeDodgeTactic");
}

void AIDogfight::ChangeDodgeTactic() {
    targetDodgeTactic = engine::Random::Range(1, 5);
}

void AIDogfight::StopGunSpray() {
    sprayGun = false;
}

AIDogfightTactics::DogfightTactic AIDogfight::GetSelectedDodgeTactic() const {
    // The choices 1 to 4 map onto the enum values 7 to 10, so reordering DogfightTactic changes
    // which dodge is flown. Before the first draw the value is 0 and the result is Disengage.
    if (targetDodgeTactic >= 1 && targetDodgeTactic <= 4) return static_cast<Tactic>(targetDodgeTactic + 6);
    return Tactic::Disengage;
}

float AIDogfight::CalculateThrottle(float speedNow, float min, float max) {
    Plane* p = plane.get();
    // The brake is released first so that one set in an earlier frame does not stay out. With
    // limits of 150 and 300 m/s, 100 gives full throttle, 200 gives idle without the brake, and
    // 350 gives idle with it.
    if (p != nullptr) p->airbrakeDeployed = false;
    if (speedNow < min) return 1.0f;
    if (speedNow > max && p != nullptr) p->airbrakeDeployed = true;
    return 0.0f;
}

// Uses the plane without a check, so call it only after Update has established that there is one.
void AIDogfight::Output() {
    plane->SetThrottleInput(throttle);
    plane->SetControlInput(steering);
}

void AIDogfight::Update() {
    LookUpPlane();
    Plane* p = plane.get();
    engine::Rigidbody* own = OwnBody();
    if (p == nullptr || own == nullptr || p->Exploded || p->Dead || !target) return;
    skillFactor = UsableSkill(skillFactor);
    if (!_targetRig) _targetRig = target->gameObject()->GetComponentInParent<engine::Rigidbody>(true);
    const float dt = world().deltaTime();

    speed = p->LocalVelocity.z;
    GLoad = p->GetGLoad();
    emergency = false;

    // Terrain along the flight path, looked at a little below it and further ahead the faster the aircraft flies.
    const Vector3 velocity = own->velocity();
    // A velocity near zero has no direction to look along, so the attitude of the body stands in
    // for the flight path.
    const Quaternion path = velocity.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(velocity) : own->rotation();
    const Vector3 ray = path * Quaternion::Euler(groundAvoidanceAngle, 0.0f, 0.0f) * Vector3::forward();
    // With a base distance of 500 m and a speed of 200 m/s the ray is 1500 m long. The speed is
    // the forward component and turns negative when the aircraft slides backwards, hence the floor
    // at zero.
    const float reach = std::max(0.0f, groundCollisionDistance + kGroundLookAhead * speed);
    if (engine::Physics::Raycast(own->position(), ray, reach, groundCollisionMask)) {
        steering = AvoidGround(dt);
        p->airbrakeDeployed = false;
        throttle = speed < groundAvoidanceMinSpeed ? 1.0f : 0.0f;
        if (throttle == 0.0f && speed > groundAvoidanceMaxSpeed) p->airbrakeDeployed = true;
        emergency = true;
        Output();
        return;
    }

    AIDefense* defense = aiDefense.get();
    if (defense != nullptr) incomingMissile = defense->incomingMissileRig;
    const engine::Rigidbody* missile = incomingMissile.get();
    if (missile != nullptr) {
        if (!dodgingMissile_) {
            // A new dodge plans from where the aircraft is now.
            lastDodgePoint = own->position();
            // A zero timer makes GetMissileDodgePosition build fresh offsets in this same frame
            // instead of using those of an earlier dodge.
            dodgeTimer = 0.0f;
            dodgingMissile_ = true;
        }
        dodging = true;
        // Boost gives a fixed gain, so the turn does not weaken with distance, and the plane's own
        // axis is used instead of the gun's.
        steering = CalculateSteering(dt, GetMissileDodgePosition(dt, *missile), tPlane.get(), true);
        emergency = true;
        if (defense != nullptr) defense->DeployCounterMeasures();  // the dispenser paces its own program
    } else {
        dodging = false;
        dodgingMissile_ = false;
        // The two thresholds form a hysteresis: with 100 and 150 m/s, recovery starts at 99, still
        // runs at 120 and ends once 150 is reached. A missile suspends it but leaves the flag set,
        // so it resumes after the dodge.
        if (speed < recoverSpeedMin || isRecoveringSpeed) {
            throttle = 1.0f;
            isRecoveringSpeed = speed < recoverSpeedMax;
            p->airbrakeDeployed = false;
            const Vector3 below = tPlane->position() - Vector3(0.0f, kRecoveryDrop, 0.0f);
            steering = CalculateSteering(dt, below, tPlane.get(), false);
            emergency = true;
            Output();
            return;
        }
    }

    throttle = CalculateThrottle(speed, minSpeed, maxSpeed);
    // Only the missile branch arrives here with emergency set; it needed the normal throttle rule
    // above but must not go on to the tactics.
    if (emergency) {
        Output();
        return;
    }

    if (const engine::Rigidbody* other = _targetRig.get()) {
        // Less skilled pilots look further ahead: the default 3 s stays 3 s at skill 1 but becomes
        // 12 s at skill 0.5.
        const float horizon = targetAvoidanceDistance / (skillFactor * skillFactor);
        if (Utilities::IsOnCollisionCourse(own->position(), own->velocity(), target->position(), other->velocity(),
                                           horizon)) {
            // Holding the commands would keep two fighters meeting head-on on their collision course: each
            // breaks for a point beside the target on its own right, so both turn apart. The tactics get a dodge
            // for the next selection to overwrite.
            dodging = true;
            if (AIDogfightTactics* tactics = dogfightTactics.get()) tactics->tactic = GetSelectedDodgeTactic();
            // The sideways offset grows with the range, so the break keeps a wide angle: at 2000 m
            // it aims 2000 m beside the target, about 45 degrees off, and within 500 m it still
            // aims 500 m aside.
            const float apart = std::max(kBreakAside, Vector3::Distance(own->position(), target->position()));
            steering = CalculateSteering(dt, target->position() + own->rotation() * Vector3::right() * apart,
                                         tPlane.get(), false);
            Output();
            return;
        }
    }
    dodging = false;
    if (!_targetRig) {
        SteerToTarget(dt, target->position(), false);
        return;
    }
    AIDogfightTactics* tactics = dogfightTactics.get();
    if (tactics == nullptr) {
        // Without tactics the controller still flies at the target rather than not at all.
        SteerToTarget(dt, target->position(), false);
        // SteerToTarget sends only the control input, so the throttle has to be sent separately.
        p->SetThrottleInput(throttle);
        return;
    }
    // While Testing is set the current tactic is kept and only flown, not selected anew.
    if (!tactics->Testing) tactics->tactic = tactics->SelectTactic(*target, _targetRig.get(), *own);
    tactics->DogFightUpdate(*target, _targetRig.get(), *own, dt);
}

void AIDogfight::SteerToTarget(float dt, const Vector3& point, bool boost) {
    Plane* p = plane.get();
    if (p == nullptr) return;
    const AIDogfightTactics* tactics = dogfightTactics.get();
    const engine::Transform* shooter =
        tactics != nullptr && tactics->gunTransform ? tactics->gunTransform.get() : tPlane.get();
    steering = CalculateSteering(dt, point, shooter, boost);
    p->SetControlInput(steering);
}

// Converts the point into the shooter's axes and makes each command proportional to the offset
// there. At skill 1, a point 1000 m ahead, 10 m right and 5 m up has a gain of 0.004, giving roll
// -0.04, yaw 0.2 and pitch -0.4, before the spray factors, the clamp and the slew limit. Without
// any shooter or plane transform the last command is repeated.
Vector3 AIDogfight::CalculateSteering(float dt, const Vector3& point, const engine::Transform* shooter, bool boost) {
    if (shooter == nullptr) shooter = tPlane.get();
    if (shooter == nullptr) return lastInput;
    const Vector3 local = shooter->InverseTransformPoint(point);
    // The sign is dropped, so a point 1000 m behind gets the same gain as one 1000 m ahead, and
    // the commands still turn toward its side.
    targetDistance = std::abs(local.z);
    // Far points get small gains; a point level with the aircraft would divide by zero, hence the floor.
    const float k = boost ? kBoostGain : kDistanceGain / std::max(targetDistance, kMinForward);
    const float sk = skillFactor * k;
    float roll = -sk * local.x;
    float yaw = kYawGain * sk * local.x;
    float pitch = -kPitchGain * sk * local.y;

    if (targetDistance > kFarPoint) {
        const Vector3 to = point - shooter->position();
        const Vector3 nose = shooter->forward();
        // Angle needs two directions of usable length; when either is missing, the point counts as
        // being on the nose.
        const bool comparable = to.sqrMagnitude() > 1e-10f && nose.sqrMagnitude() > 1e-10f;
        if (!comparable || Vector3::Angle(nose, to) < kOnNose) {
            roll = AIFollowWaypoint::AutoBank(OwnBody(), 0.0f, kLevelRollFactor);  // wings level
            yaw = 0.0f;
        }
    }
    // At -1 g or below, the roll goes to full deflection toward the side already asked for; a roll
    // of exactly zero goes to -1.
    if (GLoad <= -1.0f) roll = roll > 0.0f ? 1.0f : -1.0f;

    const AIDogfightTactics* tactics = dogfightTactics.get();
    if ((tactics != nullptr && tactics->isFiringGun) || sprayGun) {
        // Walk the burst through the target: much stronger pitch and yaw, the roll untouched.
        sprayGun = true;
        pitch *= kSprayPitch;
        yaw *= kSprayYaw;
        // The timer is not restarted while it runs, so a burst of 0.2 s keeps the stronger gains
        // for about a second. If the gun is still firing when it expires, the next call sets the
        // flag and the timer again.
        if (!IsInvoking("StopGunSpray")) Invoke("StopGunSpray", kSprayTime);
    }
    // The slew limit acts on the whole command vector, not per axis.
    lastInput = Vector3::MoveTowards(lastInput, ClampCommand(pitch, yaw, roll), steeringSpeed * dt);
    return lastInput;
}

Vector3 AIDogfight::AvoidGround(float dt) {
    const engine::Rigidbody* own = OwnBody();
    const engine::Rigidbody* other = _targetRig.get();
    const Vector3 ownPosition = own != nullptr ? own->position() : tPlane->position();
    const Vector3 targetPosition = other != nullptr ? other->position() : target ? target->position() : ownPosition;
    const Vector3 targetVelocity = other != nullptr ? other->velocity() : Vector3::zero();
    const AIDogfightTactics* tactics = dogfightTactics.get();
    const float shotSpeed = tactics != nullptr ? tactics->projectileSpeed : 1000.0f;
    // targetDistance is the forward distance left by the last CalculateSteering call; it is not
    // refreshed here.
    const Vector3 lead = Utilities::PredictLeadPointWithGunDirection(own, tPlane.get(), shotSpeed, targetPosition,
                                                                     targetVelocity, targetDistance);
    // Climb away turning toward the side the target's lead point lies on: a right bank (negative) for a point to
    // the right. The side is taken level with the horizon, not along the wings: inverted, the wings' right axis
    // flips as the aircraft rolls through it, the chosen bank flips with it and the pull stays inverted into the
    // ground.
    Vector3 heading = Vector3::ProjectOnPlane(tPlane->forward(), Vector3::up());
    if (heading.sqrMagnitude() < 1e-6f) heading = Vector3::ProjectOnPlane(tPlane->up(), Vector3::up());  // vertical
    const Vector3 levelRight =
        heading.sqrMagnitude() < 1e-6f ? tPlane->right() : Vector3::Cross(Vector3::up(), heading);
    const float side = Vector3::Dot(levelRight, lead - ownPosition);
    const float bank = side >= 0.0f ? -kAvoidBank : kAvoidBank;
    const float rollAngle = own != nullptr ? own->rotation().eulerAngles().z : tPlane->eulerAngles().z;
    // With roll angles from 0 to 360 the error lies between -45 and 405, so only the upper side
    // needs wrapping. At 350 degrees and a wanted bank of -45, the error 395 becomes 35 and the
    // roll command -0.35, the short way round; unwrapped it would be -1.
    float d = rollAngle - bank;
    if (d > 180.0f) d -= 360.0f;
    const float roll = std::clamp(-kAvoidRollGain * d, -1.0f, 1.0f);
    lastInput = Vector3::MoveTowards(lastInput, Vector3(-1.0f, 0.0f, roll), steeringSpeed * dt);
    return lastInput;
}

Vector3 AIDogfight::GetMissileDodgePosition(float dt, const engine::Rigidbody& missile) {
    dodgeTimer = std::max(0.0f, dodgeTimer - dt);
    const Vector3 missilePosition = missile.position();
    // The size test makes the first call build the list and guarantees that front() below has an
    // element. Offsets are rebuilt every 0.25 s, but the missile's position is added each frame,
    // so the candidates travel with it between plans.
    if (dodgeTimer == 0.0f || dodgeOffsets.size() != 4) {
        const Vector3 ownPosition = tPlane ? tPlane->position() : missilePosition;
        const float d = std::max(minMissileDodgeDistance, Vector3::Distance(ownPosition, missilePosition));
        const Vector3 side = Vector3::Cross(missile.rotation() * Vector3::forward(), Vector3::up());
        dodgeOffsets.clear();
        dodgeOffsets.push_back(Vector3(0.0f, d, 0.0f));
        dodgeOffsets.push_back(Vector3(0.0f, -d, 0.0f));
        dodgeOffsets.push_back(side * d);
        dodgeOffsets.push_back(side * -d);
        dodgeTimer = kDodgeReplan;
    }
    // Keep to the side chosen first: the candidate nearest the last point wins, the earlier one on a tie.
    Vector3 best = missilePosition + dodgeOffsets.front();
    // On the first frame of a dodge lastDodgePoint is the aircraft's own position, so the
    // candidate closest to the aircraft wins. After that it is the previous choice, which keeps
    // the aircraft from swinging between sides.
    float bestDistance = Vector3::Distance(best, lastDodgePoint);
    for (std::size_t i = 1; i < dodgeOffsets.size(); ++i) {
        const Vector3 candidate = missilePosition + dodgeOffsets[i];
        const float distance = Vector3::Distance(candidate, lastDodgePoint);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    lastDodgePoint = best;
    return best;
}

}  // namespace sortie

using sortie::AIDogfight;
SORTIE_REGISTER(AIDogfight) {
    using D = sortie::AIDogfight;
    c.Field("aiDefense", &D::aiDefense);
    c.Field("dogfightTactics", &D::dogfightTactics);
    c.Field("target", &D::target);
    c.Field("minMissileDodgeDistance", &D::minMissileDodgeDistance);
    c.Field("steeringSpeed", &D::steeringSpeed);
    c.Field("minSpeed", &D::minSpeed);
    c.Field("maxSpeed", &D::maxSpeed);
    c.Field("maxPositiveG", &D::maxPositiveG);
    c.Field("maxNegativeG", &D::maxNegativeG);
    c.Field("recoverSpeedMin", &D::recoverSpeedMin);
    c.Field("recoverSpeedMax", &D::recoverSpeedMax);
    c.Field("groundCollisionMask", &D::groundCollisionMask);
    c.Field("groundCollisionDistance", &D::groundCollisionDistance);
    c.Field("groundAvoidanceAngle", &D::groundAvoidanceAngle);
    c.Field("groundAvoidanceMinSpeed", &D::groundAvoidanceMinSpeed);
    c.Field("groundAvoidanceMaxSpeed", &D::groundAvoidanceMaxSpeed);
    c.Field("targetAvoidanceDistance", &D::targetAvoidanceDistance);
    c.Field("skillFactor", &D::skillFactor);
    c.Field("plane", &D::plane);
    // Both methods are started and cancelled by these string names, so a rename has to change the
    // calls in OnEnable, OnDisable and CalculateSteering too.
    c.Method("ChangeDodgeTactic", &D::ChangeDodgeTactic);
    c.Method("StopGunSpray", &D::StopGunSpray);
}
