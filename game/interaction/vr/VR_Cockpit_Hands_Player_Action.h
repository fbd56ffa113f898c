#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class AdvancedTouchControlController;

// The VR stick's trigger: fire and release on the touch panel.
class VR_Cockpit_Hands_Player_Action : public engine::Component {
public:
    engine::Ref<AdvancedTouchControlController> advTouchControler;

    void Start() override;

    void Stick_Fire_Activate();
    void Stick_Fire_Deactivate();
};

}  // namespace sortie
