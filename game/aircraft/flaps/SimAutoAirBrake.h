#pragma once

// The airbrake as far as its hydraulic gate uses it; the airbrake code completes this class in this file and its
// .cpp.

#include "engine/core/Component.h"

namespace sortie {

class SimAutoAirBrake : public engine::Component {
public:
    bool act = true;  // hydraulic authority, written by the speed-brake gate
};

}  // namespace sortie
