#pragma once

// Declaration of the engine contrail as far as the own model's thrust components use it; the environment code
// completes this class (trail visibility by height, temperature and thrust) in this file and its .cpp.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimAircraft;
class SimTurbineEngine;

class ContrailControl : public engine::Component {
public:
    engine::Ref<SimAircraft> aircraft;
    engine::Ref<SimTurbineEngine> turbineEngine;
    bool isPropEngine = false;
};

}  // namespace sortie
