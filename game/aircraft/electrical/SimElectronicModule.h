#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SimPowerBus;

// A powered device that shows objects while its bus is at operate_voltage or more and its switch is on, and hides
// others when either fails. The two lists are independent: content that wants objects to follow power lists them
// in both.
class SimElectronicModule : public engine::Component {
public:
    static constexpr float kLateCheckDelay = 15.0f;  // s after start: catches up on sources outside its tree

    std::string showMessageName;  // status-line label; empty shows no " ON"/" OFF"
    std::vector<std::string> showMessageOnSlectedMode;
    float operate_voltage = 24.0f;                   // V, minimum bus voltage
    engine::Ref<SimPowerBus> input_power;            // required
    engine::Ref<Interactable_Object> on_off_switch;  // optional
    std::vector<engine::Ref<engine::GameObject>> enableWhenPowerON;
    std::vector<engine::Ref<engine::GameObject>> disableWhenPowerOFF;
    int selected_mode_on = 1;  // lowest switch position that counts as on
    int selected_mode_quickstart = 1;
    bool isONWhenQuickStart = false;
    int sw_selected_mode = 0;  // the switch position last seen, or the fixed position without a switch

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void PowerSourceUpdate();
    void InteractableObjectUpdate(engine::GameObject* sender);
    void EngineQuickStartNow();

    bool Powered() const;

private:
    void Evaluate();

    bool reportedMissingBus_ = false;
};

}  // namespace sortie
