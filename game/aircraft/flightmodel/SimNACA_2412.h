#pragma once

#include "game/aircraft/flightmodel/SimSectionTable.h"

namespace sortie {

// The NACA 2412 section: a cambered general-purpose aerofoil.
class SimNACA_2412 : public SimSectionTable {
public:
    SimNACA_2412();
};

}  // namespace sortie
