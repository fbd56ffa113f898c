/*
 * Turns the current stick command into a canvas offset each frame and eases the stick symbol
 * toward it, with a shared mode choosing which pair of commands is read.
 */
#include "game/interaction/StickInputMonitor.h"

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/flightkit/VantoSkyra_Input.h"
#include "game/interaction/AdvancedTouchControlController.h"

namespace sortie {

using engine::Mathf;
using engine::Vector2;

void StickInputMonitor::Update() {
    if (mode != 0) {
        // The hub stores pitch with the opposite sign of the symbol's vertical axis.
        output = Vector2(VantoSkyra_Input::_aileronControl * max_X, -VantoSkyra_Input::_elevatorControl * max_Y);
    } else {
        output = Vector2(AdvancedTouchControlController::aileronControl * max_X,
                         AdvancedTouchControlController::elevatorControl * max_Y);
    }
    // output is already set here, so it stays current even when no symbol is assigned.
    if (!stickSymbol) return;
    // Closes deltaTime * 8 of the remaining gap, 16% for a 0.02 s frame; the clamp makes frames of
    // 0.125 s or more land on output instead of passing it.
    stickSymbol->anchoredPosition =
        Vector2::Lerp(stickSymbol->anchoredPosition, output, Mathf::Clamp01(engine::Time::deltaTime() * 8.0f));
}

SORTIE_REGISTER(StickInputMonitor) {
    c.Field("stickSymbol", &StickInputMonitor::stickSymbol);
    c.Field("max_X", &StickInputMonitor::max_X);
    c.Field("max_Y", &StickInputMonitor::max_Y);
}

}  // namespace sortie
