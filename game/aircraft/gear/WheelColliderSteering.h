#pragma once

// Nose-wheel steering as far as its hydraulic gate uses it; the steering code completes this class in this file and
// its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class WheelColliderSteering : public engine::Component {
public:
    bool act = true;  // hydraulic authority, written by the steering gate
};

}  // namespace sortie
