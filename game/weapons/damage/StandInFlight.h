#pragma once

// Flies a stand-in target (a drone with no AI) straight ahead at a constant velocity, so weapons have something to
// chase. The body is held on its course every physics step: hits neither slow nor turn it. Once the target explodes
// it is let go and falls.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class Rigidbody;
}

namespace sortie {

class StandInFlight : public engine::Component {
public:
    float speed = 200.0f;  // m/s along the object's forward axis at start

    void Start() override;
    void FixedUpdate() override;

    // Messages.
    void Explode();
    void Destroyed() { Explode(); }

private:
    engine::Ref<engine::Rigidbody> body_;
    engine::Vector3 velocity_;
    bool free_ = false;
};

}  // namespace sortie
