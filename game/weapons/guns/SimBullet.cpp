/*
 * Moves rounds that have no rigid body and settles what happens when a round of either kind meets
 * something. Launch arms a round; each physics step then advances it, casts a ray along the path
 * just covered and hands an accepted hit to Contact, where a round with a body arrives through its
 * trigger callback instead. Contact marks the round spent, deals the damage, shows an effect and
 * destroys the object. ImpactEffect and Spawn use no round's state, so other projectiles call them
 * too.
 */
#include "game/weapons/guns/SimBullet.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/ordnance/WeaponDamage.h"

namespace sortie {

// The order of the tests settles overlaps: explosive wins without reading the contact, and the
// metal material wins over the layer, so a metal surface on the water layer still shows the metal
// effect.
engine::GameObject* SimBullet::ImpactEffect(bool explosive, const engine::Collider* contact,
                                            engine::GameObject* explosiveEffect, engine::GameObject* metal,
                                            engine::GameObject* water, engine::GameObject* terrainSnow,
                                            engine::GameObject* terrain) {
    if (explosive) return explosiveEffect;
    if (contact->materialName() == "Metal (Instance)") return metal;
    const engine::GameObject* go = contact->gameObject();
    if (go->layer() == WeaponDamage::kWaterLayer) return water;
    if (go->layer() == WeaponDamage::kTerrainLayer)
        return terrainSnow != nullptr && go->CompareTag("SnowTerrain") ? terrainSnow : terrain;
    return metal;
}

void SimBullet::Spawn(engine::GameObject* effect, const engine::Vector3& position) {
    if (effect != nullptr) engine::Instantiate(effect, position, engine::Quaternion::identity());
}

void SimBullet::Launch(const engine::Vector3& velocity, const std::vector<engine::Ref<engine::Collider>>& ignore) {
    velocity_ = velocity;
    ignore_ = ignore;
    launched_ = true;
}

bool SimBullet::Ignored(const engine::Collider* c) const {
    for (const auto& ignored : ignore_)
        if (ignored.get() == c) return true;
    return false;
}

void SimBullet::FixedUpdate() {
    // Nothing moves before Launch. A round with a rigid body is left to the physics, as moving it
    // here too would advance it twice a step.
    if (!launched_ || spent_ || GetComponent<engine::Rigidbody>() != nullptr) return;
    const float dt = world().deltaTime();
    // Velocity changes before the move, so gravity counts from the first step: at 9.81 m/s² and a
    // 0.02 s step the round gains 0.196 m/s and drops about 4 mm.
    if (useGravity) velocity_ += engine::Physics::gravity() * dt;
    engine::Transform* t = transform();
    const engine::Vector3 from = t->position();
    const engine::Vector3 path = velocity_ * dt;
    const float length = path.magnitude();
    if (length <= 0.0f) return;
    // The round goes to the end of its step first; a miss leaves it there, and a hit pulls it back
    // below.
    t->SetPosition(from + path);
    if (damage == 0.0f) return;  // passes through everything
    // The nearest solid on the path; past the ones a round never meets, when the nearest is one of them.
    constexpr int kMask = ~((1 << WeaponDamage::kInterfaceLayer) | (1 << WeaponDamage::kPropellerLayer) |
                            (1 << WeaponDamage::kIgnoredByProjectilesLayer));
    const auto ignore = engine::QueryTriggerInteraction::Ignore;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, path, hit, length, kMask, ignore)) return;
    // One ray is enough in the usual case. The full list is fetched only when that ray stopped at
    // something the round must pass, which could hide a real target behind it.
    if (Ignored(hit.collider) || WeaponDamage::IgnoredByProjectiles(hit.collider->gameObject())) {
        bool found = false;
        for (const engine::RaycastHit& h : engine::Physics::RaycastAll(from, path, length, kMask, ignore)) {
            if (Ignored(h.collider) || WeaponDamage::IgnoredByProjectiles(h.collider->gameObject())) continue;
            hit = h;
            found = true;
            break;
        }
        if (!found) return;
    }
    // Must come before Contact, which places the effect at the round's own position.
    t->SetPosition(hit.point);
    Contact(hit.collider);
}

void SimBullet::Contact(engine::Collider* other) {
    if (spent_ || other == nullptr || damage == 0.0f || other->isTrigger) return;
    engine::GameObject* hit = other->gameObject();
    // Returns before spent_ is set, so the round can still hit something else afterwards.
    if (WeaponDamage::IgnoredByProjectiles(hit)) return;
    spent_ = true;
    engine::NetPlayer* owner = ownerPlayer.get();
    const int layer = hit->layer();
    if (mySide != -1 && layer != WeaponDamage::kWaterLayer && layer != WeaponDamage::kTerrainLayer)
        WeaponDamage::Deal(hit, damage, mySide, owner, ownerName, WeaponDamage::Reach::Up);
    const engine::Vector3 at = transform()->position();
    if (isExplosive) {
        Spawn(splashExplosive.get(), at);
        // Every collider within damage / 240 m of the hit object takes the full damage.
        const float radius = damage / 240.0f;
        // The sphere is centred on the struck object's origin, not on the point of impact. Damage
        // 240 gives a radius of 1 m, the default 7 about 3 cm.
        for (engine::Collider* c : engine::Physics::OverlapSphere(hit->transform()->position(), radius)) {
            // The null test matters: for a round without a body both sides would be null, and
            // every collider without a body would be skipped.
            if (c->attachedRigidbody() != nullptr && c->attachedRigidbody() == GetComponent<engine::Rigidbody>())
                continue;
            WeaponDamage::Deal(c->gameObject(), damage, mySide, owner, ownerName, WeaponDamage::Reach::UpAndDown);
        }
    } else {
        Spawn(ImpactEffect(false, other, nullptr, splashOnMetal.get(), splashOnWater.get(), splashOnTerrainSnow.get(),
                           splashOnTerrain.get()),
              at);
    }
    engine::Object::Destroy(gameObject());
}

}  // namespace sortie

using sortie::SimBullet;
SORTIE_REGISTER(SimBullet) {
    c.Field("mySide", &SimBullet::mySide);
    c.Field("recoil_Force", &SimBullet::recoil_Force);
    c.Field("camera_Vibration", &SimBullet::camera_Vibration);
    c.Field("splashOnTerrainSnow", &SimBullet::splashOnTerrainSnow);
    c.Field("splashOnTerrain", &SimBullet::splashOnTerrain);
    c.Field("splashOnMetal", &SimBullet::splashOnMetal);
    c.Field("splashOnWater", &SimBullet::splashOnWater);
    c.Field("splashExplosive", &SimBullet::splashExplosive);
    c.Field("tracerSmoke", &SimBullet::tracerSmoke);
    c.Field("bulletSpeed", &SimBullet::bulletSpeed);
    c.Field("isExplosive", &SimBullet::isExplosive);
    c.Field("damage", &SimBullet::damage);
    c.Field("ownerName", &SimBullet::ownerName);
    c.Field("useGravity", &SimBullet::useGravity);
    c.Method("SetSide", &SimBullet::SetSide);
    c.Method("SetOwnerPlayer", &SimBullet::SetOwnerPlayer);
    c.Method("SetOwnerName", &SimBullet::SetOwnerName);
}
