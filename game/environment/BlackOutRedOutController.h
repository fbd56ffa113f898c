#pragma once

// Declaration of the blackout and redout overlay as far as the flight displays, the spectator and the ejection
// seat use it: the load factor that drives it and its opacity. The environment code completes this class in this
// file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class BlackOutRedOutController : public engine::Component {
public:
    static inline float gLoad = 1.0f;  // g; 1 shows nothing
    static inline float alfa = 0.0f;   // overlay opacity, 0..1
};

}  // namespace sortie
