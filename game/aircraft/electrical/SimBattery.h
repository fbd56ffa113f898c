#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SimPowerBus;

// The aircraft battery: its switch puts batteryVoltage on channel 0 of its buses and shows its own lamps. The
// buses pick the voltage up at their next tick, so the battery's own "PowerSourceUpdate" reaches consumers that
// still see the old bus output; the bus's message follows once its output moves.
class SimBattery : public engine::Component {
public:
    static constexpr int kChannel = 0;

    std::string showMessageName;        // status-line label; empty shows nothing
    float batteryVoltage = 24.0f;       // V while switched on
    float batteryOutputVoltage = 0.0f;  // V delivered now
    std::vector<engine::Ref<SimPowerBus>> batteryOutputPowerBuses;
    std::vector<engine::Ref<engine::GameObject>> batteryOutput_ON_OFF;  // shown while on
    engine::Ref<Interactable_Object> battery_switch;                    // required
    bool isONWhenQuickStart = true;
    int battery_switch_selected_mode_quickstart = 1;

    void Awake() override;

    void InteractableObjectUpdate(engine::GameObject* sender);
    void EngineQuickStartNow();

private:
    void SwitchHandling();

    bool reportedMissingSwitch_ = false;
};

}  // namespace sortie
