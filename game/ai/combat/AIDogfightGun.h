#pragma once

// Fires an engaged AI fighter's gun in bursts of random length while the predicted lead point lies inside a small
// cone ahead and the target is within gun range, both scaled by the pilot's skill. A better solution (a smaller
// lead angle) gives a longer burst; bursts are 1..5 s apart. The tactics call it every fight step.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class Rigidbody;
}

namespace sortie {

class AIDogfightTactics;
class MultipleGunShootManager;

class AIDogfightGun : public engine::Component {
public:
    static constexpr float kShortestPause = 1.0f, kLongestPause = 5.0f;  // s between bursts
    static constexpr float kShortBurst = 1.0f, kLongBurst = 3.0f;        // s at a lead angle of 1 degree

    engine::Ref<AIDogfightTactics> dogfightTactics;
    float skillFactor = 1.0f;
    float firing_angle = 10.0f;      // degrees, half-angle at full skill
    float firing_distance = 800.0f;  // m at full skill
    float bulletSpeed = 1000.0f;     // m/s
    engine::Vector3 toTargetLead;
    float headingAngleLead = 0.0f;  // degrees
    bool inFiringPosition = false;
    float gunFiringTimer = 0.0f;  // s
    float _firing_distance = 0.0f;
    engine::Ref<engine::Transform> gunTransform;            // the barrel; none: the station's first barrel
    engine::Ref<MultipleGunShootManager> cannonGunManager;  // the aircraft's gun station

    void Start() override;

    void Update_GunFiring(const engine::Rigidbody& own, const engine::Vector3& lead, float targetDistance, float dt);
    // Also the one-shot timer between bursts.
    void ResetGun();
};

}  // namespace sortie
