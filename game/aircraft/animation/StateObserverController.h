#pragma once

// The remote-copy state mirror as far as the cockpit lights use it; the mirror code completes this class in this
// file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class StateObserverController : public engine::Component {
public:
    bool gearUp = false;  // the owner's gear, as its last event said
};

}  // namespace sortie
