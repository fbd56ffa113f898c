/*
 * Switches an aircraft between following waypoints and dogfighting, judged on a repeating tick.
 * SlowUpdate rescales the sensors, then uses the dogfight's target as the shared state: without
 * one the aircraft navigates, with one the distance picks which of the two objects is active. A
 * formation leader also deals its contacts out by broadcast, and these arrive in
 * AICombatAirPatrol_AttackTarget. Losing the target or running out of weapons leads back through
 * AICombatAirPatrol_ResumeNavivation.
 */
#include "game/ai/combat/AICombatAirPatrol.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "game/ai/combat/AIDogfight.h"
#include "game/ai/flight/AIFollowWaypoint.h"
#include "game/ai/flight/AIFormationFollower.h"
#include "game/ai/flight/AIFormationManager.h"
#include "game/ai/flight/AIHeadLookAt.h"
#include "game/ai/flight/Plane.h"
#include "game/ai/flight/PlaneDamage.h"
#include "game/avionics/radar/GenericRadarController.h"
#include "game/avionics/sensors/SimRadar.h"
#include "game/foundation/Utilities.h"
#include "game/weapons/guns/MultipleGunShootManager.h"
#include "game/weapons/guns/SimMachineGun.h"
#include "game/weapons/stores/WeaponDrop.h"

namespace sortie {

void AICombatAirPatrol::Start() {
    if (dogfight) dogfight->plane = GetComponentInParent<Plane>(true);
    planeDamage = GetComponentInParent<PlaneDamage>(true);
    SetSensorRanges(1.0f);
    if (fireRadar) {
        // The fire radar gets the full range once; skill and health scale only the other two
        // sensors.
        fireRadar->radar_max_range = radarRange;
        fireRadar->radar_boresight_range = fireRadar->radar_max_range;
    }
}

void AICombatAirPatrol::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void AICombatAirPatrol::OnDisable() {
    // Without this, each disable and enable would leave one more repeating timer running.
    CancelInvoke("SlowUpdate");
}

void AICombatAirPatrol::SetSkillLevel(float skill) {
    // The sensors follow at the next tick, but a running dogfight keeps the skill it was given
    // when its target was assigned.
    skillFactor = skill;
}

void AICombatAirPatrol::SetSensorRanges(float health) {
    // A skill the slider left at 0 would blind the aircraft.
    const float skill = AIDogfight::UsableSkill(skillFactor);
    // Always worked out from the base range, so repeated ticks don't compound: range 1000, usable
    // skill 0.5 and health 0.8 give 400 every time.
    if (simRadar) simRadar->radarRange = radarRange * skill * health;
    if (simVisual) simVisual->radarRange = visualRange * skill * health;
}

void AICombatAirPatrol::SetActive(AIFollowWaypoint* navigation, bool active) {
    // Acts only on a difference, since the tick asks for the same state over and over.
    if (navigation != nullptr && navigation->gameObject()->activeSelf() != active)
        navigation->gameObject()->SetActive(active);
}

void AICombatAirPatrol::SetActive(AIDogfight* fight, bool active) {
    if (fight != nullptr && fight->gameObject()->activeSelf() != active) fight->gameObject()->SetActive(active);
}

void AICombatAirPatrol::SlowUpdate() {
    const Plane* own =
        followWaypoint && followWaypoint->plane ? followWaypoint->plane.get() : GetComponentInParent<Plane>(true);
    // A lost aircraft stops here, so it neither changes mode nor hands out targets.
    if (own == nullptr || own->Dead || own->Exploded) return;
    SetSensorRanges(planeDamage ? planeDamage->fuselage_health : 1.0f);

    if (dogfight && dogfight->target) {
        engine::Transform* target = dogfight->target.get();
        if (Utilities::CheckTargetDowned(target)) {
            // Ends the tick as well: a leader deals out no contacts until the next one.
            AICombatAirPatrol_ResumeNavivation();
            return;
        }
        if (pilotHeadLookAt) pilotHeadLookAt->target = target;
        targetDistance = (own->transform()->position() - target->position()).magnitude();
        // Out of range the target is kept and becomes the waypoint, so the aircraft closes in and
        // a later tick can switch to the dogfight. A distance equal to attackRange already counts
        // as in range. currentState stays COMBAT during the approach.
        if (targetDistance > attackRange) {
            if (followWaypoint) {
                followWaypoint->followPresetWaypoints = false;
                followWaypoint->targetWaypoint = target;
            }
            SetActive(followWaypoint.get(), true);
            SetActive(dogfight.get(), false);
        } else {
            // Ticks that pass before the delay runs out queue further calls; LateJettison lets
            // only the first one act.
            if (!isJettisoned) Invoke("LateJettison", engine::Random::Range(0.0f, kLatestJettison));
            SetActive(followWaypoint.get(), false);
            SetActive(dogfight.get(), true);
        }
        // Comes after the choice of mode and overrides it: with nothing left to fire, the target
        // is dropped in the same tick.
        if (CheckWeaponCount() == 0) AICombatAirPatrol_ResumeNavivation();
    } else {
        AICombatAirPatrol_ResumeNavivation();
    }

    if (!followWaypoint || !followWaypoint->aIFormation) {
        engine::Debug::LogError(own->gameObject()->name + ": No Formation");
        return;
    }
    if (!followWaypoint->aIFormation->isLeader) return;
    // Visual contacts win outright; the two lists are never merged, and radar serves only when the
    // visual list is empty.
    if (simVisual && !simVisual->targetList.empty()) {
        AssignTargetToWingman(simVisual->targetList);
    } else if (simRadar) {
        AssignTargetToWingman(simRadar->targetList);
    }
}

void AICombatAirPatrol::AssignTargetToWingman(const std::vector<engine::Ref<engine::Transform>>& targets) {
    // Relies on the caller having checked followWaypoint and its aIFormation.
    const AIFormationManager* manager = followWaypoint->aIFormation->formationManager.get();
    if (manager == nullptr) return;
    // Entry 0 of the members is the leader itself: it takes contact 0.
    for (std::size_t i = 0; i < targets.size() && i < manager->followers.size(); ++i) {
        // Pairs by index: with 3 contacts and 5 members, members 0 to 2 get one each and the last
        // two get none. A gap on either side skips that pair, and its contact isn't passed to
        // another member.
        const AIFormationFollower* member = manager->followers[i].get();
        if (member == nullptr || !member->myAircraftTransform || !targets[i]) continue;
        member->myAircraftTransform->gameObject()->BroadcastMessage("AICombatAirPatrol_AttackTarget", targets[i].get(),
                                                                    engine::SendMessageOptions::RequireReceiver);
    }
}

void AICombatAirPatrol::AICombatAirPatrol_AttackTarget(engine::Transform* target) {
    // The leader repeats its offers each tick, so a busy aircraft must ignore them to stay on its
    // first target. One without weapons refuses too, as its next tick would only drop the target
    // again.
    if (!dogfight || dogfight->target || target == nullptr || CheckWeaponCount() <= 0) return;
    dogfight->target = target;
    dogfight->skillFactor = AIDogfight::UsableSkill(skillFactor);
    // Starts the dogfight at any distance; the next tick puts it back to navigation if the target
    // is beyond attackRange.
    SetActive(dogfight.get(), true);
    if (followWaypoint) followWaypoint->followPresetWaypoints = false;
    currentState = States::COMBAT;
}

// Also runs on every tick without a target, so it has to be harmless when repeated. Clearing the
// target is what makes the aircraft ready to accept a new one.
void AICombatAirPatrol::AICombatAirPatrol_ResumeNavivation() {
    SetActive(dogfight.get(), false);
    if (dogfight) {
        dogfight->target = nullptr;
        dogfight->_targetRig = nullptr;
    }
    if (followWaypoint) followWaypoint->followPresetWaypoints = true;
    SetActive(followWaypoint.get(), true);
    currentState = States::NAV;
}

int AICombatAirPatrol::CheckWeaponCount() const {
    // The gun adds 1 however many rounds it holds, so this is a measure of being armed, not a sum
    // of ammunition. A usable gun with stations of 2 and 1 gives 4; at kUsableRounds or fewer the
    // gun adds nothing and the result is 3.
    int count = mainGun && mainGun->count > kUsableRounds ? 1 : 0;
    for (const auto& station : heatseekMissileDropControllers)
        if (station) count += station->count;
    for (const auto& station : radarMissileDropControllers)
        if (station) count += station->count;
    return count;
}

void AICombatAirPatrol::LateJettison() {
    if (isJettisoned) return;
    isJettisoned = true;
    // Sent from the plane's object, not from this one, so that parts elsewhere under the plane
    // hear it.
    if (Plane* own = GetComponentInParent<Plane>(true)) own->gameObject()->BroadcastMessage("JettisonNow");
}

}  // namespace sortie

