#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie::engine {
class Collider;
class NetPlayer;
}  // namespace sortie::engine

namespace sortie {

// A projectile that falls under gravity, launched by "SetStartSpeed"; it damages whatever it meets first, water and
// terrain included.
class SimBulletGravity : public engine::Component {
public:
    int mySide = 1;
    WeaponNetwork::Player ownerPlayer;
    engine::Ref<engine::GameObject> splashOnTerrain, splashOnMetal, splashOnWater, splashExplosive, tracerSmoke;
    float bulletSpeed = 820.0f;  // m/s
    bool isExplosive = true;
    float damage = 7.0f;

    void OnTriggerEnter(engine::Collider* other) override;

    void SetSide(int side) { mySide = side; }
    void SetOwnerPlayer(engine::NetPlayer* player) { ownerPlayer = player; }
    void SetStartSpeed(float speed);

private:
    float startSPD_ = 0.0f;
    bool spent_ = false;
};

}  // namespace sortie
