/*
 * Moves the flaps in notches, with the slats following, and shows the flap angle on the touch
 * panel. The step commands go through Step, which asks the aircraft to move and then sets the
 * slats from the wings' notch; SetFlaps instead writes a chosen notch straight to the wings. Both
 * refuse without hydraulic pressure, and the repeating SlowUpdate lets the flaps drop while it is
 * missing. The four calls that take an aircraft act on it directly, with no pressure check.
 */
#include "game/flightkit/VantoSkyra_FlapsControl.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Graphic.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/aircraft/hydraulics/SimHydraulicLine.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

void VantoSkyra_FlapsControl::Start() {
    basicTouchControlManager = world().FindObjectOfType<BasicTouchControlManager>();
    if (basicTouchControlManager) advancedTouchControl = basicTouchControlManager->advTouchControl;
    AdvancedTouchControlController* panel = advancedTouchControl.get();
    // Outside the simple mode the flap button is not claimed, and Step refuses as well.
    if (!useSimpleFlapsControlMode || panel == nullptr) return;
    panel->goFlaps = gameObject();
    panel->EnableTapFlaps(true);
    if (panel->textFLAPS) panel->textFLAPS->color = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
}

void VantoSkyra_FlapsControl::OnEnable() {
    InvokeRepeating("SlowUpdate", updateTime, updateTime);
}

void VantoSkyra_FlapsControl::OnDisable() {
    CancelInvoke("SlowUpdate");
}

bool VantoSkyra_FlapsControl::Pressurised() const {
    // Without a line the flaps need no pressure.
    const SimHydraulicLine* line = inputHydraulic.get();
    // A pressure equal to the minimum is enough.
    return line == nullptr || line->hydraulicPressure >= minimum_hyd_pressure;
}

void VantoSkyra_FlapsControl::SlowUpdate() {
    // This calls the aircraft directly, because Step would refuse at the very moment the pressure
    // is gone.
    FixedController* aircraft = m_aircraft.get();
    if (aircraft == nullptr) return;
    if (AdvancedTouchControlController* panel = advancedTouchControl.get(); panel != nullptr && panel->textFLAPS)
        panel->textFLAPS->text = engine::Format::Number(aircraft->m_flapDeflection, "0.0") + " °";
    // Without pressure the flaps fall a notch every update, down to the last.
    if (!Pressurised()) aircraft->LowerFlaps();
}

void VantoSkyra_FlapsControl::Step(bool down) {
    FixedController* aircraft = m_aircraft.get();
    // Checked before anything moves, so a refused step shows no status text and leaves the slats
    // alone.
    if (aircraft == nullptr || !Pressurised() || !useSimpleFlapsControlMode) return;
    if (down)
        aircraft->LowerFlaps();
    else
        aircraft->RaiseFlaps();
    cockpit::ShowStatus(*this, down ? "Flaps DOWN" : "Flaps UP");
    // Must follow the flap call, since the slat command is worked out from the wings' current
    // notch.
    AdjustSlatsWithFlaps();
}

void VantoSkyra_FlapsControl::FlapsUp() {
    Step(false);
}

void VantoSkyra_FlapsControl::FlapsDn() {
    Step(true);
}

void VantoSkyra_FlapsControl::EngineQuickStartNow() {
    // The reset is delayed rather than done at once, and it sets the notch on the wings without
    // going through the pressure check.
    Invoke("ResetFlaps", kResetDelay);
}

void VantoSkyra_FlapsControl::ResetFlaps() {
    for (const auto& wing : mainWings)
        if (wing) wing->m_currentFlapStep = 0;
}

double VantoSkyra_FlapsControl::SlatCommand(const SkyralisAerofoil& wing) {
    // One notch (or none) leaves no range to share: the slats stay in.
    const auto notches = static_cast<int>(wing.m_flapSteps.size());
    if (notches <= 1) return 0.0;
    // Spreads the slat travel evenly over the notches: with four notches and a limit of 30, notch
    // 1 gives 10 and notch 3 the full 30. The casts keep the division from being done in whole
    // numbers, which would give 0 for the notches in between.
    return wing._slatMovementLimit * static_cast<double>(wing.m_currentFlapStep) / static_cast<double>(notches - 1);
}

void VantoSkyra_FlapsControl::AdjustSlatsWithFlaps() {
    for (const auto& wing : mainWings)
        if (wing) wing->_commandSlatMovement = SlatCommand(*wing);
}

// Returns the flap angle of the last wing set, or -1 when the pressure is too low, the notch does
// not exist on some wing, or there is no wing. The notch counts from 0.
float VantoSkyra_FlapsControl::SetFlaps(int notch) {
    if (!Pressurised()) return -1.0f;
    // All wings are checked before one is changed, so a notch that a single wing lacks cannot
    // leave the others on a different setting.
    for (const auto& wing : mainWings) {
        if (wing && (notch < 0 || notch >= static_cast<int>(wing->m_flapSteps.size()))) {
            engine::Debug::LogWarning(engine::Format::String("{0}: flap notch {1} is not a notch of {2}",
                                                             gameObject()->name, notch, wing->gameObject()->name));
            return -1.0f;
        }
    }
    float angle = -1.0f;
    for (const auto& wing : mainWings) {
        // Empty entries were passed over by the check above and must be skipped here too.
        if (!wing) continue;
        wing->m_currentFlapStep = notch;
        angle = static_cast<float>(wing->m_flapSteps[static_cast<std::size_t>(notch)]);
    }
    return angle;
}

void VantoSkyra_FlapsControl::LowerFlaps(FixedController* aircraft) {
    if (aircraft != nullptr) aircraft->LowerFlaps();
}

void VantoSkyra_FlapsControl::RaiseFlaps(FixedController* aircraft) {
    if (aircraft != nullptr) aircraft->RaiseFlaps();
}

void VantoSkyra_FlapsControl::ExtendSlat(FixedController* aircraft) {
    // The slat call is a toggle, so the deflection is tested first: without the test a second
    // request to extend would send the slats back in.
    if (aircraft != nullptr && aircraft->m_slatDeflection == 0.0f) aircraft->ToggleSlatState();
}

void VantoSkyra_FlapsControl::RetractSlat(FixedController* aircraft) {
    // The counterpart of ExtendSlat: slats already at 0 are left alone, as a toggle would extend
    // them.
    if (aircraft != nullptr && aircraft->m_slatDeflection > 0.0f) aircraft->ToggleSlatState();
}

}  // namespace sortie

using sortie::VantoSkyra_FlapsControl;
SORTIE_REGISTER(VantoSkyra_FlapsControl) {
    using F = VantoSkyra_FlapsControl;
    c.Field("m_aircraft", &F::m_aircraft);
    c.Field("mainWings", &F::mainWings);
    c.Field("updateTime", &F::updateTime);
    c.Field("useSimpleFlapsControlMode", &F::useSimpleFlapsControlMode);
    c.Field("inputHydraulic", &F::inputHydraulic);
    c.Field("minimum_hyd_pressure", &F::minimum_hyd_pressure);
    c.Method("FlapsUp", &F::FlapsUp);
    c.Method("FlapsDn", &F::FlapsDn);
    c.Method("EngineQuickStartNow", &F::EngineQuickStartNow);
    // SlowUpdate and ResetFlaps are scheduled by these names as strings, so a rename has to cover
    // the schedule calls too.
    c.Method("SlowUpdate", &F::SlowUpdate);
    c.Method("ResetFlaps", &F::ResetFlaps);
}
