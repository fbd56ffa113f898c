#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie::engine {
class Collider;
class Renderer;
}  // namespace sortie::engine

namespace sortie {

class SimBomb;

// Turns an air-dropped store into a torpedo: it falls with its warhead held disarmed, and once in the water runs
// level along the surface toward its running speed, arms 1 s after entry and is removed after its run time.
class SimTorpedo : public engine::Component {
public:
    static constexpr float kArmingSeconds = 1.0f;

    engine::Ref<SimBomb> simBomb;  // the warhead
    float ASL = 0.0f;
    float maxForwardSpeed_ms = 22.0f;
    float forwardSpeed_ms = 0.0f;
    engine::Ref<engine::GameObject> waterTrail;
    engine::Ref<engine::GameObject> waterImpactSplash;
    engine::Ref<engine::Renderer> torpedoRender;
    float engineDuration_s = 100.0f;
    bool act = false;  // released

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void Fire() { act = true; }
    void TurnOnWaterTrail();
    void DestroyTorpedo();

    bool submerged() const { return submergeMode_; }

private:
    engine::Ref<engine::Transform> tSeaLevel_;
    bool submergeMode_ = false;
};

}  // namespace sortie
