#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SimAutoCanopy;
class SimPowerBus;
class StatTextManager;

// The electric canopy switch: any switch message toggles the canopy while its bus holds exactly its operating
// voltage (a battery bus; a bus carrying a generator's 115 V does not work it).
class CanopyController : public engine::Component {
public:
    static constexpr int kOpenPosition = 1;
    static constexpr int kClosePosition = 2;

    float operate_voltage = 24.0f;
    engine::Ref<SimPowerBus> input_power;
    engine::Ref<Interactable_Object> canopy_switch;
    engine::Ref<SimAutoCanopy> simAutoCanopy;
    engine::Ref<StatTextManager> statsText;

    void Start() override;
    void InteractableObjectUpdate(engine::GameObject* sender);
    // A quick start leaves the canopy as it is.
    void EngineQuickStartNow() {}
};

}  // namespace sortie
