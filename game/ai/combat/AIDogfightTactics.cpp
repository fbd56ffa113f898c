/*
 * Flies a dogfight step by step: DogFightTacticAutoSelect picks a manoeuvre from angles, speeds
 * and energy, and DogFightUpdate turns it into a steering point or a direct command, sets the
 * throttle and then runs gun and missiles. The two feed each other: selection reads the toTarget
 * and targetDistance that the update wrote, and the throttle reads the angles that selection
 * wrote. Barrel roll and jink share one timer. The gun writes back into firing_distance and
 * gunTransform, which bear on the next choice and lead point.
 */
#include "game/ai/combat/AIDogfightTactics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/combat/AIDogfight.h"
#include "game/ai/combat/AIDogfightGun.h"
#include "game/ai/combat/AIDogfightMissile.h"
#include "game/ai/flight/AIFollowWaypoint.h"
#include "game/ai/flight/Plane.h"
#include "game/foundation/Utilities.h"

namespace sortie {

namespace {
using engine::Vector3;
using Tactic = AIDogfightTactics::DogfightTactic;

// A vector of almost no length has no direction to measure, as when both aircraft share a
// position; the angle is then taken as 0.
float AngleOrZero(const Vector3& a, const Vector3& b) {
    return a.sqrMagnitude() < 1e-12f || b.sqrMagnitude() < 1e-12f ? 0.0f : Vector3::Angle(a, b);
}
}  // namespace

void AIDogfightTactics::Start() {
    // Looked up before the early return, because altitude needs it even when gunTransform is
    // already set.
    if (engine::GameObject* sea = world().FindWithTag("SeaLevel")) tSeaLevel = sea->transform();
    if (gunTransform) return;
    const AIDogfight* d = dogfight.get();
    const Plane* p = d != nullptr && d->plane ? d->plane.get() : GetComponentInParent<Plane>(true);
    gunTransform = p != nullptr ? p->transform() : transform();
}

float AIDogfightTactics::CalculateAltitude(const engine::Rigidbody& body) const {
    const float sea = tSeaLevel ? tSeaLevel->position().y : 0.0f;
    return body.transform()->position().y - sea;
}

float AIDogfightTactics::GetEnergy(const engine::Rigidbody& body) const {
    // 200 m/s at 3000 m gives 200 + 30 = 230, under the default lowYoYo_min_energy of 250.
    return body.velocity().magnitude() + kEnergyPerMetre * CalculateAltitude(body);
}

Tactic AIDogfightTactics::SelectTactic(const engine::Transform& target, const engine::Rigidbody* targetBody,
                                       const engine::Rigidbody& own) {
    // toTarget and targetDistance are those of the last fight step.
    aspectAngle = AngleOrZero(target.forward(), -toTarget);
    // Heading is 0 with the target dead ahead and 180 with it right behind; aspect is 0 with the
    // target's nose on this aircraft.
    headingAngle = AngleOrZero(own.rotation() * Vector3::forward(), toTarget);
    relativeVelocity = (targetBody != nullptr ? targetBody->velocity() : Vector3::zero()) - own.velocity();
    // Both fly north, this aircraft at 200 m/s and the target behind it at 250: the relative
    // velocity is 50 north, the line to the target points south, and the result is -50, closing.
    closingSpeed = Vector3::Dot(relativeVelocity, toTarget.normalized());
    selfEnergy = GetEnergy(own);
    targetEnergy = targetBody != nullptr ? GetEnergy(*targetBody) : 0.0f;
    const float altitude = CalculateAltitude(own);

    // The first rule that matches wins.
    if (aspectAngle < kTailAspect && headingAngle > kTailHeading && closingSpeed < 0.0f) {
        // The target sits behind, points here and closes in: a roll if it has more energy,
        // otherwise the dodge the controller has selected.
        if (targetEnergy > selfEnergy) return Tactic::BarrelRoll;
        const AIDogfight* d = dogfight.get();
        return d != nullptr ? d->GetSelectedDodgeTactic() : Tactic::Disengage;
    }
    if (targetDistance <= firing_distance) {
        // Height is tested before energy, so a fighter both low and slow climbs instead of
        // entering the flat scissors.
        if (altitude < altitude_min) return Tactic::HighYoYo;
        if (selfEnergy < lowYoYo_min_energy) return Tactic::FlatScissors;
        return Tactic::LeadPursuit;
    }
    // A slow fighter trades height for speed only while it has height to trade: below the low limit the dive
    // spirals the fight into the ground faster than the terrain ray can pull it out.
    if (selfEnergy < lowYoYo_min_energy && altitude >= altitude_min) return Tactic::LowYoYo;
    if (altitude > altitude_max) return Tactic::LowYoYo;
    if (headingAngle > kOffBoresight && closingSpeed > 0.0f) return Tactic::HighYoYo;
    return Tactic::PurePursuit;
}

void AIDogfightTactics::DogFightTacticAutoSelect(const engine::Transform& target, const engine::Rigidbody* targetBody,
                                                 const engine::Rigidbody& own) {
    // With Testing set, the angles and energies are not refreshed either.
    if (!Testing) tactic = SelectTactic(target, targetBody, own);
}

void AIDogfightTactics::DogFightUpdate(const engine::Transform& target, const engine::Rigidbody* targetBody,
                                       const engine::Rigidbody& own, float dt) {
    AIDogfight* d = dogfight.get();
    Plane* p = d != nullptr ? d->plane.get() : nullptr;
    if (d == nullptr || p == nullptr) return;
    // Replaces whatever was set on this component; the gun reads it from here later in the same
    // step.
    skillFactor = d->skillFactor;
    const float s = skillFactor;
    const Vector3 ownPosition = own.position();
    const Vector3 targetPosition = target.position();
    toTarget = targetPosition - ownPosition;
    targetDistance = toTarget.magnitude();
    targetLeadPosition = targetBody != nullptr ? Utilities::PredictLeadPointWithGunDirection(
                                                     &own, gunTransform.get(), projectileSpeed, targetPosition,
                                                     targetBody->velocity(), -1.0f)
                                               : targetPosition;
    if (engine::Transform* ball = leadBall.get()) ball->SetPosition(targetLeadPosition);

    // Points level to the target's left, up to 500 m at full skill, so the side of a break turn
    // follows the target's heading and not this aircraft's.
    const Vector3 breakSide = Vector3::Cross(target.forward(), Vector3::up()) * (factor_breakTurn * s);
    switch (tactic) {
        case Tactic::PurePursuit:
            d->SteerToTarget(dt, targetPosition, false);
            break;
        // The inFiringPosition used here dates from the gun's last check, as the gun runs after
        // the steering.
        case Tactic::LeadPursuit:
            // A gun solution is flown with the fine gain.
            d->SteerToTarget(dt, targetLeadPosition, dogfightGun && dogfightGun->inFiringPosition);
            break;
        case Tactic::LagPursuit:
            d->SteerToTarget(dt, targetPosition - target.forward() * (lagPursuit_factor * s), false);
            break;
        case Tactic::HighYoYo:
            d->SteerToTarget(dt, targetLeadPosition + Vector3::up() * (highYoYo_factor * s), false);
            break;
        case Tactic::FlatScissors:
            d->SteerToTarget(dt, Vector3(targetLeadPosition.x, ownPosition.y, targetLeadPosition.z), false);
            break;
        case Tactic::LowYoYo:
            d->SteerToTarget(dt, targetLeadPosition - Vector3::up() * (lowYoYo_factor * s), false);
            break;
        case Tactic::EnergyFight:
            break;
        case Tactic::BreakTurnLeft:
            d->SteerToTarget(dt, ownPosition + breakSide, true);
            break;
        case Tactic::BreakTurnRight:
            d->SteerToTarget(dt, ownPosition - breakSide, true);
            break;
        case Tactic::BarrelRoll:
            BarrelRoll(dt);
            break;
        case Tactic::Jink:
            Jink(own, dt);
            break;
        case Tactic::Disengage:
            if (const AIFollowWaypoint* nav = followWaypoint.get()) p->SetControlInput(nav->AutoLevel(*p));
            break;
    }
    // Must follow the switch: BarrelRoll reads the old value to tell a roll that begins from one
    // that runs out.
    prevTactic = tactic;
    ManageThrottle(targetBody);
    if (AIDogfightGun* gun = dogfightGun.get()) gun->Update_GunFiring(own, targetLeadPosition, targetDistance, dt);
    if (AIDogfightMissile* missiles = dogfightMissile.get()) missiles->Update_Missiles_Firing(dt);
}

// The command goes out once, at the start, while prevTactic still holds another tactic. With the
// default 5 s the following calls only count down, and the first one to reach zero ends the roll.
// The plane is used unchecked here, since DogFightUpdate returns early without one.
void AIDogfightTactics::BarrelRoll(float dt) {
    timer -= dt;
    if (timer > 0.0f) return;  // the plane keeps the roll's command
    if (prevTactic == Tactic::BarrelRoll) {
        tactic = Tactic::Disengage;  // one roll ends; another may follow after this update
        return;
    }
    timer = BarrelRoll_duration;
    const float roll = engine::Random::value() > 0.5f ? -BarrelRoll_factor : BarrelRoll_factor;
    dogfight->plane->SetControlInput(Vector3(-1.0f, 0.0f, skillFactor * roll));
}

void AIDogfightTactics::Jink(const engine::Rigidbody& own, float dt) {
    timer -= dt;
    if (timer <= 0.0f) {
        // The inner max keeps the bounds in order: at skill 0.3 the product is 1.5 s, and the leg
        // lasts 2 s.
        timer = engine::Random::Range(kShortestJink, std::max(kShortestJink, Jink_duration * skillFactor));
        // At full skill the sideways part is ten times the forward part, about 84 degrees off the
        // nose; at skill 0.1 it is 45 degrees.
        const float side = engine::Random::value() > 0.5f ? kJinkSide : -kJinkSide;
        direction = own.rotation() * Vector3::forward() + own.rotation() * Vector3::right() * (side * skillFactor);
    }
    // The direction stays fixed in the world for the whole leg, while the point is measured anew
    // from the current position and so keeps its distance.
    dogfight->SteerToTarget(dt, own.position() + direction * Jink_factor, true);
}

void AIDogfightTactics::ManageThrottle(const engine::Rigidbody* targetBody) {
    Plane* p = dogfight->plane.get();
    if (targetDistance > targetDistanceMin * skillFactor) {
        p->SetThrottleInput(1.0f);
        return;
    }
    // Close in and the target points away: match its speed so as not to overshoot.
    if (headingAngle < 180.0f && aspectAngle > kPointingAway) {
        // A target without a body counts as 1000 m/s, so a fighter slower than 980 gets full
        // throttle.
        targetSpeed = targetBody != nullptr ? targetBody->velocity().magnitude() : kNoBodySpeed;
        p->airbrakeDeployed = false;
        const float own = dogfight->speed;
        // With the target at 200 m/s: below 180 full throttle, from 180 to 200 throttle closed,
        // above 200 the airbrake as well.
        if (own < targetSpeed - kSpeedMatchBand) {
            p->SetThrottleInput(1.0f);
        } else {
            p->SetThrottleInput(0.0f);
            if (own > targetSpeed) p->airbrakeDeployed = true;
        }
    }
}

}  // namespace sortie

