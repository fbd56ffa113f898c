#pragma once

#include "game/aircraft/flightmodel/SimSectionTable.h"

namespace sortie {

// The thin symmetric NACA 64A010 section of tails and fins; its lift table is the 64-215's hard-stall one.
class SimNACA_64A010 : public SimSectionTable {
public:
    SimNACA_64A010();
};

}  // namespace sortie
