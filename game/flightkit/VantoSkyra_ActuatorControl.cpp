/*
 * Lets a cockpit switch message flip an actuator between engaged and disengaged.
 */
#include "game/flightkit/VantoSkyra_ActuatorControl.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

using State = SkyralisActuator::ActuatorState;

// Makes this object the switch's connectController; without a switch there is nothing to link.
void VantoSkyra_ActuatorControl::Start() {
    if (Interactable_Object* sw = sw_control.get()) sw->connectController = gameObject();
}

// Ignored without an actuator, while this object is inactive, or when the sender is not accepted
// as its own switch.
void VantoSkyra_ActuatorControl::InteractableObjectUpdate(engine::GameObject* sender) {
    SkyralisActuator* a = actuator.get();
    if (a == nullptr || !gameObject()->activeInHierarchy() || !cockpit::IsOwnSwitch(sw_control.get(), sender)) return;
    // Logs the state before the toggle, so "disengaged" appears just as the actuator is told to
    // engage.
    engine::Debug::Log(a->gameObject()->name + " actuator " +
                       (a->actuatorState == State::Engaged ? "engaged" : "disengaged"));
    if (a->actuatorState == State::Disengaged)
        a->EngageActuator();
    else
        a->DisengageActuator();
}

}  // namespace sortie

using sortie::VantoSkyra_ActuatorControl;
SORTIE_REGISTER(VantoSkyra_ActuatorControl) {
    c.Field("actuator", &VantoSkyra_ActuatorControl::actuator);
    c.Field("sw_control", &VantoSkyra_ActuatorControl::sw_control);
    c.Method("InteractableObjectUpdate", &VantoSkyra_ActuatorControl::InteractableObjectUpdate);
}
