/*
 * Passes one drop request to the chaff and flare stations the mode selects, then mirrors both
 * stations' counts into its own counters. The counters are copies taken at start and after each
 * Trigger, so a count that changes in between shows only at the next request.
 */
#include "game/weapons/countermeasures/CMDispenserController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "game/weapons/guns/MultipleGunShootManager.h"

namespace sortie {

void CMDispenserController::Start() {
    CopyCounts();
}

// A station that is not set leaves its counter at the value it already had.
void CMDispenserController::CopyCounts() {
    if (chaffDispenser) chaff_Counter = chaffDispenser->count;
    if (flareDispenser) flare_counter = flareDispenser->count;
}

void CMDispenserController::Trigger() {
    if (chaffDispenser && (mode == Mode::BOTH || mode == Mode::CHAFF))
        chaffDispenser->gameObject()->SendMessage("Trigger");
    if (flareDispenser && (mode == Mode::BOTH || mode == Mode::FLARE))
        flareDispenser->gameObject()->SendMessage("Trigger");
    CopyCounts();
}

}  // namespace sortie

using sortie::CMDispenserController;
SORTIE_REGISTER(CMDispenserController) {
    c.Field("chaffDispenser", &CMDispenserController::chaffDispenser);
    c.Field("flareDispenser", &CMDispenserController::flareDispenser);
    c.Field("mode", &CMDispenserController::mode);
    c.Field("chaff_Counter", &CMDispenserController::chaff_Counter);
    c.Field("flare_counter", &CMDispenserController::flare_counter);
    c.Method("Trigger", &CMDispenserController::Trigger);
}
