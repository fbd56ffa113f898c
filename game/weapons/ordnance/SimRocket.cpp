/*
 * Moves the rocket by its transform on each physics step and turns its first valid contact into a
 * single blast. Enter and exit events both lead to Contact, which tests the spent flag, the arming
 * time and the ignored objects before it deals damage, spawns the explosion and destroys the
 * rocket.
 */
#include "game/weapons/ordnance/SimRocket.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/weapons/guns/SimBullet.h"
#include "game/weapons/ordnance/WeaponDamage.h"

namespace sortie {

void SimRocket::OnEnable() {
    startTime_ = static_cast<float>(world().time());
}

void SimRocket::FixedUpdate() {
    // With speed 340 and startSPD 60, a step of 0.02 s moves the rocket 400 * 0.02 = 8 m.
    transform()->Translate(transform()->forward() * ((speed + startSPD) * world().deltaTime()), engine::Space::World);
}

void SimRocket::Contact(engine::Collider* other) {
    if (exploded_ || other == nullptr) return;
    // A contact at exactly 0.5 s is still too early. Something entered during that time can still
    // set the rocket off through its exit event.
    if (static_cast<float>(world().time()) - startTime_ <= kArmingSeconds) return;
    if (WeaponDamage::IgnoredByProjectiles(other->gameObject())) return;
    // Set before any damage goes out, so a further contact before the object is gone cannot cause
    // a second blast.
    exploded_ = true;
    const engine::Vector3 at = transform()->position();
    // The -1 of a remote copy's rocket passes through unchanged and Deal then sends nothing, while
    // the explosion is still spawned.
    const int side = WeaponDamage::Side(mySide);
    for (engine::Collider* c : engine::Physics::OverlapSphere(at, damageRadius)) {
        if (c->transform()->IsChildOf(transform())) continue;
        // Damage goes out per collider, not per unit: three colliders of one unit within the
        // radius send 32 three times.
        WeaponDamage::Deal(c->gameObject(), damage, side, ownerPlayer.get(), {}, WeaponDamage::Reach::Up);
    }
    SimBullet::Spawn(ExplosionPrefab.get(), at);
    engine::Object::Destroy(gameObject());
}

}  // namespace sortie

using sortie::SimRocket;
SORTIE_REGISTER(SimRocket) {
    c.Field("ExplosionPrefab", &SimRocket::ExplosionPrefab);
    c.Field("myTarget", &SimRocket::myTarget);
    c.Field("damage", &SimRocket::damage);
    c.Field("damageRadius", &SimRocket::damageRadius);
    c.Field("mySide", &SimRocket::mySide);
    c.Field("speed", &SimRocket::speed);
    c.Field("startSPD", &SimRocket::startSPD);
    c.Method("SetStartSpeed", &SimRocket::SetStartSpeed);
    c.Method("SetTarget", &SimRocket::SetTarget);
    c.Method("SetSide", &SimRocket::SetSide);
    c.Method("SetOwnerPlayer", &SimRocket::SetOwnerPlayer);
}
