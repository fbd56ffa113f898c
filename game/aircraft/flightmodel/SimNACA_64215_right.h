#pragma once

#include "game/aircraft/flightmodel/SimSectionTable.h"

namespace sortie {

// The NACA 64-215 wing section whose stall follows the player's flight-model setting: the forgiving lift with the
// easy flight model, the hard stall otherwise.
class SimNACA_64215_right : public SimSectionTable {
public:
    SimNACA_64215_right();

    void Awake() override;
};

}  // namespace sortie
