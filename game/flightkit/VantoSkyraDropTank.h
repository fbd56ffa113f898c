#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class Rigidbody;
}

namespace sortie {

class Controller;
class SkyralisTank;

// An external store's fuel tank: part of the kit aircraft's fuel system until the store is released, and as heavy
// as its shell and the fuel it still holds.
class VantoSkyraDropTank : public engine::Component {
public:
    static constexpr float kTickPeriod = 2.0f;          // s
    static constexpr float kReleasedLifetime = 120.0f;  // s

    engine::Ref<engine::Rigidbody> tankRigidbody;
    engine::Ref<SkyralisTank> tank;
    engine::Ref<Controller> m_vehicle;
    float emptyMass = 0.0f;  // kg of the empty store; 0: the store body's mass when it starts

    void Start() override;
    void SlowUpdate();
    void Disconnect();
};

}  // namespace sortie
