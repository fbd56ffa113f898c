/*
 * Shows and hides two lists of objects according to the bus voltage and the switch position. Power
 * messages, switch messages, the quick start, enabling and disabling all end in Evaluate, which
 * reads the bus and the switch afresh instead of taking values from the message. The shared state
 * is sw_selected_mode: Evaluate writes it under power, and the status text reads it afterwards.
 */
#include "game/aircraft/electrical/SimElectronicModule.h"

#include <cstddef>

#include "engine/core/Register.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

namespace {
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool show) {
    for (const auto& object : objects)
        if (object) object->SetActive(show);
}
}  // namespace

void SimElectronicModule::Start() {
    if (Interactable_Object* sw = on_off_switch.get()) sw->connectController = gameObject();
    if (!input_power) cockpit::ReportMissing(*this, "input_power", reportedMissingBus_);
    // A single delayed evaluation, not a repeating one: later changes have to arrive as messages.
    Invoke("PowerSourceUpdate", kLateCheckDelay);
}

void SimElectronicModule::OnEnable() {
    Evaluate();
}

void SimElectronicModule::OnDisable() {
    Evaluate();
}

bool SimElectronicModule::Powered() const {
    // A missing bus counts as no power. The limit is inclusive: at the default of 24 V, buses at
    // 24 V and at 115 V both pass.
    const SimPowerBus* bus = input_power.get();
    return bus != nullptr && bus->bus_ouput_voltage >= operate_voltage;
}

void SimElectronicModule::Evaluate() {
    if (!Powered()) {
        ShowAll(disableWhenPowerOFF, false);
        return;
    }
    // Without a switch the stored position decides, so at the defaults (0 against a
    // selected_mode_on of 1) the module counts as off.
    if (const Interactable_Object* sw = on_off_switch.get()) sw_selected_mode = sw->selected_mode;
    if (sw_selected_mode < selected_mode_on)
        ShowAll(disableWhenPowerOFF, false);
    else
        ShowAll(enableWhenPowerON, true);
}

void SimElectronicModule::PowerSourceUpdate() {
    Evaluate();
}

void SimElectronicModule::InteractableObjectUpdate(engine::GameObject* sender) {
    const Interactable_Object* sw = on_off_switch.get();
    if (!cockpit::IsOwnSwitch(sw, sender)) return;
    Evaluate();
    // An unpowered evaluation leaves sw_selected_mode alone, so a switch moved without power reports its old
    // position here; the per-position text, when there is one, replaces it.
    if (!showMessageName.empty())
        cockpit::ShowStatus(*this, showMessageName + (sw_selected_mode < selected_mode_on ? " OFF" : " ON"));
    // Indexed by the switch's own position, so the text names the new position even without power.
    // The sign is tested before the cast because a negative int would turn into a huge index.
    if (sw != nullptr && sw->selected_mode >= 0 &&
        static_cast<std::size_t>(sw->selected_mode) < showMessageOnSlectedMode.size())
        cockpit::ShowStatus(*this, showMessageOnSlectedMode[static_cast<std::size_t>(sw->selected_mode)]);
}

void SimElectronicModule::EngineQuickStartNow() {
    // The switch is set before Evaluate, which then reads the position it holds.
    if (isONWhenQuickStart)
        if (Interactable_Object* sw = on_off_switch.get()) sw->UpdateRender(selected_mode_quickstart);
    Evaluate();
}

}  // namespace sortie

using sortie::SimElectronicModule;
SORTIE_REGISTER(SimElectronicModule) {
    using M = SimElectronicModule;
    c.Field("showMessageName", &M::showMessageName);
    c.Field("showMessageOnSlectedMode", &M::showMessageOnSlectedMode);
    c.Field("operate_voltage", &M::operate_voltage);
    c.Field("input_power", &M::input_power);
    c.Field("on_off_switch", &M::on_off_switch);
    c.Field("enableWhenPowerON", &M::enableWhenPowerON);
    c.Field("disableWhenPowerOFF", &M::disableWhenPowerOFF);
    c.Field("selected_mode_on", &M::selected_mode_on);
    c.Field("selected_mode_quickstart", &M::selected_mode_quickstart);
    c.Field("isONWhenQuickStart", &M::isONWhenQuickStart);
    c.Field("sw_selected_mode", &M::sw_selected_mode);
    // Start passes this name to Invoke and SimPowerBus passes it to BroadcastMessage, so the
    // string has to change together with both.
    c.Method("PowerSourceUpdate", &M::PowerSourceUpdate);
    c.Method("InteractableObjectUpdate", &M::InteractableObjectUpdate);
    c.Method("EngineQuickStartNow", &M::EngineQuickStartNow);
}
