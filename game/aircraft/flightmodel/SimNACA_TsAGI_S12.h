#pragma once

#include "game/aircraft/flightmodel/SimSectionTable.h"

namespace sortie {

// The TsAGI S-12 section.
class SimNACA_TsAGI_S12 : public SimSectionTable {
public:
    SimNACA_TsAGI_S12();
};

}  // namespace sortie
