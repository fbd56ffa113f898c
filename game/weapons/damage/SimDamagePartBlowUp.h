#pragma once

// On a unit's root: what a destroyed unit looks like. The explosion, the ruin that takes the unit's place (and its
// motion), the splash of a water crash, and the ground fire under an aircraft that explodes low.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class Rigidbody;
}

namespace sortie {

class SimAircraft;

class SimDamagePartBlowUp : public engine::Component {
public:
    static constexpr float kLowExplosionHeight = 20.0f;  // m above the ground: below it the ground burns
    static constexpr int kGroundMask = (1 << 4) | (1 << 8);

    engine::Ref<engine::GameObject> ruin_prefab;
    engine::Ref<engine::GameObject> explosion_prefab;
    engine::Ref<engine::GameObject> waterSplashPrefab;
    bool isDestroyed = false;
    std::vector<engine::Ref<engine::GameObject>> fire_smoke_prefabs;
    std::vector<engine::Ref<engine::GameObject>> gameObjectsToDisableAfterExplode;
    bool isExplode = false;
    bool isStruckWater = false;
    engine::Ref<SimAircraft> simAircraft;
    engine::Ref<engine::Rigidbody> rig;

    void Start() override;

    // Messages.
    void Destroyed();
    void StruckWater();
    void Explode();

private:
    // Height above the ground under the unit: the flight state's when there is one, else a ray's; < 0 unknown.
    float HeightAboveGround() const;
};

}  // namespace sortie
