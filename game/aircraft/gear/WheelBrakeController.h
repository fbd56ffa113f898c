#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class AdvancedTouchControlController;
class WheelBrake;

// Joins an own-model aircraft's wheel brakes to the touch wheel-brake button: held, every brake is forced on.
class WheelBrakeController : public engine::Component {
public:
    std::vector<engine::Ref<WheelBrake>> wheelBrakes;
    engine::Ref<AdvancedTouchControlController> advancedTouchControlController;

    void Start() override;
    // The panel's wheel-brake button; its name is not tested.
    void TouchDown(const std::string& button);
    void TouchRelease(const std::string& button);

private:
    void Force(bool on);
};

}  // namespace sortie
