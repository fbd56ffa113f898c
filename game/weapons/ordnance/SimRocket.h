#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie::engine {
class Collider;
class NetPlayer;
}  // namespace sortie::engine

namespace sortie {

// A launched rocket: it flies straight along its axis at a fixed speed and, on its first contact more than 0.5 s
// after launch (so not on its own launcher), gives every collider within its blast radius the full damage.
class SimRocket : public engine::Component {
public:
    static constexpr float kArmingSeconds = 0.5f;

    WeaponNetwork::Player ownerPlayer;
    engine::Ref<engine::GameObject> ExplosionPrefab;
    engine::Ref<engine::Transform> myTarget;  // kept; the rocket does not steer
    float damage = 32.0f;
    float damageRadius = 50.0f;  // m
    float mySide = 1.0f;
    float speed = 340.0f;  // m/s
    float startSPD = 0.0f;

    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override { Contact(other); }
    void OnTriggerExit(engine::Collider* other) override { Contact(other); }

    void SetStartSpeed(float s) { startSPD = s; }
    void SetTarget(engine::Transform* target) { myTarget = target; }
    void SetSide(float side) { mySide = side; }
    void SetOwnerPlayer(engine::NetPlayer* player) { ownerPlayer = player; }

private:
    void Contact(engine::Collider* other);
    float startTime_ = 0.0f;
    bool exploded_ = false;
};

}  // namespace sortie
