#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie::engine {
class Rigidbody;
}

namespace sortie {

class Controller;
class SkyralisActuator;

// Turns the airbrake's and the gear's positions into extra linear damping of a kit aircraft's body.
class VantoSkyra_Airbrake : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s

    engine::Ref<Controller> aircraft;
    engine::Ref<SkyralisActuator> airbrakeActuator, gearActuator;
    bool invert = false;
    bool invertGear = false;
    float airbrakeDrag = 0.015f;
    float gearDrag = 0.005f;
    float airbrakeLevel = 0.0f;
    float gearStatus = 0.0f;
    float orgBodyDrag = 0.0f;
    engine::Ref<engine::Rigidbody> rig;

    void Start() override;
    void SlowUpdate();
};

}  // namespace sortie
