#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie::engine {
class Collider;
class NetPlayer;
class Rigidbody;
}  // namespace sortie::engine

namespace sortie {

// A launcher that creates a rocket on "Fire", no more often than its free-running reload counter allows, and hands
// it speed, side, owner and target. It learns its side and whether it sits on a remote copy from the unit's set-up
// messages; a remote copy's rockets get no side, so only the launching client deals their damage.
class SimRocketLauncher : public engine::Component {
public:
    WeaponNetwork::Player ownerPlayer;
    engine::Ref<engine::GameObject> ownerGO;
    float mySide = 1.0f;
    engine::Ref<engine::Rigidbody> aircraftRig;
    engine::Ref<engine::GameObject> goRocket;
    engine::Ref<engine::GameObject> muzzleFlash;
    std::vector<engine::Ref<engine::Collider>> collidersToIgnore;
    float reLoadTime = 100.0f;     // physics steps
    float launchForce = 75000.0f;  // N along the rocket's axis, for one step

    void Awake() override;
    void FixedUpdate() override;

    void Fire();
    void FireWithTarget(engine::Transform* target);
    void SetOwnerPlayer(engine::NetPlayer* player) { ownerPlayer = player; }
    void SetSide(float side) { mySide = side; }
    void SetRemoteMode() { isRemote_ = true; }
    void SetObserverMode() { isRemote_ = true; }

    bool reloaded() const { return reLoaded_; }
    bool remote() const { return isRemote_; }

private:
    float reLoadCounter_ = 0.0f;
    bool reLoaded_ = true;
    bool isRemote_ = false;
    engine::Ref<engine::Transform> myTarget_;
};

}  // namespace sortie
