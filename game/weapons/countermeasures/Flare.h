#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class Rigidbody;
}

namespace sortie {

// A released flare: a heat source (a layer-23 trigger sphere tagged "CounterMeasure") that tumbles while it burns
// and goes after its bright and afterglow phases.
class Flare : public engine::Component {
public:
    static constexpr float kRemovalSeconds = 0.5f;  // after the particles are let go

    float peakTempK = 2100.0f;
    float timeToPeak = 0.2f;  // s
    float brightDuration = 1.6f;
    float afterglowDuration = 2.0f;
    float afterglowAttractiveness = 0.25f;
    float drag = 0.2f;
    float tumbleTorque = 5.0f;  // rad/s, the scale of the random spin set each step

    void Start() override;
    void FixedUpdate() override;

    bool burntOut() const { return destroyed_; }

private:
    engine::Ref<engine::Rigidbody> rb_;
    float spawnTime_ = 0.0f;
    bool destroyed_ = false;
};

}  // namespace sortie
