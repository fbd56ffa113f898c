#pragma once

// Declaration of the own model's landing gear as far as the flight-model body, its hydraulic gate and the cockpit
// lights use it; the gear code completes this class (timed travel, messages) in this file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class SimLandingGear : public engine::Component {
public:
    bool gearDown = true;     // commanded state
    bool isGearDown = true;   // settled state
    bool inprogress = false;  // the gear is moving
    bool act = true;          // authority to move the gear by lever or button; written by the hydraulic gate

    // Lowers a raised gear once, with or without authority (the gate found a charged emergency accumulator).
    void EmergencyGearDown() {
        if (gearDown) return;
        const bool authority = act;
        act = true;
        BroadcastMessage("ToggleGear", false);
        act = authority;
    }
    // The cockpit gear lever: moves the gear only while it has authority.
    void ToggleGearLevelHandle() {
        if (act) BroadcastMessage("ToggleGear", false);
    }
};

}  // namespace sortie
