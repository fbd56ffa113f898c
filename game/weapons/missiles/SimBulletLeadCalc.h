#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie::engine {
class Rigidbody;
}  // namespace sortie::engine

namespace sortie {

class HUDPanel_controller;
class SimRadar;

// The gun lead sight: an aim marker where the gun's rounds would meet a moving target, the target advanced by the
// relative velocity over the rounds' flight time; the HUD panel's red reticle follows it. Only in rooms that allow
// external views. Unless content names a target, it leads the search radar's nearest contact.
class SimBulletLeadCalc : public engine::Component {
public:
    static constexpr int kMarkerLayer = 5;
    static constexpr int kSide1EnemyMask = 1 << 15;  // a side-1 pilot's radar looks for side 2
    static constexpr int kSide2EnemyMask = 1 << 13;

    float bulletVelocity = 820.0f;  // m/s
    engine::Ref<engine::Rigidbody> myRigid;
    engine::Ref<SimRadar> radar;
    engine::Ref<engine::Transform> myTarget;
    float targetDist = 0.0f;    // m
    float timeToTarget = 0.0f;  // s

    void Start() override;
    void OnEnable() override;
    void Update() override;

    engine::Transform* aimPoint() const { return tAimPoint.get(); }

private:
    engine::Ref<engine::Transform> tAimPoint;
    engine::Ref<engine::GameObject> goAimPoint;
    engine::Ref<engine::Transform> t;
    engine::Ref<HUDPanel_controller> panelController;
    engine::Ref<engine::Transform> radarTarget_;  // the radar contact last taken as the target
};

}  // namespace sortie
