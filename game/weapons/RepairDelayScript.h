#pragma once

// Declaration of the repair countdown as far as the touch panel uses it; the weapons and damage code completes
// this class in this file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class RepairDelayScript : public engine::Component {
public:
    // Set while the repair countdown runs; the touch sticks are not read meanwhile.
    static inline bool repairing = false;
};

}  // namespace sortie
