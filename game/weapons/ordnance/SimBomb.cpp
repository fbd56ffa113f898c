/*
 * Carries a store from its hard point to its blast. While it hangs unarmed it takes itself off the
 * physics step; Fire or JettisonDrop puts it back, and Fire also starts the timers for leaving the
 * aircraft and arming. Contacts come in through BombTrigger, which filters them and moves the
 * store to the point of impact, while TestBelowSurface catches a released store that slipped
 * through the ground. Both end in BombExplode, which runs once, deals damage unless this is a
 * remote copy, shows the effects and destroys the object.
 */
#include "game/weapons/ordnance/SimBomb.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/net/NetClient.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/session/MainGamePlay.h"
#include "game/weapons/guns/SimBullet.h"
#include "game/weapons/ordnance/WeaponDamage.h"

namespace sortie {

void SimBomb::Awake() {
    rigid_ = GetComponent<engine::Rigidbody>();
    // Gives both paths a real starting point, so neither begins at the world's origin.
    stepStart_ = surfaceFrom_ = transform()->position();
    // Hanging stores must not weigh on the aircraft in an instant-combat game.
    if (rigid_ && MainGamePlay::gameMode == MainGamePlay::GameMode::InstantCombat) {
        savedMass_ = rigid_->mass;
        rigid_->mass = kHangingMass;
    }
}

void SimBomb::FixedUpdate() {
    // Only a contact of an armed store reads the step's start, so a store that hangs unarmed skips it, and leaves
    // the pass until it is released or armed.
    if (hanging()) {
        Park();
        return;
    }
    // Physics moves the store after this, so a contact in the same step can be traced from here to
    // where the store ended up.
    stepStart_ = transform()->position();
}

void SimBomb::ArmWarHead() {
    // Armed while it hangs: this step's start is where it is now, as its first recorded step would have had it.
    if (hanging()) stepStart_ = transform()->position();
    // Set only after the start is recorded, because hanging() reads this flag and would already be
    // false.
    isArmed = true;
    Unpark();
}

void SimBomb::SetArmed(bool armed) {
    isArmed = armed;
    if (!hanging()) Unpark();
}

void SimBomb::Park() {
    // A component that something else disabled is not marked as parked, so Unpark will not switch
    // it on again.
    if (parked_ || !enabled()) return;
    parked_ = true;
    SetEnabled(false);
}

void SimBomb::Unpark() {
    if (!parked_) return;
    parked_ = false;
    SetEnabled(true);
}

void SimBomb::SetInternalBombMount() {
    if (rigid_) rigid_->drag = 0.0f;
}

void SimBomb::SetOwnerPlayer(engine::NetPlayer* player) {
    ownerPlayer = player;
    if (player != nullptr) ownerName = player->nickName();
}

void SimBomb::JettisonDrop() {
    // Falls unarmed: no arming timer is started.
    released_ = jettisoned_ = true;
    Unpark();
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
}

void SimBomb::Fire() {
    released_ = true;
    // released_ has to be set by now, or the next FixedUpdate would find the store hanging and
    // park it again.
    Unpark();
    // Both sides of the comparison come from the same constant, so exact equality holds unless the
    // mass was changed since Awake; a changed mass is kept. savedMass_ stays 0 outside instant
    // combat, where there is nothing to restore.
    if (rigid_ && rigid_->mass == kHangingMass && savedMass_ > 0.0f) rigid_->mass = savedMass_;
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
    if (isTumble && rigid_)
        rigid_->AddRelativeTorque(engine::Vector3(engine::Random::Range(0.0f, kTumbleTorqueX),
                                                  engine::Random::Range(0.0f, kTumbleTorqueY), 0));
    Invoke("BreakFree", kBreakFreeSeconds);
    // With the default delay the store arms 5 s after release, 4 s after it has left the
    // aircraft's tree. One that was jettisoned first gets no timer even if Fire follows.
    if (!jettisoned_) Invoke("ArmWarHead", safetyFuseDelay);
    if (engine::GameObject* id = identity.get()) {
        id->SetActive(true);
        const int side = WeaponDamage::Side(mySide);
        id->BroadcastMessage("SetSide", side);
        id->SetLayer(side != 1 ? MainGamePlay::team2_layer_id : MainGamePlay::team1_layer_id);
    }
}

void SimBomb::BreakFree() {
    transform()->SetParent(nullptr, true);
}

bool SimBomb::Own(const engine::Collider* collider) const {
    return collider != nullptr && collider->transform()->IsChildOf(transform());
}

void SimBomb::BombTrigger(engine::Collider* collider) {
    if (!isArmed || collider == nullptr || collider->isTrigger || Own(collider)) return;
    const int layer = collider->gameObject()->layer();
    if (layer == WeaponDamage::kInterfaceLayer || layer == WeaponDamage::kPropellerLayer ||
        layer == WeaponDamage::kIgnoredByProjectilesLayer)
        return;
    // Noted before the water check, so a store that ignores water still remembers touching it when
    // Effects later picks the explosion, unless another layer is recorded in between.
    collideLayer_ = layer;
    if (layer == WeaponDamage::kWaterLayer && isIgnoreWater) return;
    // Must precede BombExplode, which takes the blast centre from the store's position.
    PlaceAtContact(collider);
    hitCollider_ = collider;
    BombExplode();
}

// For a 16 m step that meets a wall after 5 m, the store is moved back 11 m to the wall. If the
// step is shorter than 1 mm, or its line misses the collider, the store stays where it is.
void SimBomb::PlaceAtContact(engine::Collider* collider) {
    // The contact came from this step's sweep: the blast is centred where the path met the collider.
    const engine::Vector3 now = transform()->position();
    const engine::Vector3 path = now - stepStart_;
    const float length = path.magnitude();
    if (length < 1e-3f) return;
    engine::RaycastHit hit;
    if (collider->Raycast(stepStart_, path, hit, length)) transform()->SetPosition(hit.point);
}

// Skips the arming and layer checks of BombTrigger: the caller has already decided. The collider
// given replaces the one remembered, even when it is null.
void SimBomb::BombExplode(engine::Collider* collider) {
    hitCollider_ = collider;
    BombExplode();
}

void SimBomb::TestBelowSurface() {
    if (!released_ || isExploded) return;
    const engine::Vector3 now = transform()->position();
    // The first call has no earlier point, so its path has no length; a store already below the
    // surface then explodes in place.
    const engine::Vector3 from = surfaceTested_ ? surfaceFrom_ : now;
    surfaceFrom_ = now;
    surfaceTested_ = true;
    // Ground or water found underneath means the store is still above the surface.
    if (engine::Physics::Raycast(now, engine::Vector3::down(), kSurfaceRay, WeaponDamage::kGroundMask)) return;
    // Below the surface: it explodes where it went through, armed or not.
    engine::RaycastHit crossing;
    if (engine::Physics::Linecast(from, now, crossing, WeaponDamage::kGroundMask)) {
        transform()->SetPosition(crossing.point);
        // The layer crossed decides between the water and the ground explosion in Effects.
        collideLayer_ = crossing.collider->gameObject()->layer();
    }
    BombExplode();
}

// With the defaults this is 10000 at the centre, 7500 at 50 m and 0 at 100 m, just where
// damageRadius ends. Raising damage alone leaves a step at the edge of the sphere, and nothing is
// dealt beyond it.
float SimBomb::DamageAt(float distance) const {
    return std::max(damage - distance * distance, 0.0f);
}

void SimBomb::BombExplode() {
    if (isExploded) return;
    // Set before anything else happens, so a call that comes back in during the blast cannot start
    // a second one.
    isExploded = true;
    if (rigid_) engine::Object::Destroy(rigid_.get());
    // Sent before the object is destroyed, while its children can still receive it.
    BroadcastMessage("DetachParticles");
    const engine::Vector3 at = transform()->position();
    if (!isRemote) {
        // The collider hit takes the blast once as hit and once more inside the sphere.
        ApplyDamage(hitCollider_.get());
        // The loop goes by collider, not by object, so a target with several colliders in the
        // sphere is dealt damage for each of them.
        for (engine::Collider* c : engine::Physics::OverlapSphere(at, damageRadius))
            if (!Own(c)) ApplyDamage(c);
    }
    Effects(at);
    engine::Object::Destroy(gameObject());
}

void SimBomb::ApplyDamage(engine::Collider* collider) {
    if (isRemote || collider == nullptr) return;
    engine::GameObject* go = collider->gameObject();
    const int layer = go->layer();
    if (layer == WeaponDamage::kWaterLayer || layer == WeaponDamage::kTerrainLayer ||
        layer == WeaponDamage::kPropellerLayer || dynamic_cast<engine::WheelCollider*>(collider) != nullptr)
        return;
    // Measured to the object's origin, not to its nearest surface: a large building whose collider
    // reaches into the sphere but whose origin lies 120 m away gets 10000 - 14400, held at 0.
    float dealt = DamageAt(engine::Vector3::Distance(transform()->position(), go->transform()->position()));
    // Rearm pads are destroyed by any bomb that reaches them.
    if (go->CompareTag("ReLoad")) dealt = damage;
    // A player's kill is credited through the network player, an AI aircraft's through its name;
    // the other one is left empty.
    engine::NetPlayer* owner = !isAI ? ownerPlayer.get() : nullptr;
    WeaponDamage::Deal(go, dealt, WeaponDamage::Side(mySide), owner, isAI ? ownerName : std::string(),
                       WeaponDamage::Reach::UpAndDown);
}

void SimBomb::Effects(const engine::Vector3& at) {
    if (collideLayer_ == WeaponDamage::kWaterLayer) {
        // Falls back to the ordinary explosion when no water prefab is set. Water returns early,
        // so it gets no crater.
        SimBullet::Spawn(Water_Explosion_prefab ? Water_Explosion_prefab.get() : Explosion_prefab.get(), at);
        return;
    }
    SimBullet::Spawn(Explosion_prefab.get(), at);
    if (collideLayer_ != WeaponDamage::kTerrainLayer || !bombCrater) return;
    engine::RaycastHit ground;
    if (!engine::Physics::Raycast(at, engine::Vector3::down(), ground, kSurfaceRay, WeaponDamage::kGroundMask)) return;
    // Tilts the crater from upright to the slope, then spins it about the slope's normal for
    // variety. In turn * up the tilt applies first; swapped, the spin would tip the crater off
    // sloping ground.
    const engine::Quaternion up = engine::Quaternion::FromToRotation(engine::Vector3::up(), ground.normal);
    const engine::Quaternion turn = engine::Quaternion::AngleAxis(engine::Random::Range(0.0f, 360.0f), ground.normal);
    engine::Instantiate(bombCrater.get(), ground.point, turn * up);
}

}  // namespace sortie

