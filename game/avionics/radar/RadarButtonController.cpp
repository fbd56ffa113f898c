#include "game/avionics/radar/RadarButtonController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/avionics/radar/RadarUIController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

void RadarButtonController::OnEnable() {
    Invoke("RegisterRadarButton", kRegisterDelay);
}

void RadarButtonController::OnDisable() {
    CancelInvoke("RegisterRadarButton");
    if (advTouchController) advTouchController->EnableTapRadar(false);
}

void RadarButtonController::RegisterRadarButton() {
    // Copies of other players' aircraft and AI aircraft carry the button too; the panel is the local player's.
    if (!RadarUIController::OnLocalPlayerAircraft(*this)) return;
    auto* manager = world().FindObjectOfType<BasicTouchControlManager>(true);
    if (manager == nullptr || !manager->advTouchControl) return;
    advTouchController = manager->advTouchControl;
    advTouchController->EnableTapRadar(true);
    advTouchController->goRadar = gameObject();
}

void RadarButtonController::TouchTap(const std::string& button) {
    if (button != "tapRadar") return;
    const bool wasOpen = status;
    status = !status;
    if (wasOpen) {
        // The page stays active; only the stick and its buttons go.
        if (advTouchController) advTouchController->EnableJoystickR_group(false);
        return;
    }
    RadarUI_On();
}

void RadarButtonController::RadarUI_On() {
    // HeatSeekMissileHUD::updateDPAD_text, which keeps the missile display off the stick's texts, is cleared here
    // once that display exists.
    if (!radarUIController) return;
    radarUIController->gameObject()->SetActive(true);
    radarUIController->InitUI();
}

}  // namespace sortie

using sortie::RadarButtonController;
SORTIE_REGISTER(RadarButtonController) {
    c.Field("radarUIController", &RadarButtonController::radarUIController);
    c.Field("advTouchController", &RadarButtonController::advTouchController);
    c.Method("RegisterRadarButton", &RadarButtonController::RegisterRadarButton);
    c.Method("TouchTap", &RadarButtonController::TouchTap);
    c.Method("RadarUI_On", &RadarButtonController::RadarUI_On);
}
