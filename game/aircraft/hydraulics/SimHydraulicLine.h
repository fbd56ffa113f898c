#pragma once

#include "engine/core/Component.h"

namespace sortie {

// One node of an aircraft's hydraulic network: a pressure that sources write and everything else reads (a pump at
// full speed gives 1000).
class SimHydraulicLine : public engine::Component {
public:
    float hydraulicPressure = 0.0f;
};

}  // namespace sortie
