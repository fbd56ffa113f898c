/*
 * Passes presses of the touch panel's wheel-brake button on to a list of wheel brakes. Start finds
 * the panel and gives it this object as the one to call; a press then sets forceBrake on the
 * listed brakes and a release clears it. The torque follows at the brakes' own next tick.
 */
#include "game/aircraft/gear/WheelBrakeController.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/aircraft/gear/WheelBrake.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

void WheelBrakeController::Start() {
    // A panel assigned beforehand is kept. If none is found either, the component stays idle and
    // no error is raised.
    if (!advancedTouchControlController)
        if (const auto* manager = world().FindObjectOfType<BasicTouchControlManager>())
            advancedTouchControlController = manager->advTouchControl;
    if (AdvancedTouchControlController* panel = advancedTouchControlController.get()) {
        panel->EnableWheelBrake(true);
        panel->goWheelBrakeController = gameObject();
    }
}

void WheelBrakeController::Force(bool on) {
    for (const auto& brake : wheelBrakes)
        if (brake) brake->forceBrake = on;
}

void WheelBrakeController::TouchDown(const std::string&) {
    Force(true);
}

void WheelBrakeController::TouchRelease(const std::string&) {
    Force(false);
}

}  // namespace sortie

using sortie::WheelBrakeController;
SORTIE_REGISTER(WheelBrakeController) {
    c.Field("wheelBrakes", &WheelBrakeController::wheelBrakes);
    c.Field("advancedTouchControlController", &WheelBrakeController::advancedTouchControlController);
    c.Method("TouchDown", &WheelBrakeController::TouchDown);
    c.Method("TouchRelease", &WheelBrakeController::TouchRelease);
}
