#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie::engine {
class AudioSource;
class Collider;
class NetPlayer;
class Rigidbody;
}  // namespace sortie::engine

namespace sortie {

class GunSoundPlayer;
class SimBullet;

// One gun barrel: each "Fire" creates a projectile at the muzzle with a small random dispersion, gives it the
// muzzle velocity plus the carrier's, pushes the carrier back by the projectile's recoil, and hands the projectile
// its side, owner and flak settings. A remote copy's projectile keeps its content side (none), applies no recoil
// and so deals no direct damage.
class SimMachineGun : public engine::Component {
public:
    static constexpr float kFlashSeconds = 0.1f;
    static constexpr float kMaxCameraShake = 2000.0f;

    WeaponNetwork::Player ownerPlayer;
    engine::Ref<engine::Transform> myTarget;  // kept for the projectile's user, not used by the shot
    float timer = 0.0f;                       // s, flak fuse time handed to each projectile
    float targetASL = 0.0f;                   // m, flak burst height handed to each projectile
    int mySide = 1;
    engine::Ref<engine::Rigidbody> aircraftRig;
    engine::Ref<engine::GameObject> goBullet;
    engine::Ref<engine::GameObject> muzzleFlash;  // also the spawn point with bulletOutAtMuzzle
    std::vector<engine::Ref<engine::Collider>> collidersToIgnore;
    bool bulletOutAtMuzzle = true;
    bool isRemote = false;
    bool isAI = false;
    bool isDestroyed = false;
    bool testFire = false;
    bool act = true;  // false: each shot waits one frame
    engine::Ref<engine::Transform> tGunAim;
    float bulletSpreadAngle = 0.25f;  // degrees, half-angle of the dispersion
    engine::Ref<GunSoundPlayer> gunSoundPlayer;

    void Awake() override;
    void Start() override;

    // Messages.
    engine::Routine Fire();
    void FireWithTarget(engine::Transform* target);
    void SetSide(int side) { mySide = side; }
    void SetOwnerPlayer(engine::NetPlayer* player) { ownerPlayer = player; }
    void SetOwnerName(const std::string& name) { ownerName_ = name; }
    void SetAIMode() { isAI = true; }
    void SetAIAircraft() { isAI = true; }
    void SetObserverMode() { isRemote = true; }
    void SetRemoteMode() { isRemote = true; }  // the manager's set-up of a remote copy reaches its barrels too
    void SetTarget(engine::Transform* target) { myTarget = target; }
    void SetTimer(float seconds) { timer = seconds; }
    void SetTargetASL(float height) { targetASL = height; }
    void Explode() { isDestroyed = true; }

    float recoilForce() const { return recoil_factor_; }
    float cameraVibration() const { return cameraVibration_; }

private:
    engine::GameObject* Shoot();
    void ShowFlash(bool show);

    float recoil_factor_ = 0.0f;  // N a shot, from the projectile template
    float cameraVibration_ = 0.0f;
    engine::Ref<engine::AudioSource> audioSrc_;
    engine::Ref<SimBullet> simbullet_;
    std::string ownerName_;
};

}  // namespace sortie
