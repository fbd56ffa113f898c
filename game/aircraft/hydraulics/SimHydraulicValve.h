#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SimHydraulicLine;

// A valve on its switch: open, the output line follows the input; closed, the output bleeds toward 0 by the frame
// time's share on each tick, a few per cent a tick at normal frame rates.
class SimHydraulicValve : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s

    engine::Ref<SimHydraulicLine> in_hydraulicLine;
    engine::Ref<SimHydraulicLine> out_hydraulicLine;
    engine::Ref<Interactable_Object> sw_control;
    int sw_select_mode_for_on = 1;
    bool valve_on = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void InteractableObjectUpdate(engine::GameObject* sender);
    void SlowUpdate();
};

}  // namespace sortie
