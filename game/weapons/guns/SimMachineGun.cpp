/*
 * Fires one barrel. Awake reads the recoil from the projectile template and Start finds the sound
 * source and the carrier's body; a shot relies on both. A Fire message runs the sound and flash
 * around one Shoot call, which clones the template, places it and sets its motion while it is
 * inactive, then activates it and sends it side, owner and fuse data. The setter messages change
 * the flags and values that the next shot reads.
 */
#include "game/weapons/guns/SimMachineGun.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/weapons/guns/GunSoundPlayer.h"
#include "game/weapons/guns/SimBullet.h"
#include "game/weapons/guns/SimBulletTank.h"

namespace sortie {

void SimMachineGun::ShowFlash(bool show) {
    if (muzzleFlash) muzzleFlash->SetActive(show);
}

void SimMachineGun::Awake() {
    // Raises the flag but never clears it, so a remote mode that is already set stays.
    if (WeaponNetwork::IsRemoteCopy(gameObject())) isRemote = true;
    ShowFlash(false);
    if (engine::GameObject* bullet = goBullet.get()) {
        simbullet_ = bullet->GetComponent<SimBullet>();
        // A template with only SimBulletTank gives its recoil but leaves simbullet_ empty, so
        // Shoot adds no muzzle speed.
        if (simbullet_)
            recoil_factor_ = simbullet_->recoil_Force;
        else if (auto* shell = bullet->GetComponent<SimBulletTank>())
            recoil_factor_ = shell->recoil_Force;
    }
    // A recoil of 5000 gives a shake of 50; Shoot caps the shake at 2000, reached at a recoil of
    // 200000.
    cameraVibration_ = recoil_factor_ / 100.0f;
}

void SimMachineGun::Start() {
    audioSrc_ = GetComponent<engine::AudioSource>();
    if (audioSrc_) {
        audioSrc_->volume = 1.0f;
        audioSrc_->dopplerLevel = 0.25f;
    }
    if (tGunAim) transform()->LookAt(tGunAim.get());
    ShowFlash(false);
    aircraftRig = GetComponentInParent<engine::Rigidbody>();
}

void SimMachineGun::FireWithTarget(engine::Transform* target) {
    myTarget = target;
    BroadcastMessage("Fire");
}

engine::Routine SimMachineGun::Fire() {
    if (!act) co_await engine::NextFrame();
    // Tested after the possible one-frame wait, so an Explode that arrives during it still cancels
    // the shot.
    if (isDestroyed) co_return;
    if (gunSoundPlayer)
        gunSoundPlayer->StartFiring();
    else if (audioSrc_)
        audioSrc_->Play();
    ShowFlash(true);
    Shoot();
    co_await engine::Seconds(kFlashSeconds);
    ShowFlash(false);
    if (gunSoundPlayer) gunSoundPlayer->StopFiring();
}

engine::GameObject* SimMachineGun::Shoot() {
    engine::GameObject* bullet = goBullet.get();
    if (bullet == nullptr) return nullptr;
    engine::Transform* t = transform();
    // The dispersion turns the barrel for the moment of the shot only.
    const engine::Quaternion saved = t->localRotation();
    // Each axis draws its own angle: at 0.25 the shot is up to 0.25 degrees off on either, about
    // 0.35 with both at their limit.
    t->Rotate(engine::Vector3(engine::Random::Range(-bulletSpreadAngle, bulletSpreadAngle),
                              engine::Random::Range(-bulletSpreadAngle, bulletSpreadAngle), 0.0f));
    const engine::Transform* spawn = bulletOutAtMuzzle && muzzleFlash ? muzzleFlash->transform() : t;
    const engine::Vector3 position = spawn->position();
    // Read before the barrel is turned back, so the round keeps the dispersion; the heading is the
    // barrel's even when the position is the muzzle's.
    const engine::Quaternion rotation = t->rotation();
    // Restored ahead of the next exit, so a failed clone does not leave the barrel turned and the
    // dispersion does not add up from shot to shot.
    t->SetLocalRotation(saved);

    // Set up inactive: it wakes with its velocity, side and owner in place.
    engine::GameObject* round = world().CloneAsset(bullet);
    if (round == nullptr) return nullptr;
    round->SetActive(false);
    round->transform()->SetLocalPosition(position);
    round->transform()->SetLocalRotation(rotation);
    world().Adopt(round);
    for (engine::Collider* mine : round->GetComponentsInChildren<engine::Collider>(true))
        for (const auto& other : collidersToIgnore)
            if (other) engine::Physics::IgnoreCollision(mine, other.get());

    const engine::Vector3 forward = rotation * engine::Vector3::forward();
    // With a bulletSpeed of 800, a carrier moving at 200 along the barrel makes the round start at
    // 1000.
    engine::Vector3 velocity = simbullet_ ? forward * simbullet_->bulletSpeed : engine::Vector3::zero();
    engine::Rigidbody* carrier = aircraftRig.get();
    if (carrier != nullptr) velocity += carrier->velocity();
    // A Rigidbody takes precedence; a SimBullet without one gets the velocity through Launch,
    // along with the colliders to ignore.
    if (auto* body = round->GetComponent<engine::Rigidbody>())
        body->SetVelocity(velocity);
    else if (auto* bullet = round->GetComponent<SimBullet>())
        bullet->Launch(velocity, collidersToIgnore);
    // Applied at the barrel's position, so a gun off the centre of mass also turns the carrier.
    if (carrier != nullptr && recoil_factor_ > 0.0f && !isRemote)
        carrier->AddForceAtPosition(-forward * recoil_factor_, t->position());
    round->SetActive(true);

    // A remote copy's round gets nothing from this block; the timer and burst height below still
    // reach it.
    if (!isRemote) {
        if (isAI) {
            round->BroadcastMessage("SetSide", mySide);
            if (!ownerName_.empty()) round->BroadcastMessage("SetOwnerName", ownerName_);
        } else {
            if (ownerPlayer) round->BroadcastMessage("SetOwnerPlayer", WeaponNetwork::PlayerArg(ownerPlayer.get()));
            if (engine::Camera* camera = engine::Camera::main())
                camera->gameObject()->BroadcastMessage("ShakeCamera", std::min(cameraVibration_, kMaxCameraShake));
            round->BroadcastMessage("SetSide", mySide);
        }
    }
    round->BroadcastMessage("SetTimer", timer);
    round->BroadcastMessage("SetTargetASL", targetASL);
    return round;
}

}  // namespace sortie