using sortie::SimBomb;
SORTIE_REGISTER(SimBomb) {
    c.Field("ownerName", &SimBomb::ownerName);
    c.Field("mySide", &SimBomb::mySide);
    c.Field("damage", &SimBomb::damage);
    c.Field("damageRadius", &SimBomb::damageRadius);
    c.Field("Explosion_prefab", &SimBomb::Explosion_prefab);
    c.Field("Water_Explosion_prefab", &SimBomb::Water_Explosion_prefab);
    c.Field("bombCrater", &SimBomb::bombCrater);
    c.Field("isTumble", &SimBomb::isTumble);
    c.Field("isArmed", &SimBomb::isArmed);
    c.Field("isExploded", &SimBomb::isExploded);
    c.Field("isRemote", &SimBomb::isRemote);
    c.Field("isIgnoreWater", &SimBomb::isIgnoreWater);
    c.Field("goBombRender", &SimBomb::goBombRender);
    c.Field("safetyFuseDelay", &SimBomb::safetyFuseDelay);
    c.Field("isAI", &SimBomb::isAI);
    c.Field("identity", &SimBomb::identity);
    c.Method("SetRemoteMode", &SimBomb::SetRemoteMode);
    c.Method("SetObserverMode", &SimBomb::SetObserverMode);
    c.Method("SetSide", &SimBomb::SetSide);
    c.Method("SetAIAircraft", &SimBomb::SetAIAircraft);
    c.Method("SetInternalBombMount", &SimBomb::SetInternalBombMount);
    c.Method("SetOwnerPlayer", &SimBomb::SetOwnerPlayer);
    c.Method("SetOwnerName", &SimBomb::SetOwnerName);
    c.Method("JettisonDrop", &SimBomb::JettisonDrop);
    c.Method("Fire", &SimBomb::Fire);
    // Fire starts BreakFree and ArmWarHead through Invoke by these names, so the strings have to
    // match on both sides.
    c.Method("BreakFree", &SimBomb::BreakFree);
    c.Method("ArmWarHead", &SimBomb::ArmWarHead);
    // A copy's store whose twin went: the real one has ended.
    c.Method("_BombExplode", static_cast<void (SimBomb::*)()>(&SimBomb::BombExplode));
}
