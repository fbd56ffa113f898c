#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class AdvancedTouchControlController;
class BasicTouchControlManager;

// Puts the touch panel into the aircraft layout when the aircraft is created.
class VantoSkyra_AircraftControl : public engine::Component {
public:
    engine::Ref<BasicTouchControlManager> basicTouchControlManager;
    engine::Ref<AdvancedTouchControlController> advancedTouchControl;

    void Awake() override;
};

}  // namespace sortie
