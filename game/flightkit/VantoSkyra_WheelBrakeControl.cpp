/*
 * Turns touch messages into brake commands on the wheels and reports the outcome by button colour,
 * sound and status text. The engage and disengage methods return whether they acted, and the touch
 * handlers call Notify only on true. Catapult mode overrides this path: while it is set, the
 * button methods and Notify return at once, and the catapult messages work the wheels directly.
 */
#include "game/flightkit/VantoSkyra_WheelBrakeControl.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisWheels.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

using Brake = SkyralisWheels::BrakeState;

void VantoSkyra_WheelBrakeControl::Start() {
    basicTouchControlManager = world().FindObjectOfType<BasicTouchControlManager>();
    if (basicTouchControlManager) advancedTouchControl = basicTouchControlManager->advTouchControl;
    if (AdvancedTouchControlController* panel = advancedTouchControl.get()) {
        panel->goWheelBrakeController = gameObject();
        panel->EnableWheelBrake(true);  // the panel keeps it hidden in VR
    }
    InvokeRepeating("CheckThrottle", 0.0f, kCheckPeriod);
}

bool VantoSkyra_WheelBrakeControl::LowPressure() const {
    const SimHydraulicLine* line = simHydraulicLine.get();
    // With no line fitted the pressure never counts as low. A pressure exactly at the minimum is
    // still enough.
    return line != nullptr && line->hydraulicPressure < hydraulicMinimumPressure;
}

float VantoSkyra_WheelBrakeControl::Speed() const {
    // Without a rigid body the speed reads 0, so a press toggles the brakes and a release leaves
    // them alone.
    return vehicleRig ? vehicleRig->velocity().magnitude() : 0.0f;
}

bool VantoSkyra_WheelBrakeControl::Engaged() const {
    return wheels && wheels->brakeState == Brake::Engaged;
}

bool VantoSkyra_WheelBrakeControl::WheelBrakeEngage() {
    SkyralisWheels* w = wheels.get();
    // Tested before the pressure, so a pressure loss noticed at a button press cannot release
    // brakes that the catapult holds.
    if (carrierCatapultMode || w == nullptr) return false;
    if (LowPressure()) {
        w->ReleaseBrakes();
        return false;
    }
    // At walking pace a tap toggles the parking brake.
    if (Speed() > brakeHoldSpeed)
        w->EngageBrakes();
    else
        w->ToggleBrakes();
    return true;
}

bool VantoSkyra_WheelBrakeControl::WheelBrakeDisengage() {
    SkyralisWheels* w = wheels.get();
    if (carrierCatapultMode || w == nullptr) return false;
    if (LowPressure()) {
        w->ReleaseBrakes();
        return false;
    }
    // A stopped aircraft keeps its parking brake when the button lets go.
    if (Speed() <= brakeHoldSpeed) return false;
    w->ReleaseBrakes();
    return true;
}

void VantoSkyra_WheelBrakeControl::TouchDown(const std::string& button) {
    if (button == "TapWheelBrake" && WheelBrakeEngage()) Notify();
}

void VantoSkyra_WheelBrakeControl::TouchRelease(const std::string& button) {
    if (button == "TapWheelBrake" && WheelBrakeDisengage()) Notify();
}

void VantoSkyra_WheelBrakeControl::Notify() {
    const Controller* c = aircraft.get();
    // In the air the brakes still obey the button, but nothing is shown or played.
    if (carrierCatapultMode || c == nullptr || !c->m_grounded) return;
    // Read back from the wheels after the command, so a toggle reports the state it ended in.
    const bool on = Engaged();
    if (AdvancedTouchControlController* panel = advancedTouchControl.get(); panel != nullptr && panel->imgWheelBrake)
        panel->imgWheelBrake->color = on ? engine::Color(1, 0, 0, 0.75f) : engine::Color(1, 1, 1, 0.75f);
    const engine::AudioClipRef& clip = on ? wheelBrakeEngageClip : wheelBrakeDisengageClip;
    if (wheelBrakeAudio && clip) wheelBrakeAudio->PlayOneShot(clip);
    cockpit::ShowStatus(*this, on ? "Wheel Brakes ON" : "Wheel Brakes OFF");
}

void VantoSkyra_WheelBrakeControl::CheckThrottle() {
    const Controller* c = aircraft.get();
    // Full throttle against engaged brakes on the ground repeats the ON notice, sound included, at
    // each check until one of these conditions ends.
    if (c != nullptr && c->m_grounded && VantoSkyra_Input::throttleControl >= 1.0f && Engaged()) Notify();
}

void VantoSkyra_WheelBrakeControl::CatapultEngage() {
    // Goes straight to the wheels, past the pressure and speed tests, so the brakes are engaged
    // even when the button would be refused.
    if (wheels) wheels->EngageBrakes();
    carrierCatapultMode = true;
}

void VantoSkyra_WheelBrakeControl::CatapultLaunch() {
    // Releases at any speed, whereas letting go of the button at or below brakeHoldSpeed would
    // leave the brakes on.
    if (wheels) wheels->ReleaseBrakes();
    carrierCatapultMode = false;
}

}  // namespace sortie

using sortie::VantoSkyra_WheelBrakeControl;
SORTIE_REGISTER(VantoSkyra_WheelBrakeControl) {
    using W = VantoSkyra_WheelBrakeControl;
    c.Field("vehicleRig", &W::vehicleRig);
    c.Field("aircraft", &W::aircraft);
    c.Field("wheels", &W::wheels);
    c.Field("simHydraulicLine", &W::simHydraulicLine);
    c.Field("hydraulicMinimumPressure", &W::hydraulicMinimumPressure);
    c.Field("wheelBrakeAudio", &W::wheelBrakeAudio);
    c.Field("wheelBrakeEngageClip", &W::wheelBrakeEngageClip);
    c.Field("wheelBrakeDisengageClip", &W::wheelBrakeDisengageClip);
    c.Field("brakeHoldSpeed", &W::brakeHoldSpeed);
    c.Field("carrierCatapultMode", &W::carrierCatapultMode);
    c.Method("TouchDown", &W::TouchDown);
    c.Method("TouchRelease", &W::TouchRelease);
    c.Method("CatapultEngage", &W::CatapultEngage);
    c.Method("CatapultLaunch", &W::CatapultLaunch);
    // Start queues the repeating check under this same string, so the two must stay alike.
    c.Method("CheckThrottle", &W::CheckThrottle);
}
