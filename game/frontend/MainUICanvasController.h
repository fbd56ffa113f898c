#pragma once

// Declaration of the main menu's canvas controller as far as the foundation's helpers use it; the front-end code
// completes this class (build facts, panels) in this file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class MainUICanvasController : public engine::Component {
public:
    // The game runs on a VR headset.
    static inline bool _isVR = false;
};

}  // namespace sortie
