#pragma once

// One symbol of the head-up display placed over one world point, as seen from the pilot's eye. This file declares
// its fields for the displays that wire symbols to it; the HUD projection completes the class.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

namespace sortie {

class Projection_computer_hud : public engine::Component {
public:
    engine::Ref<engine::Transform> tPilotEye;  // the aircraft's reference, set by the HUD root
    engine::Ref<engine::Transform> tTarget;    // the world point to overlay
    engine::Ref<engine::Transform> hudDisplayPanel;
    engine::Ref<engine::Transform> tHudElement;  // the symbol
    float hud_scale_factor_x = 2.0f;
    float hud_scale_factor_y = 2.0f;
    engine::Vector2 offset;
    engine::Vector2 shaking;
    float limit_top = 0.0f, limit_bottom = 0.0f, limit_left = 0.0f, limit_right = 0.0f;
    engine::Vector2 invert{1.0f, 1.0f};
    float smooth = 4.0f;
    bool smoothMovements = false;
    float dt = 0.0f;
};

}  // namespace sortie
