#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/weapons/stores/WeaponNetwork.h"

namespace sortie::engine {
class NetPlayer;
}

namespace sortie {

// An anti-aircraft shell that bursts after its fuse time, or at a set height above sea level. Only the room's
// master deals the burst's damage, so that each burst counts once; every client shows it and removes the shell.
class SimBulletFlak : public engine::Component {
public:
    static constexpr float kMinTimer = 1.0f;           // s
    static constexpr float kMinTargetHeight = 100.0f;  // m: a lower target height never bursts by height

    float mySide = 1.0f;
    float damageRadius = 50.0f;  // m
    float timer = 3.0f;          // s from start to the burst
    float targetASL = 0.0f;      // m
    float damage = 300.0f;       // at the centre, less one point a metre
    engine::Ref<engine::GameObject> flakExplosion;
    bool useTargetASL = false;
    float myASL = -1.0f;
    float flak_timer_max_second = 4.0f;
    float timer_error = 0.0f;  // s, uniform either way

    void Start() override;
    void Update() override;

    void SetSide(int side) { mySide = static_cast<float>(side); }
    void SetOwnerPlayer(engine::NetPlayer* player) { ownerPlayer_ = player; }
    void SetTimer(float seconds);
    void SetTargetASL(float height) { targetASL = height; }
    void SetTarget(engine::Transform*) {}

    bool exploded() const { return isExploded_; }

private:
    void Burst();

    engine::Ref<engine::Transform> tSeaLevel_;
    WeaponNetwork::Player ownerPlayer_;
    float startTime_ = 0.0f;
    bool isExploded_ = false;
};

}  // namespace sortie
