#pragma once

#include "game/aircraft/flightmodel/SimSectionTable.h"

namespace sortie {

// The NACA 64-215 section with its hard stall.
class SimNACA_64215 : public SimSectionTable {
public:
    SimNACA_64215();
};

}  // namespace sortie
