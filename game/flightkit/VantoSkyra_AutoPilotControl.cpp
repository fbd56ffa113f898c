/*
 * Switches the flight computer between the pilot's mode and a hold of attitude and altitude, from
 * a button on the touch panel. Start remembers the computer's mode and claims the button; TouchTap
 * then calls Engage or Disengage according to AutoPilotON. While that flag is set, SlowUpdate
 * clears the manual inputs and turns the pedals into a bank command four times a second. Both
 * switches also pass the change on to the refuelling autopilot when there is one.
 */
#include "game/flightkit/VantoSkyra_AutoPilotControl.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

using CS = FixedComputer::ControlState;

// The mode is read once, here, and both Engage and Disengage rely on it; a mode set on the
// computer later is not picked up. Without a computer it stays at Manual.
void VantoSkyra_AutoPilotControl::Start() {
    if (const FixedController* aircraft = m_aircraft.get(); aircraft != nullptr && aircraft->m_computer)
        orgMode = aircraft->m_computer->m_mode;
    basicTouchControlManager = world().FindObjectOfType<BasicTouchControlManager>();
    if (basicTouchControlManager) advancedTouchControl = basicTouchControlManager->advTouchControl;
    if (AdvancedTouchControlController* panel = advancedTouchControl.get()) {
        panel->goAutoPilot = gameObject();
        panel->EnableTapAuto(true);
    }
}

void VantoSkyra_AutoPilotControl::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void VantoSkyra_AutoPilotControl::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void VantoSkyra_AutoPilotControl::SlowUpdate() {
    if (!AutoPilotON) return;
    // Clears the three inputs on each tick, so that stick and pedals do not work against the hold.
    // The pedal position for the bank is read from the separate _rudderControl.
    VantoSkyra_Input::rudderControl = VantoSkyra_Input::aileronControl = VantoSkyra_Input::elevatorControl = 0.0f;
    // The pedals add to a fixed bank: with the defaults of 0 and 30, half pedal commands 15
    // degrees and centred pedals command wings level.
    if (FixedController* aircraft = m_aircraft.get(); aircraft != nullptr && aircraft->m_computer)
        aircraft->m_computer->m_commands.m_commandBankAngle =
            commandBankInput + commandBankAngleMax * VantoSkyra_Input::_rudderControl;
}

void VantoSkyra_AutoPilotControl::TouchTap(const std::string& code) {
    if (code != "tapAuto") return;
    if (AutoPilotON)
        Disengage();
    else
        Engage();
}

void VantoSkyra_AutoPilotControl::Engage() {
    FixedController* aircraft = m_aircraft.get();
    FixedComputer* computer = aircraft != nullptr ? aircraft->m_computer.get() : nullptr;
    // Leaves before the flag is set, so without a computer the button keeps its colour and the
    // next tap tries again.
    if (computer == nullptr) return;
    AutoPilotON = true;
    // The route depends on the remembered mode: Manual is moved to Autonomous, while Augmented
    // keeps its mode and gets command augmentation. Other modes stay as they are.
    if (orgMode == Computer::Mode::Manual) computer->m_mode = Computer::Mode::Autonomous;
    if (orgMode == Computer::Mode::Augmented)
        computer->m_augmentation = FixedComputer::AugmentationType::CommandAugmentation;
    computer->m_lateralAutopilot = computer->m_longitudinalAutopilot = CS::Active;
    computer->m_autopilot.m_lateralMode = FixedComputer::Autopilot::LateralMode::AttitudeHold;
    computer->m_autopilot.m_longitudinalMode = FixedComputer::Autopilot::LongitudinalMode::AltitudeHold;
    // The core's present z becomes the altitude to hold; without a core the altitude commanded
    // earlier stays in force.
    if (aircraft->m_core) computer->m_commands.m_commandAltitude = aircraft->m_core->z;
    cockpit::ShowStatus(*this, "AutoPilot ON");
    Image(0.0f, 1.0f, 0.0f);
    if (autoRefueling)
        autoRefueling->BroadcastMessage("StartAutoPilot", {}, engine::SendMessageOptions::RequireReceiver);
}

void VantoSkyra_AutoPilotControl::Disengage() {
    AutoPilotON = false;
    FixedController* aircraft = m_aircraft.get();
    FixedComputer* computer = aircraft != nullptr ? aircraft->m_computer.get() : nullptr;
    // The flag, the status text, the button and the refuelling message are handled even if the
    // computer has gone, so the panel does not stay lit.
    if (computer != nullptr) {
        computer->m_mode = orgMode;
        // In Augmented the mode was not changed by Engage, so restoring it alone would leave the
        // lateral and longitudinal channels active.
        if (orgMode == Computer::Mode::Augmented)
            computer->m_lateralAutopilot = computer->m_longitudinalAutopilot = CS::Off;
    }
    cockpit::ShowStatus(*this, "AutoPilot OFF");
    Image(1.0f, 1.0f, 1.0f);
    if (autoRefueling)
        autoRefueling->BroadcastMessage("StopAutoPilot", {}, engine::SendMessageOptions::RequireReceiver);
}

void VantoSkyra_AutoPilotControl::Image(float r, float g, float b) {
    if (advancedTouchControl && advancedTouchControl->imgAutoPilot)
        advancedTouchControl->imgAutoPilot->color = engine::Color(r, g, b, 0.75f);
}

}  // namespace sortie

using sortie::VantoSkyra_AutoPilotControl;
SORTIE_REGISTER(VantoSkyra_AutoPilotControl) {
    using A = VantoSkyra_AutoPilotControl;
    c.Field("m_aircraft", &A::m_aircraft);
    c.Field("ps_input", &A::ps_input);
    c.Field("autoRefueling", &A::autoRefueling);
    c.Field("commandBankInput", &A::commandBankInput);
    c.Field("commandBankAngleMax", &A::commandBankAngleMax);
    c.Method("SlowUpdate", &A::SlowUpdate);
    c.Method("TouchTap", &A::TouchTap);
}
