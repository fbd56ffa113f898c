#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/flightkit/SkyralisTank.h"
#include "game/foundation/WeaponUnitLib.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie::engine {
class Collider;
class NetPlayer;
class Rigidbody;
}  // namespace sortie::engine

namespace sortie {

// One hard point: creates its store from a content template when loaded, holds it to the airframe with the store's
// fixed joint (or by following an attach point), releases it with the carrier's velocity on "Fire", drops it on
// "JettisonDrop", and empties itself for a loadout change. Its identity is the path of object names up to the
// aircraft root's child, the same on every client; releases are reported upward by it and replayed on copies.
class WeaponHanger : public engine::Component {
public:
    static constexpr float kClearOfCarrierSeconds = 1.0f;  // after release or jettison

    WeaponUnitLib::WeaponUnit unitID = WeaponUnitLib::UNKNOWN;
    SkyralisTank::TankPosition dropTankPosition = SkyralisTank::TankPosition::Center;
    WeaponNetwork::Player ownerPlayer;
    engine::Ref<engine::Rigidbody> playerRigid;  // the carrier; the nearest body above when not set
    engine::Ref<engine::GameObject> ordnance_prefab;
    engine::Ref<engine::Transform> attachGO;  // a moving attach point: the store then has no body while attached
    bool isLobbyMode = false;
    bool isExternalFuelTank = false;
    bool isAI = false;
    std::string myID;
    int mySide = 1;
    std::string ownerPlayerName;
    bool loaded = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Messages.
    void SetAIAircraft() { isAI = true; }
    void SetSide(int side) { mySide = side; }
    void SetOwnerPlayer(engine::NetPlayer* player);
    void SetRemoteMode();
    void Fire();
    void ReleaseWeapon(const std::string& id);
    void JettisonDrop();
    void ReLoad();
    void EmptyWeaponHanger();

    // Named calls.
    void SlowFire();
    void ClearOfCarrier();

    engine::GameObject* ordnance() const { return ordnance_.get(); }
    bool remote() const { return isRemote_; }

private:
    void CreateStore();
    void Detach(engine::GameObject* store);
    // A hanging store and its carrier pass through each other: the hard point may sit inside the carrier's own
    // boxes (damage parts, the airframe's bulk), whose contacts would push the store off its joint.
    void IgnoreCarrier(engine::GameObject* store, engine::Rigidbody* carrier);
    void RestoreCarrier();
    // A store let go keeps passing through its carrier for a moment: it starts inside the carrier's boxes, and a
    // missile that guides from launch may turn through them on its way to the target.
    void LeaveCarrier();

    engine::Ref<engine::GameObject> ordnance_;
    float save_mass_ = -1.0f;
    float save_drag_ = 0.0f;
    float save_angular_drag_ = 0.0f;
    bool save_use_gravity_ = false;
    bool save_is_kinematic_ = false;
    bool save_detect_collisions_ = true;
    engine::Ref<engine::Rigidbody> held_;  // the store's body while it hangs on its joint
    bool isRemote_ = false;
    // Off the frame's Update pass: a hard point of this client's aircraft without an attach point has nothing to do
    // each frame. Back on it when it becomes a copy's.
    bool parked_ = false;
    std::vector<std::pair<engine::Ref<engine::Collider>, engine::Ref<engine::Collider>>> ignored_;
    std::vector<std::pair<engine::Ref<engine::Collider>, engine::Ref<engine::Collider>>> leaving_;  // let go
};

}  // namespace sortie
