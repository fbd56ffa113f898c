/*
 * Copies speed and height from the flight core into the touch panel's text fields ten times a
 * second. Start finds the panel, takes its labels and writes the unit names; SlowUpdate, repeated
 * while the component is enabled, converts and prints the numbers. The unit names are written
 * once, so unit has to be chosen before Start.
 */
#include "game/interaction/labels/Display_IAS_ALT.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

namespace {

constexpr float kKnotsToKmh = 1.852f;
constexpr float kMetresToFeet = 3.28084f;

// Prefers the panel the touch manager refers to and searches the world only when there is no
// manager or its reference is empty; null if neither way finds one.
AdvancedTouchControlController* Panel(engine::World& world) {
    if (auto* touch = world.FindObjectOfType<BasicTouchControlManager>(true))
        if (touch->advTouchControl) return touch->advTouchControl.get();
    return world.FindObjectOfType<AdvancedTouchControlController>(true);
}

void Show(const engine::Ref<engine::GameObject>& go) {
    if (go) go->SetActive(true);
}

}  // namespace

void Display_IAS_ALT::Start() {
    AdvancedTouchControlController* panel = Panel(world());
    if (panel == nullptr) return;
    // In VR the boxes are not switched on here, but their labels are still taken and updated.
    if (!MainUICanvasController::_isVR) {
        Show(panel->infoPanelSPEED);
        Show(panel->infoPanelALT);
    }
    txtIAS = panel->textSPEED.get();
    txtIAS_unit = panel->textSPEEDUnit.get();
    txtALT = panel->textALT.get();
    txtALT_unit = panel->textALTUnit.get();
    const bool metric = unit == Unit::Meter;
    if (txtIAS_unit) txtIAS_unit->text = metric ? "Kmh" : "Kts";
    if (txtALT_unit) txtALT_unit->text = metric ? "m" : "ft";
}

void Display_IAS_ALT::OnEnable() {
    InvokeRepeating("SlowUpdate", kPeriod, kPeriod);
}

void Display_IAS_ALT::OnDisable() {
    // Without this, each new enabling would add another repeating call.
    CancelInvoke("SlowUpdate");
}

void Display_IAS_ALT::SlowUpdate() {
    const FixedController* kit = m_vehicle.get();
    const SkyralisCore* core = kit ? kit->m_core.get() : nullptr;
    // With no kit or core the last figures stay on the panel.
    if (core == nullptr) return;
    const auto knots = static_cast<float>(core->Vkts);
    const auto height = static_cast<float>(core->m_height);
    if (unit == Unit::Meter) {
        // 100 knots become 185.2 here; in the other branch a height of 1000 m becomes 3280.84
        // feet.
        ias = knots * kKnotsToKmh;
        alt = height;
    } else {
        ias = knots;
        alt = height * kMetresToFeet;
    }
    if (txtIAS) txtIAS->text = engine::Format::Number(ias, "0");
    if (txtALT) txtALT->text = engine::Format::Number(alt, "0");
}

}  // namespace sortie

using sortie::Display_IAS_ALT;
SORTIE_REGISTER(Display_IAS_ALT) {
    c.Field("m_vehicle", &Display_IAS_ALT::m_vehicle);
    c.Field("unit", &Display_IAS_ALT::unit);
    c.Field("txtIAS", &Display_IAS_ALT::txtIAS);
    c.Field("txtALT", &Display_IAS_ALT::txtALT);
    c.Field("txtIAS_unit", &Display_IAS_ALT::txtIAS_unit);
    c.Field("txtALT_unit", &Display_IAS_ALT::txtALT_unit);
    c.Method("SlowUpdate", &Display_IAS_ALT::SlowUpdate);
}
