#pragma once

// Declaration of the HUD symbol that lies over one world point, as far as the missile displays use it; the avionics
// code completes this class (the projection from the pilot's eye, limits, easing) in this file and its .cpp.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class Projection_computer_hud : public engine::Component {
public:
    engine::Ref<engine::Transform> tPilotEye;
    engine::Ref<engine::Transform> tTarget;  // the world point to overlay; none centres the symbol
    engine::Ref<engine::Transform> hudDisplayPanel;
    engine::Ref<engine::Transform> tHudElement;  // the symbol
};

}  // namespace sortie
