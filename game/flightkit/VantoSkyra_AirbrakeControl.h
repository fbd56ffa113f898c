#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class AdvancedTouchControlController;
class BasicTouchControlManager;
class SkyralisActuator;

// Toggles a kit aircraft's speed brake from the touch airbrake button; a tap while the brake travels is dropped.
class VantoSkyra_AirbrakeControl : public engine::Component {
public:
    engine::Ref<SkyralisActuator> airbrakeActuator;
    engine::Ref<BasicTouchControlManager> basicTouchControlManager;
    engine::Ref<AdvancedTouchControlController> advancedTouchControl;

    void Start() override;
    void TouchTap(const std::string& code);

private:
    void Image(float r, float g, float b);
};

}  // namespace sortie
