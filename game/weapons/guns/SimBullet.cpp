#include "game/weapons/guns/SimBullet.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/ordnance/WeaponDamage.h"

namespace sortie {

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

void SimBullet::OnTriggerEnter(engine::Collider* other) {
    if (spent_ || other == nullptr || damage == 0.0f || other->isTrigger) return;
    engine::GameObject* hit = other->gameObject();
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
        for (engine::Collider* c : engine::Physics::OverlapSphere(hit->transform()->position(), radius)) {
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
    c.Method("SetSide", &SimBullet::SetSide);
    c.Method("SetOwnerPlayer", &SimBullet::SetOwnerPlayer);
    c.Method("SetOwnerName", &SimBullet::SetOwnerName);
}
