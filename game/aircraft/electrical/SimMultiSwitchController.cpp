/*
 * Shows one object out of a list, chosen by a selector position and gated by bus voltage. All
 * triggers run Evaluate, which sets each output again instead of tracking the one shown before, so
 * repeated calls do no harm. The position kept in sw_selected_mode moves only under power and also
 * picks the status text, which is why the switch handler evaluates before it reads the text.
 */
#include "game/aircraft/electrical/SimMultiSwitchController.h"

#include <cstddef>

#include "engine/core/Register.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimMultiSwitchController::Awake() {
    // Hides the outputs whatever state they were authored in, until an evaluation selects one.
    for (const auto& object : outputEnableWhenSelected)
        if (object) object->SetActive(false);
}

void SimMultiSwitchController::Start() {
    if (Interactable_Object* sw = multi_switch.get()) sw->connectController = gameObject();
    if (!input_power) cockpit::ReportMissing(*this, "input_power", reportedMissingBus_);
    Invoke("PowerSourceUpdate", kLateCheckDelay);
}

void SimMultiSwitchController::OnEnable() {
    Evaluate();
}

void SimMultiSwitchController::OnDisable() {
    Evaluate();
}

void SimMultiSwitchController::Evaluate() {
    const SimPowerBus* bus = input_power.get();
    const bool powered = bus != nullptr && bus->bus_ouput_voltage >= operate_voltage;
    // Without a switch the stored position stays as configured and selects a fixed output.
    if (powered)
        if (const Interactable_Object* sw = multi_switch.get()) sw_selected_mode = sw->selected_mode;
    // An object listed twice takes the result of its later slot: in slots 0 and 2 with the
    // selector at 0, it is shown and then hidden again. A position past the end of the list hides
    // them all.
    for (std::size_t i = 0; i < outputEnableWhenSelected.size(); ++i) {
        engine::GameObject* object = outputEnableWhenSelected[i].get();
        if (object == nullptr) continue;
        // A negative position shows none.
        object->SetActive(powered && sw_selected_mode >= 0 && static_cast<std::size_t>(sw_selected_mode) == i);
    }
}

void SimMultiSwitchController::PowerSourceUpdate() {
    Evaluate();
}

void SimMultiSwitchController::InteractableObjectUpdate(engine::GameObject* sender) {
    if (!cockpit::IsOwnSwitch(multi_switch.get(), sender)) return;
    // Moving the selector from 1 to 3 without power leaves the stored position at 1, so the text
    // for 1 is shown.
    Evaluate();
    // sw_selected_mode is refreshed only by a powered evaluation.
    if (sw_selected_mode >= 0 && static_cast<std::size_t>(sw_selected_mode) < showMessageOnSelectedMode.size())
        cockpit::ShowStatus(*this, showMessageOnSelectedMode[static_cast<std::size_t>(sw_selected_mode)]);
}

void SimMultiSwitchController::EngineQuickStartNow() {
    // The selector is set even without power; the stored position then follows at the next powered
    // evaluation.
    if (Interactable_Object* sw = multi_switch.get()) sw->UpdateRender(selected_mode_quickstart);
    Evaluate();
}

}  // namespace sortie

using sortie::SimMultiSwitchController;
SORTIE_REGISTER(SimMultiSwitchController) {
    using M = SimMultiSwitchController;
    c.Field("showMessageOnSelectedMode", &M::showMessageOnSelectedMode);
    c.Field("operate_voltage", &M::operate_voltage);
    c.Field("input_power", &M::input_power);
    c.Field("multi_switch", &M::multi_switch);
    c.Field("outputEnableWhenSelected", &M::outputEnableWhenSelected);
    c.Field("selected_mode_quickstart", &M::selected_mode_quickstart);
    c.Field("sw_selected_mode", &M::sw_selected_mode);
    // The name used by Start's Invoke and by the bus broadcast.
    c.Method("PowerSourceUpdate", &M::PowerSourceUpdate);
    c.Method("InteractableObjectUpdate", &M::InteractableObjectUpdate);
    c.Method("EngineQuickStartNow", &M::EngineQuickStartNow);
}
