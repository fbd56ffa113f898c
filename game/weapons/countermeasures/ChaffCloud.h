#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class Rigidbody;
}

namespace sortie {

// A released chaff cloud: a radar reflector (its colliders carry a metal material) that hangs in the air and goes
// after its effective and decay times.
class ChaffCloud : public engine::Component {
public:
    static constexpr float kRemovalSeconds = 0.5f;

    float rcsMultiplier = 3.5f;
    float bloomTime = 0.8f;  // s
    float effectiveTime = 6.0f;
    float decayTime = 4.0f;
    float gravityScale = 0.6f;
    float airDrag = 0.4f;
    float horizontalDrift = 0.8f;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    bool decayed() const { return destroyed_; }

private:
    engine::Ref<engine::Rigidbody> rb_;
    float spawnTime_ = 0.0f;
    bool destroyed_ = false;
};

}  // namespace sortie
