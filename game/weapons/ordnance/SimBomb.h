#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie::engine {
class Collider;
class NetPlayer;
class Rigidbody;
}  // namespace sortie::engine

namespace sortie {

// A free-fall bomb, and the warhead of the stores that reuse it: it hangs on a hard point, falls free when
// released, arms after a safety delay and, on contact or below the ground, explodes with a blast that falls with
// the square of the distance. Only the client that released it deals damage; copies show the effects.
//
// Between two physics steps a fast store moves far (16 m at 800 m/s): a contact is placed where the store crossed
// the collider during the step, and the below-surface test looks along the step's path, so neither the blast
// centre nor the ground is missed.
class alignas(64) SimBomb : public engine::Component {
public:
    static constexpr float kHangingMass = 0.1f;       // kg while it hangs in an instant-combat game
    static constexpr float kBreakFreeSeconds = 1.0f;  // then it leaves its hard point's tree for good
    static constexpr float kSurfaceRay = 50000.0f;    // m looked down for water or terrain
    static constexpr float kTumbleTorqueX = 20.0f;    // N m, uniform 0..this
    static constexpr float kTumbleTorqueY = 100.0f;

    WeaponNetwork::Player ownerPlayer;
    std::string ownerName;
    float mySide = 1.0f;          // -1 on copies of another client's aircraft
    float damage = 10000.0f;      // at the centre
    float damageRadius = 100.0f;  // m
    engine::Ref<engine::GameObject> Explosion_prefab, Water_Explosion_prefab, bombCrater;
    bool isTumble = false;
    bool isArmed = false;
    bool isExploded = false;

private:
    // Beside the flags read with it at every fixed step while the store hangs (hanging(), the below-surface
    // test): one cache line for both fuses.
    bool released_ = false;

public:
    bool isRemote = false;
    bool isIgnoreWater = false;
    engine::Ref<engine::GameObject> goBombRender;
    float safetyFuseDelay = 5.0f;  // s from release to arming
    bool isAI = false;
    engine::Ref<engine::GameObject> identity;  // radar and label target, shown at release

    void Awake() override;
    void FixedUpdate() override;

    // Messages.
    void SetRemoteMode() { isRemote = true; }
    void SetObserverMode() { mySide = -1.0f; }
    void SetSide(int side) { mySide = static_cast<float>(side); }
    void SetAIAircraft() { isAI = true; }
    void SetInternalBombMount();
    void SetOwnerPlayer(engine::NetPlayer* player);
    void SetOwnerName(const std::string& name) { ownerName = name; }
    void JettisonDrop();
    void Fire();

    // Named calls.
    void BreakFree();
    void ArmWarHead();

    // The fuses' calls.
    void BombTrigger(engine::Collider* collider);
    void BombExplode(engine::Collider* collider);
    void BombExplode();
    // Explodes when the store has passed below water or terrain since the last call (released stores only).
    void TestBelowSurface();
    // Arms or disarms the warhead without the arming call's bookkeeping (a torpedo arms once in the water).
    void SetArmed(bool armed);

    // Released or jettisoned: a hanging store rides with its aircraft, over ground or not.
    bool released() const { return released_; }
    // On its hard point, neither released nor armed: nothing the store or its fuses track per step can matter yet.
    bool hanging() const { return !released_ && !isArmed; }
    float hangingMass() const { return savedMass_; }
    // The damage the blast deals at a distance, before the "ReLoad" rule.
    float DamageAt(float distance) const;

private:
    void ApplyDamage(engine::Collider* collider);
    void PlaceAtContact(engine::Collider* collider);
    void Effects(const engine::Vector3& at);
    bool Own(const engine::Collider* collider) const;
    // While it hangs the store is off the physics step's pass (disabled: messages, named calls and contacts still
    // reach it); released or armed, it is back on it. Its fuses keep their places: their queries bring the physics
    // world up to date, so where in the pass they run matters.
    void Park();
    void Unpark();

    engine::Ref<engine::Rigidbody> rigid_;
    float savedMass_ = 0.0f;
    int collideLayer_ = 0;
    engine::Ref<engine::Collider> hitCollider_;
    bool jettisoned_ = false;
    engine::Vector3 stepStart_;    // where the last physics step began
    engine::Vector3 surfaceFrom_;  // where the last below-surface test was made
    bool surfaceTested_ = false;
    bool parked_ = false;
};

}  // namespace sortie
