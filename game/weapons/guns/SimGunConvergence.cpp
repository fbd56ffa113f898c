/*
 * Schedules LateStart 10 seconds after Start; it sends _SetGunConvergence upward, and the handler
 * of that name turns the listed guns toward tGunAim.
 */
#include "game/weapons/guns/SimGunConvergence.h"

#include "engine/core/Register.h"
#include "game/weapons/guns/SimMachineGun.h"

namespace sortie {

void SimGunConvergence::Start() {
    Invoke("LateStart", kLateStartSeconds);
}

void SimGunConvergence::LateStart() {
    SendMessageUpwards("_SetGunConvergence", kDefaultDistance);
}

void SimGunConvergence::_SetGunConvergence(float /*distance*/) {
    // Without an aim point the guns keep their present rotation; empty entries in the list are
    // skipped.
    if (!tGunAim) return;
    for (const auto& gun : simGuns)
        if (gun) gun->transform()->LookAt(tGunAim.get());
}

}  // namespace sortie

using sortie::SimGunConvergence;
SORTIE_REGISTER(SimGunConvergence) {
    c.Field("tGunAim", &SimGunConvergence::tGunAim);
    c.Field("simGuns", &SimGunConvergence::simGuns);
    c.Field("isAI", &SimGunConvergence::isAI);
    c.Method("LateStart", &SimGunConvergence::LateStart);
    c.Method("_SetGunConvergence", &SimGunConvergence::_SetGunConvergence);
    c.Method("SetAIAircraft", &SimGunConvergence::SetAIAircraft);
}
