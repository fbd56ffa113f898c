#pragma once

// Declaration of the graphics settings page as far as the debug overlay uses it; the front-end code completes this
// class (quality, shadows, culling) in this file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class GraphicsSettingsController : public engine::Component {
public:
    // The player's setting: show the debug-information overlay.
    static inline bool ShowDebugInfo = false;
};

}  // namespace sortie
