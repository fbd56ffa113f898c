#pragma once

#include "game/aircraft/flightmodel/SimSectionTable.h"

namespace sortie {

// The HQ 2512 section.
class SimHQ_2512 : public SimSectionTable {
public:
    SimHQ_2512();
};

}  // namespace sortie
