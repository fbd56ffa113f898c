#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/aircraft/flightmodel/SimSectionTable.h"

namespace sortie {

// The flat-plate section of fuselages and slab surfaces. Besides its own tree it serves the surfaces listed in
// extAirfoils, which may sit anywhere on the aircraft.
class SimNACA_plate : public SimSectionTable {
public:
    std::vector<engine::Ref<SimAirfoil>> extAirfoils;

    SimNACA_plate();

    void Start() override;
};

}  // namespace sortie
