#pragma once

// The game clock as far as the aircraft's cockpit lights read it; the environment code completes this class in this
// file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class SunMoonController : public engine::Component {
public:
    static inline float timeOfDay = 0.0f;         // h, 0..24; the clock sets it
    static inline float timeNight_start = 17.5f;  // h: night from here...
    static inline float timeNoon_start = 6.4f;    // h: ...until here
};

}  // namespace sortie
