/*
 * Gates an aircraft's tail hook on hydraulic pressure. A repeating tick copies the pressure test
 * into the hook's act flag, while a switch message sends the handle's position to the hook at
 * once. Both paths ask Pressurised(), so they share one threshold.
 */
#include "game/aircraft/hydraulics/SimHydraulicTailHook.h"

#include "engine/core/Register.h"
#include "game/aircraft/gear/SimAircraftHookControl.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimHydraulicTailHook::Start() {
    // A missing handle is allowed: InteractableObjectUpdate then commands the hook up.
    if (Interactable_Object* handle = switch_hook.get()) handle->connectController = gameObject();
}

void SimHydraulicTailHook::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void SimHydraulicTailHook::OnDisable() {
    CancelInvoke("SlowUpdate");
}

bool SimHydraulicTailHook::Pressurised() const {
    // A missing line holds no pressure.
    const SimHydraulicLine* line = simHydraulicLine.get();
    // Strictly above: with the default of 200, a line at exactly 200 gives no authority.
    return line != nullptr && line->hydraulicPressure > minimum_pressure;
}

void SimHydraulicTailHook::SlowUpdate() {
    // Rewritten on each tick, so a pressure loss reaches act up to one period late.
    if (SimAircraftHookControl* hook = simAircraftHookControl.get()) hook->act = Pressurised();
}

void SimHydraulicTailHook::InteractableObjectUpdate(engine::GameObject*) {
    SimAircraftHookControl* hook = simAircraftHookControl.get();
    // Without pressure no command is sent, and SlowUpdate later restores only act, not the
    // handle's position.
    if (hook == nullptr || !Pressurised()) return;
    const Interactable_Object* handle = switch_hook.get();
    hook->HookDown(handle != nullptr && handle->selected_mode == 1);
}

}  // namespace sortie

using sortie::SimHydraulicTailHook;
SORTIE_REGISTER(SimHydraulicTailHook) {
    c.Field("minimum_pressure", &SimHydraulicTailHook::minimum_pressure);
    c.Field("simHydraulicLine", &SimHydraulicTailHook::simHydraulicLine);
    c.Field("simAircraftHookControl", &SimHydraulicTailHook::simAircraftHookControl);
    c.Field("switch_hook", &SimHydraulicTailHook::switch_hook);
    c.Method("SlowUpdate", &SimHydraulicTailHook::SlowUpdate);
    c.Method("InteractableObjectUpdate", &SimHydraulicTailHook::InteractableObjectUpdate);
}