using sortie::AIDogfightTactics;
SORTIE_REGISTER(AIDogfightTactics) {
    using T = sortie::AIDogfightTactics;
    c.Field("tactic", &T::tactic);
    c.Field("Testing", &T::Testing);
    c.Field("followWaypoint", &T::followWaypoint);
    c.Field("dogfight", &T::dogfight);
    c.Field("dogfightGun", &T::dogfightGun);
    c.Field("dogfightMissile", &T::dogfightMissile);
    c.Field("skillFactor", &T::skillFactor);
    c.Field("lagPursuit_factor", &T::lagPursuit_factor);
    c.Field("highYoYo_factor", &T::highYoYo_factor);
    c.Field("lowYoYo_factor", &T::lowYoYo_factor);
    c.Field("lowYoYo_min_energy", &T::lowYoYo_min_energy);
    c.Field("altitude_min", &T::altitude_min);
    c.Field("altitude_max", &T::altitude_max);
    c.Field("targetDistanceMin", &T::targetDistanceMin);
    c.Field("firing_distance", &T::firing_distance);
    c.Field("projectileSpeed", &T::projectileSpeed);
    c.Field("factor_breakTurn", &T::factor_breakTurn);
    c.Field("Jink_duration", &T::Jink_duration);
    c.Field("Jink_factor", &T::Jink_factor);
    c.Field("BarrelRoll_duration", &T::BarrelRoll_duration);
    c.Field("BarrelRoll_factor", &T::BarrelRoll_factor);
    c.Field("leadBall", &T::leadBall);
    c.Field("gunTransform", &T::gunTransform);
}
