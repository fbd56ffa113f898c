#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SimAutoCanopy;
class SimHydraulicAccum;
class SimHydraulicLine;
class StatTextManager;

// The hydraulic canopy switch: any switch message toggles the canopy while its line holds the minimum pressure;
// each operation draws that much from the accumulator, which may go below zero.
class CanopyHydraulicController : public engine::Component {
public:
    engine::Ref<SimHydraulicAccum> hydraulicAccum;  // optional
    engine::Ref<SimHydraulicLine> inputHydraulic;
    float minimum_pressure_psi = 100.0f;
    engine::Ref<Interactable_Object> canopy_switch;
    engine::Ref<SimAutoCanopy> simAutoCanopy;
    int canopy_open_switch_pos = 1;
    int canopy_close_switch_pos = 2;
    engine::Ref<StatTextManager> statsText;

    void Start() override;
    void InteractableObjectUpdate(engine::GameObject* sender);
};

}  // namespace sortie
