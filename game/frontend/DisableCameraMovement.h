#pragma once

// Declaration of the main menu's camera lock as far as the foundation's helpers use it; the front-end code
// completes this class in this file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class DisableCameraMovement : public engine::Component {
public:
    // Set while a message box is open, so the menu camera stands still.
    static inline bool disableCameraMovement = false;
};

}  // namespace sortie
