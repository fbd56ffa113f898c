/*
 * Links a speed brake actuator to a button on the touch panel. Start finds the panel through the
 * touch control manager, names its own game object as the button's target and paints the button
 * white. After that TouchTap reads the actuator's state, drives it the other way and recolours the
 * button, red for engaged and white for disengaged. No on/off flag is kept here, so the actuator's
 * own state decides what the next tap does.
 */
#include "game/flightkit/VantoSkyra_AirbrakeControl.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

using State = SkyralisActuator::ActuatorState;

void VantoSkyra_AirbrakeControl::Start() {
    basicTouchControlManager = world().FindObjectOfType<BasicTouchControlManager>();
    if (basicTouchControlManager) advancedTouchControl = basicTouchControlManager->advTouchControl;
    if (AdvancedTouchControlController* panel = advancedTouchControl.get()) {
        panel->goAirBrakeController = gameObject();
        panel->EnableAirBrake(true);
        Image(1.0f, 1.0f, 1.0f);
    }
    // Engaged is out: the speed brake's clip runs from stowed at level 1.
    if (SkyralisActuator* brake = airbrakeActuator.get()) brake->invertMotion = true;
}

void VantoSkyra_AirbrakeControl::TouchTap(const std::string& code) {
    SkyralisActuator* brake = airbrakeActuator.get();
    if (code != "TapAirBrake" || brake == nullptr) return;
    const float level = brake->currentActuationLevel;
    // Both ends count as at rest: 0 and 1 pass, while 0.4 returns before the state, the status
    // text or the colour changes.
    if (level > 0.0f && level < 1.0f) return;
    if (brake->actuatorState == State::Disengaged) {
        brake->EngageActuator();
        cockpit::ShowStatus(*this, "Airbrake ON");
        Image(1.0f, 0.0f, 0.0f);
    } else {
        brake->DisengageActuator();
        cockpit::ShowStatus(*this, "Airbrake OFF");
        Image(1.0f, 1.0f, 1.0f);
    }
}

void VantoSkyra_AirbrakeControl::Image(float r, float g, float b) {
    // A missing panel or image is passed over, so TouchTap still works the brake without one.
    if (advancedTouchControl && advancedTouchControl->imgAirBrake)
        advancedTouchControl->imgAirBrake->color = engine::Color(r, g, b, 0.75f);
}

}  // namespace sortie

using sortie::VantoSkyra_AirbrakeControl;
SORTIE_REGISTER(VantoSkyra_AirbrakeControl) {
    c.Field("airbrakeActuator", &VantoSkyra_AirbrakeControl::airbrakeActuator);
    c.Method("TouchTap", &VantoSkyra_AirbrakeControl::TouchTap);
}
