#pragma once

// Declaration of the own model's landing gear as far as the flight-model body uses it; the gear code completes this
// class (timed travel, hydraulic gate, messages) in this file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class SimLandingGear : public engine::Component {
public:
    bool isGearDown = true;
    bool inprogress = false;  // the gear is moving
};

}  // namespace sortie
