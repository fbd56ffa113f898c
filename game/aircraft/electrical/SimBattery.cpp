/*
 * Turns the position of the battery switch into an output voltage, and passes it to the power
 * buses, the objects that show the output and the components below. Switch messages and the quick
 * start both end in SwitchHandling, which reads the switch afresh. Without a switch the battery
 * stays off.
 */
#include "game/aircraft/electrical/SimBattery.h"

#include "engine/core/Register.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimBattery::Awake() {
    for (const auto& object : batteryOutput_ON_OFF)
        if (object) object->SetActive(false);
    // Names this object as the switch's controller, the one its updates are meant for.
    if (Interactable_Object* sw = battery_switch.get())
        sw->connectController = gameObject();
    else
        cockpit::ReportMissing(*this, "battery_switch", reportedMissingSwitch_);
}

void SimBattery::InteractableObjectUpdate(engine::GameObject* sender) {
    const Interactable_Object* sw = battery_switch.get();
    // The null test is needed because IsOwnSwitch accepts every sender when no switch is given.
    if (sw == nullptr || !cockpit::IsOwnSwitch(sw, sender)) return;
    SwitchHandling();
}

void SimBattery::SwitchHandling() {
    const Interactable_Object* sw = battery_switch.get();
    if (sw == nullptr) return;
    // Any position above 0 is on, so a switch with several positions still gives either full
    // voltage or none.
    const bool on = sw->selected_mode > 0;
    batteryOutputVoltage = on ? batteryVoltage : 0.0f;
    for (const auto& object : batteryOutput_ON_OFF)
        if (object) object->SetActive(on);
    if (!showMessageName.empty()) cockpit::ShowStatus(*this, showMessageName + (on ? " ON" : " OFF"));
    for (const auto& bus : batteryOutputPowerBuses)
        if (bus) bus->WriteChannel(kChannel, batteryOutputVoltage, this);
    // Sent last, so that receivers find the new voltage already on the buses.
    BroadcastMessage("PowerSourceUpdate");
}

void SimBattery::EngineQuickStartNow() {
    if (!isONWhenQuickStart) return;
    Interactable_Object* sw = battery_switch.get();
    if (sw == nullptr) return;
    // The switch is moved first because SwitchHandling takes the state from its selected_mode.
    sw->UpdateRender(battery_switch_selected_mode_quickstart);
    SwitchHandling();
}

}  // namespace sortie

using sortie::SimBattery;
SORTIE_REGISTER(SimBattery) {
    c.Field("showMessageName", &SimBattery::showMessageName);
    c.Field("batteryVoltage", &SimBattery::batteryVoltage);
    c.Field("batteryOutputVoltage", &SimBattery::batteryOutputVoltage);
    c.Field("batteryOutputPowerBuses", &SimBattery::batteryOutputPowerBuses);
    c.Field("batteryOutput_ON_OFF", &SimBattery::batteryOutput_ON_OFF);
    c.Field("battery_switch", &SimBattery::battery_switch);
    c.Field("isONWhenQuickStart", &SimBattery::isONWhenQuickStart);
    c.Field("battery_switch_selected_mode_quickstart", &SimBattery::battery_switch_selected_mode_quickstart);
    c.Method("InteractableObjectUpdate", &SimBattery::InteractableObjectUpdate);
    c.Method("EngineQuickStartNow", &SimBattery::EngineQuickStartNow);
}
