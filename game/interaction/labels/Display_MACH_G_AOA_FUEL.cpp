/*
 * Writes Mach, load factor, angle of attack and fuel to the touch panel's texts and feeds the load
 * factor to the static BlackOutRedOutController::gLoad. Start finds the panel and takes its text
 * objects, then two paths read the same flight core: Update sets gLoad each frame, and the
 * repeating SlowUpdate refreshes the texts. The event methods and OnDestroy act on gLoad or on the
 * flag that stops Update from writing it.
 */
#include "game/interaction/labels/Display_MACH_G_AOA_FUEL.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "game/environment/BlackOutRedOutController.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

namespace {

// The panel held by the touch manager comes first; the scene search is the fallback, and the
// result is null when neither finds one.
AdvancedTouchControlController* Panel(engine::World& world) {
    if (auto* touch = world.FindObjectOfType<BasicTouchControlManager>(true))
        if (touch->advTouchControl) return touch->advTouchControl.get();
    return world.FindObjectOfType<AdvancedTouchControlController>(true);
}

void Show(const engine::Ref<engine::GameObject>& go) {
    if (go) go->SetActive(true);
}

}  // namespace

void Display_MACH_G_AOA_FUEL::Start() {
    isEjected = false;
    AdvancedTouchControlController* panel = Panel(world());
    if (panel == nullptr) return;
    // In VR the boxes are not switched on here, yet the texts below are still taken, so SlowUpdate
    // writes them in both modes.
    if (!MainUICanvasController::_isVR) {
        Show(panel->infoPanelG);
        Show(panel->infoPanelSPEED_Mach);
        Show(panel->infoPanelAOA);
        Show(panel->infoPanelFuel);
    }
    txtG = panel->textG.get();
    txtMach = panel->textMACH.get();
    txtAOA = panel->textAOA.get();
    txtFuel = panel->textFuelPercent.get();
}

void Display_MACH_G_AOA_FUEL::OnEnable() {
    // The string is the name SlowUpdate is registered under below, so a rename has to change both.
    InvokeRepeating("SlowUpdate", kPeriod, kPeriod);
}

void Display_MACH_G_AOA_FUEL::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void Display_MACH_G_AOA_FUEL::Update() {
    if (isEjected) return;
    const FixedController* kit = m_vehicle.get();
    // With no kit or no core, gLoad keeps its last value.
    if (const SkyralisCore* core = kit ? kit->m_core.get() : nullptr)
        BlackOutRedOutController::gLoad = static_cast<float>(core->n);
}

// For example, 1500 in a capacity of 6000 gives 0.25, while a zero capacity gives 0 instead of a
// division by zero.
float Display_MACH_G_AOA_FUEL::FuelFraction(const FixedController& kit) {
    // The kit's fuel level already holds the attached drop tanks; adding their content again would count them
    // twice.
    return kit.fuelCapacity > 0.0f ? kit.fuelLevel / kit.fuelCapacity : 0.0f;
}

void Display_MACH_G_AOA_FUEL::SlowUpdate() {
    const FixedController* kit = m_vehicle.get();
    const SkyralisCore* core = kit ? kit->m_core.get() : nullptr;
    if (core == nullptr) return;
    // Stored before the texts are written, because the angle-of-attack line tests this fresh
    // value.
    mach = static_cast<float>(core->m_atmosphere.M);
    if (txtMach) txtMach->text = engine::Format::Number(mach, "0.00");
    if (txtG) txtG->text = engine::Format::Number(static_cast<float>(core->n), "0.0");
    if (txtAOA) txtAOA->text = mach > kMinMach ? engine::Format::Number(static_cast<float>(core->α), "0.0") : "0";
    if (txtFuel) txtFuel->text = engine::Format::Number(FuelFraction(*kit), "P1");
}

void Display_MACH_G_AOA_FUEL::Explode() {
    BlackOutRedOutController::gLoad = 1.0f;
}

void Display_MACH_G_AOA_FUEL::PlayerDestroyed() {
    BlackOutRedOutController::gLoad = 1.0f;
}

void Display_MACH_G_AOA_FUEL::PilotEjected() {
    // Update is the sole reader of this flag here; SlowUpdate goes on refreshing the texts after
    // an ejection.
    isEjected = true;
}

void Display_MACH_G_AOA_FUEL::OnDestroy() {
    // gLoad is static and outlives this component, so without the reset the last load factor would
    // remain in it.
    BlackOutRedOutController::gLoad = 1.0f;
}

}  // namespace sortie

using sortie::Display_MACH_G_AOA_FUEL;
SORTIE_REGISTER(Display_MACH_G_AOA_FUEL) {
    c.Field("m_vehicle", &Display_MACH_G_AOA_FUEL::m_vehicle);
    c.Field("txtMach", &Display_MACH_G_AOA_FUEL::txtMach);
    c.Field("txtG", &Display_MACH_G_AOA_FUEL::txtG);
    c.Field("txtAOA", &Display_MACH_G_AOA_FUEL::txtAOA);
    c.Field("txtFuel", &Display_MACH_G_AOA_FUEL::txtFuel);
    c.Field("isEjected", &Display_MACH_G_AOA_FUEL::isEjected);
    c.Method("SlowUpdate", &Display_MACH_G_AOA_FUEL::SlowUpdate);
    c.Method("Explode", &Display_MACH_G_AOA_FUEL::Explode);
    c.Method("PlayerDestroyed", &Display_MACH_G_AOA_FUEL::PlayerDestroyed);
    c.Method("PilotEjected", &Display_MACH_G_AOA_FUEL::PilotEjected);
}