using sortie::AICombatAirPatrol;
SORTIE_REGISTER(AICombatAirPatrol) {
    using P = sortie::AICombatAirPatrol;
    c.Field("simVisual", &P::simVisual);
    c.Field("simRadar", &P::simRadar);
    c.Field("fireRadar", &P::fireRadar);
    c.Field("followWaypoint", &P::followWaypoint);
    c.Field("pilotHeadLookAt", &P::pilotHeadLookAt);
    c.Field("mainGun", &P::mainGun);
    c.Field("mainGunSim", &P::mainGunSim);
    c.Field("dogfight", &P::dogfight);
    c.Field("heatseekMissileDropControllers", &P::heatseekMissileDropControllers);
    c.Field("radarMissileDropControllers", &P::radarMissileDropControllers);
    c.Field("skillFactor", &P::skillFactor);
    c.Field("attackRange", &P::attackRange);
    c.Field("radarRange", &P::radarRange);
    c.Field("visualRange", &P::visualRange);
    c.Field("currentState", &P::currentState);
    c.Field("isJettisoned", &P::isJettisoned);
    // The timers and the leader's broadcast reach these methods by string, so a renamed method
    // needs its callers' strings changed too.
    c.Method("SetSkillLevel", &P::SetSkillLevel);
    c.Method("SlowUpdate", &P::SlowUpdate);
    c.Method("AICombatAirPatrol_AttackTarget", &P::AICombatAirPatrol_AttackTarget);
    c.Method("AICombatAirPatrol_ResumeNavivation", &P::AICombatAirPatrol_ResumeNavivation);
    c.Method("LateJettison", &P::LateJettison);
}