using sortie::SimMachineGun;
SORTIE_REGISTER(SimMachineGun) {
    c.Field("myTarget", &SimMachineGun::myTarget);
    c.Field("timer", &SimMachineGun::timer);
    c.Field("targetASL", &SimMachineGun::targetASL);
    c.Field("mySide", &SimMachineGun::mySide);
    c.Field("aircraftRig", &SimMachineGun::aircraftRig);
    c.Field("goBullet", &SimMachineGun::goBullet);
    c.Field("muzzleFlash", &SimMachineGun::muzzleFlash);
    c.Field("collidersToIgnore", &SimMachineGun::collidersToIgnore);
    c.Field("bulletOutAtMuzzle", &SimMachineGun::bulletOutAtMuzzle);
    c.Field("isRemote", &SimMachineGun::isRemote);
    c.Field("isAI", &SimMachineGun::isAI);
    c.Field("isDestroyed", &SimMachineGun::isDestroyed);
    c.Field("testFire", &SimMachineGun::testFire);
    c.Field("act", &SimMachineGun::act);
    c.Field("tGunAim", &SimMachineGun::tGunAim);
    c.Field("bulletSpreadAngle", &SimMachineGun::bulletSpreadAngle);
    c.Field("gunSoundPlayer", &SimMachineGun::gunSoundPlayer);
    c.Method("Fire", &SimMachineGun::Fire);
    c.Method("FireWithTarget", &SimMachineGun::FireWithTarget);
    c.Method("SetSide", &SimMachineGun::SetSide);
    c.Method("SetOwnerPlayer", &SimMachineGun::SetOwnerPlayer);
    c.Method("SetOwnerName", &SimMachineGun::SetOwnerName);
    c.Method("SetAIMode", &SimMachineGun::SetAIMode);
    c.Method("SetAIAircraft", &SimMachineGun::SetAIAircraft);
    c.Method("SetObserverMode", &SimMachineGun::SetObserverMode);
    c.Method("SetRemoteMode", &SimMachineGun::SetRemoteMode);
    c.Method("SetTarget", &SimMachineGun::SetTarget);
    c.Method("SetTimer", &SimMachineGun::SetTimer);
    c.Method("SetTargetASL", &SimMachineGun::SetTargetASL);
    // Once this has run, Fire returns before the sound, flash and shot.
    c.Method("Explode", &SimMachineGun::Explode);
}
