/*
 * Fires the gun in bursts during a fight. Update_GunFiring tests range, then the angle between the
 * nose and the lead point, and runs gunFiringTimer down only while both hold. When the timer is
 * spent it schedules ResetGun, which draws the next burst from the angle last measured. Results go
 * back to the tactics object, whose skillFactor is read afresh on each call.
 */
#include "game/ai/combat/AIDogfightGun.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/combat/AIDogfightTactics.h"
#include "game/weapons/guns/MultipleGunShootManager.h"
#include "game/weapons/guns/SimBullet.h"
#include "game/weapons/guns/SimMachineGun.h"

namespace sortie {

void AIDogfightGun::Start() {
    if (const MultipleGunShootManager* gun = cannonGunManager.get()) {
        if (!gun->Weapons.empty() && gun->Weapons.front())
            if (const auto* barrel = gun->Weapons.front()->GetComponent<SimMachineGun>())
                if (barrel->goBullet)
                    if (const auto* round = barrel->goBullet->GetComponent<SimBullet>())
                        bulletSpeed = round->bulletSpeed;
        if (!gunTransform && !gun->Weapons.empty() && gun->Weapons.front())
            gunTransform = gun->Weapons.front()->transform();
    }
    // The tactics predict the lead point with this speed; without a readable round the default in
    // bulletSpeed is passed on.
    if (dogfightTactics) dogfightTactics->projectileSpeed = bulletSpeed;
    ResetGun();
}

void AIDogfightGun::ResetGun() {
    // Zero degrees counts as 1 so the division holds. At 2 degrees the burst lasts 0.5 to 1.5 s,
    // at 0.5 degrees 2 to 6 s.
    if (headingAngleLead == 0.0f) headingAngleLead = 1.0f;
    gunFiringTimer = engine::Random::Range(kShortBurst, kLongBurst) / headingAngleLead;
    if (cannonGunManager) cannonGunManager->FireOnceReset();
}

void AIDogfightGun::Update_GunFiring(const engine::Rigidbody& own, const engine::Vector3& lead, float targetDistance,
                                     float dt) {
    AIDogfightTactics* tactics = dogfightTactics.get();
    if (!tactics) return;
    const float s = tactics->skillFactor;
    skillFactor = s;
    // At skill 0.5 the gun reaches 400 m and the cone below is 5 degrees to each side.
    _firing_distance = s * firing_distance;
    if (targetDistance > _firing_distance) return;
    // The gun fight begins no later than the gun reaches; a shorter range would take the low-altitude climb out
    // of the tactics' gun-fight rule between the two, and a fighter diving at a low target then flies into the
    // ground.
    tactics->firing_distance = std::max(tactics->firing_distance, _firing_distance);
    toTargetLead = lead - own.position();
    const engine::Vector3 nose = own.rotation() * engine::Vector3::forward();
    headingAngleLead = toTargetLead.sqrMagnitude() < 1e-12f ? 0.0f : engine::Vector3::Angle(nose, toTargetLead);
    inFiringPosition = headingAngleLead < firing_angle * s;
    tactics->inFiringGunPosition = inFiringPosition;
    if (!inFiringPosition) return;
    if (gunTransform) tactics->gunTransform = gunTransform;
    MultipleGunShootManager* gun = cannonGunManager.get();
    if (!gun) return;
    if (gunFiringTimer > 0.0f) {
        gunFiringTimer -= dt;
        gun->Trigger();
        tactics->isFiringGun = true;
        return;
    }
    tactics->isFiringGun = false;
    gun->FireOnceReset();
    // This point is reached on each step of the pause, so the check keeps a single ResetGun
    // pending.
    if (!IsInvoking("ResetGun")) Invoke("ResetGun", engine::Random::Range(kShortestPause, kLongestPause));
}

}  // namespace sortie

using sortie::AIDogfightGun;
SORTIE_REGISTER(AIDogfightGun) {
    using G = sortie::AIDogfightGun;
    c.Field("dogfightTactics", &G::dogfightTactics);
    c.Field("firing_angle", &G::firing_angle);
    c.Field("firing_distance", &G::firing_distance);
    c.Field("gunTransform", &G::gunTransform);
    c.Field("cannonGunManager", &G::cannonGunManager);
    // Invoke and IsInvoking name the method by this string.
    c.Method("ResetGun", &G::ResetGun);
}
