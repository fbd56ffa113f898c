#pragma once

// Declaration of the gameplay settings panel as far as the foundation's helpers use it; the front-end code
// completes this class in this file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class GamePlaySettingsController : public engine::Component {
public:
    // The player's setting: aircraft start with their engines off instead of running.
    static inline bool enableColdStart = false;
};

}  // namespace sortie
