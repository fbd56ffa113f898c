#pragma once

// A wheel brake as far as its hydraulic gate uses it; the brake code completes this class in this file and its
// .cpp.

#include "engine/core/Component.h"

namespace sortie {

class WheelBrake : public engine::Component {
public:
    bool act = true;  // hydraulic authority, written by the wheel-brake gate
};

}  // namespace sortie
