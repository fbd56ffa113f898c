#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie::engine {
class Collider;
class NetPlayer;
}  // namespace sortie::engine

namespace sortie {

// A tank shell that moves itself, losing 1 % of its speed a physics step. Armour (layer 9) stops a shell that is
// not explosive until it has passed into something behind the armour, which then takes the full damage.
class SimBulletTank : public engine::Component {
public:
    static constexpr float kSpeedKept = 0.99f;  // per physics step
    static constexpr float kArmourRay = 15.0f;  // m looked ahead along the flight at an armour contact
    static constexpr float kArmourPoll = 0.1f;  // s between looks for what lies behind the armour

    int mySide = 1;
    float recoil_Force = 0.0f;
    float camera_Vibration = 0.0f;
    WeaponNetwork::Player ownerPlayer;
    engine::Ref<engine::GameObject> splashOnTerrainSnow, splashOnTerrain, splashOnMetal, splashOnWater, splashExplosive,
        tracerSmoke;
    float bulletSpeed = 820.0f;  // m/s
    bool isExplosive = true;
    float damage = 7.0f;
    std::vector<engine::Ref<engine::Collider>> hitList;  // met after an armour hit
    bool armorHitOnce = false;

    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void SetSide(int side) { mySide = side; }
    void SetOwnerPlayer(engine::NetPlayer* player) { ownerPlayer = player; }
    void SetStartSpeed(float speed) { bulletSpeed += speed; }
    engine::Routine ArmorHit();

private:
    void ApplyDamage(engine::Collider* contact);
    float initialSpeed_ = 820.0f;
    engine::Vector3 stepFrom_;  // where the shell was before this step's move
};

}  // namespace sortie
