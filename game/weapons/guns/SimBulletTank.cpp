/*
 * Flies a tank shell in a straight line and settles its contacts, at once or through armour. Most
 * contacts go straight to ApplyDamage, which ends the shell. A non-explosive shell that meets
 * armour starts the ArmorHit routine instead; from then on armorHitOnce makes OnTriggerEnter only
 * collect contacts in hitList, and the routine waits for the first of them before it deals damage.
 */
#include "game/weapons/guns/SimBulletTank.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/text/Format.h"
#include "game/weapons/guns/SimBullet.h"
#include "game/weapons/ordnance/WeaponDamage.h"

namespace sortie {

void SimBulletTank::OnEnable() {
    initialSpeed_ = bulletSpeed;
    // Gives ArmorHit a valid ray start even if a contact comes before the first physics step.
    stepFrom_ = transform()->position();
}

void SimBulletTank::FixedUpdate() {
    stepFrom_ = transform()->position();
    transform()->Translate(transform()->forward() * (bulletSpeed * world().deltaTime()), engine::Space::World);
    // The loss is per step, not per second, so the step length affects the range. At 820 m/s and
    // 0.02 s the first step covers 16.4 m and the next 16.24 m, and the total can never pass 1640
    // m.
    bulletSpeed *= kSpeedKept;
}

void SimBulletTank::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr) return;
    engine::GameObject* hit = other->gameObject();
    if (WeaponDamage::IgnoredByProjectiles(hit) || hit->CompareTag("Player") || hit->name == "AimSpot") return;
    if (hit->layer() == WeaponDamage::kArmourLayer && !isExplosive) {
        // Further armour is dropped rather than listed, so a second plate does not count as
        // something behind the first.
        if (armorHitOnce) return;
        armorHitOnce = true;
        StartCoroutine(ArmorHit(), "ArmorHit");
        return;
    }
    if (!armorHitOnce) {
        ApplyDamage(other);
        return;
    }
    hitList.emplace_back(other);
    engine::Debug::Log(std::to_string(hitList.size()) + " Potential Damage: " + hit->name);
}

// ArmorHit calls this for each stored contact, so each one gets the full damage and an effect of
// its own.
void SimBulletTank::ApplyDamage(engine::Collider* contact) {
    engine::GameObject* hit = contact->gameObject();
    const int layer = hit->layer();
    if (layer != WeaponDamage::kWaterLayer && layer != WeaponDamage::kTerrainLayer)
        WeaponDamage::Deal(hit, damage, mySide, ownerPlayer.get(), {}, WeaponDamage::Reach::Up);
    SimBullet::Spawn(SimBullet::ImpactEffect(isExplosive, contact, splashExplosive.get(), splashOnMetal.get(),
                                             splashOnWater.get(), splashOnTerrainSnow.get(), splashOnTerrain.get()),
                     transform()->position());
    engine::Object::Destroy(gameObject());
}

engine::Routine SimBulletTank::ArmorHit() {
    const engine::Vector3 direction = transform()->forward();
    // Looked for from where this step's move began: the contact came from the sweep, the shell may be past it.
    const float moved = engine::Vector3::Distance(stepFrom_, transform()->position());
    engine::RaycastHit armour;
    // The reach grows by the distance already moved: after a 16.4 m step the ray is 31.4 m long,
    // still 15 m past the shell.
    if (!engine::Physics::Raycast(stepFrom_, direction, armour, kArmourRay + moved, 1 << WeaponDamage::kArmourLayer))
        co_return;  // flies on, dealing nothing
    // 90 degrees is a square hit. The factors are logged for tuning; they do not change the damage.
    const float alpha = 90.0f - engine::Vector3::Angle(armour.normal, -direction);
    // A shell arriving 30 degrees off the normal has alpha 60, so the cosine is 0.5 and the sine
    // 0.87.
    const float cosine = std::cos(alpha * engine::Mathf::Deg2Rad);
    const float sine = std::sin(alpha * engine::Mathf::Deg2Rad);
    engine::Debug::Log("Bullet hit alpha: " + engine::Format::Number(alpha));
    engine::Debug::Log("Reflect energy factor: " + engine::Format::Number(cosine));
    engine::Debug::Log("Attack energy factor: " +
                       engine::Format::Number(initialSpeed_ > 0.0f ? sine * bulletSpeed / initialSpeed_ : 0.0f));
    // FixedUpdate keeps moving the shell during the wait, which is how it comes to meet something
    // behind the plate.
    while (hitList.empty())
        co_await engine::Seconds(kArmourPoll);
    // Brings the shell back to the plate, because ApplyDamage shows its effects at the shell's
    // position.
    transform()->SetPosition(armour.point);
    // Looping over a copy keeps the iteration valid if a new contact is added to hitList
    // meanwhile.
    const std::vector<engine::Ref<engine::Collider>> behind = hitList;
    for (const auto& contact : behind) {
        // A collider may have been destroyed since it was listed.
        if (!contact) continue;
        engine::Debug::Log("Penetrated Hit Damage: " + contact->gameObject()->name);
        ApplyDamage(contact.get());
    }
}

}  // namespace sortie

using sortie::SimBulletTank;
SORTIE_REGISTER(SimBulletTank) {
    c.Field("mySide", &SimBulletTank::mySide);
    c.Field("recoil_Force", &SimBulletTank::recoil_Force);
    c.Field("camera_Vibration", &SimBulletTank::camera_Vibration);
    c.Field("splashOnTerrainSnow", &SimBulletTank::splashOnTerrainSnow);
    c.Field("splashOnTerrain", &SimBulletTank::splashOnTerrain);
    c.Field("splashOnMetal", &SimBulletTank::splashOnMetal);
    c.Field("splashOnWater", &SimBulletTank::splashOnWater);
    c.Field("splashExplosive", &SimBulletTank::splashExplosive);
    c.Field("tracerSmoke", &SimBulletTank::tracerSmoke);
    c.Field("bulletSpeed", &SimBulletTank::bulletSpeed);
    c.Field("isExplosive", &SimBulletTank::isExplosive);
    c.Field("damage", &SimBulletTank::damage);
    c.Field("armorHitOnce", &SimBulletTank::armorHitOnce);
    c.Method("SetSide", &SimBulletTank::SetSide);
    c.Method("SetOwnerPlayer", &SimBulletTank::SetOwnerPlayer);
    // Adds to bulletSpeed on each call: 50 sent twice takes 820 to 920.
    c.Method("SetStartSpeed", &SimBulletTank::SetStartSpeed);
    c.Method("ArmorHit", &SimBulletTank::ArmorHit);
}
