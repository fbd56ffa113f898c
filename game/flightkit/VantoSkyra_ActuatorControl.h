#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SkyralisActuator;

// Toggles any kit actuator from a cockpit switch.
class VantoSkyra_ActuatorControl : public engine::Component {
public:
    engine::Ref<SkyralisActuator> actuator;
    engine::Ref<Interactable_Object> sw_control;  // optional: without one any switch message toggles

    void Start() override;
    void InteractableObjectUpdate(engine::GameObject* sender);
};

}  // namespace sortie
