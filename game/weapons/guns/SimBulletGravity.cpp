/*
 * Launches a shell through its rigid body and ends it at its first accepted contact. SetStartSpeed
 * sets the velocity once and the physics moves the shell from there; OnTriggerEnter then deals the
 * damage, borrows the effect choice from SimBullet and destroys the shell.
 */
#include "game/weapons/guns/SimBulletGravity.h"

#include "engine/core/Register.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/guns/SimBullet.h"
#include "game/weapons/ordnance/WeaponDamage.h"

namespace sortie {

// The given speed adds to bulletSpeed along the current forward axis, so the shell must be aimed
// before this call: 200 with the default 820 gives 1020 m/s. The body's earlier velocity is
// replaced.
void SimBulletGravity::SetStartSpeed(float speed) {
    startSPD_ = speed;
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->SetVelocity(transform()->forward() * (startSPD_ + bulletSpeed));
}

void SimBulletGravity::OnTriggerEnter(engine::Collider* other) {
    if (spent_ || other == nullptr) return;
    engine::GameObject* hit = other->gameObject();
    if (WeaponDamage::IgnoredByProjectiles(hit)) return;
    // Set only after the ignored objects are ruled out, so brushing one does not use up the shell.
    spent_ = true;
    WeaponDamage::Deal(hit, damage, mySide, ownerPlayer.get(), {}, WeaponDamage::Reach::Up);
    // The null stands for the snow effect, so terrain tagged as snow gets the plain terrain
    // effect.
    SimBullet::Spawn(SimBullet::ImpactEffect(isExplosive, other, splashExplosive.get(), splashOnMetal.get(),
                                             splashOnWater.get(), nullptr, splashOnTerrain.get()),
                     transform()->position());
    engine::Object::Destroy(gameObject());
}

}  // namespace sortie

using sortie::SimBulletGravity;
SORTIE_REGISTER(SimBulletGravity) {
    c.Field("mySide", &SimBulletGravity::mySide);
    c.Field("splashOnTerrain", &SimBulletGravity::splashOnTerrain);
    c.Field("splashOnMetal", &SimBulletGravity::splashOnMetal);
    c.Field("splashOnWater", &SimBulletGravity::splashOnWater);
    c.Field("splashExplosive", &SimBulletGravity::splashExplosive);
    c.Field("tracerSmoke", &SimBulletGravity::tracerSmoke);
    c.Field("bulletSpeed", &SimBulletGravity::bulletSpeed);
    c.Field("isExplosive", &SimBulletGravity::isExplosive);
    c.Field("damage", &SimBulletGravity::damage);
    c.Method("SetSide", &SimBulletGravity::SetSide);
    c.Method("SetOwnerPlayer", &SimBulletGravity::SetOwnerPlayer);
    c.Method("SetStartSpeed", &SimBulletGravity::SetStartSpeed);
}
