#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SimPowerBus;

// A powered selector: while its bus holds operate_voltage or more, output i is shown exactly when the selector is
// at position i; without power every output is hidden.
class SimMultiSwitchController : public engine::Component {
public:
    static constexpr float kLateCheckDelay = 15.0f;  // s after start

    std::vector<std::string> showMessageOnSelectedMode;
    float operate_voltage = 24.0f;                  // V, minimum bus voltage
    engine::Ref<SimPowerBus> input_power;           // required
    engine::Ref<Interactable_Object> multi_switch;  // optional
    std::vector<engine::Ref<engine::GameObject>> outputEnableWhenSelected;
    int selected_mode_quickstart = 0;
    int sw_selected_mode = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void PowerSourceUpdate();
    void InteractableObjectUpdate(engine::GameObject* sender);
    void EngineQuickStartNow();

private:
    void Evaluate();

    bool reportedMissingBus_ = false;
};

}  // namespace sortie
