/*
 * Keeps a commanded sweep level from 0 to 1 in an actuator and, while the actuator's current level
 * differs from it, rewrites the main wings from two template surfaces. Button messages change only
 * the target through Nudge; the wings change later, when SlowUpdate passes the current level to
 * Blend. Start has to design the templates first, because Blend copies from their cells and a wing
 * that finds too few is skipped.
 */
#include "game/flightkit/VantoSkyra_SwingWingsControl.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"
#include "engine/ui/Graphic.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/flightkit/AerofoilDesign.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"

namespace sortie {

namespace {
double Mix(double a, double b, double f) {
    return a + (b - a) * f;
}

// A template is not flown, so nothing sets it up: its cells are designed here from its own transform.
void Design(SkyralisAerofoil* foil) {
    // A surface that already has cells is not analysed a second time.
    if (foil == nullptr || !foil->m_cells.empty()) return;
    foil->AnalyseStructure();
    AerofoilDesign::AnalyseAtLoad(*foil);
}
}  // namespace

void VantoSkyra_SwingWingsControl::Start() {
    basicTouchControlManager = world().FindObjectOfType<BasicTouchControlManager>();
    if (basicTouchControlManager) advancedTouchControl = basicTouchControlManager->advTouchControl;
    if (AdvancedTouchControlController* panel = advancedTouchControl.get()) {
        // The sweep takes over the panel's flap controls: flap taps are directed to this object,
        // and the flap text shows the wing angle.
        panel->goFlaps = gameObject();
        panel->EnableTapFlaps(true);
        if (panel->textFLAPS) panel->textFLAPS->color = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    }
    Design(minSweptWing.get());
    Design(maxSweptWing.get());
    // Only the target is set. If the actuator stands elsewhere, the ticks blend the wings while it
    // travels to 0.
    if (SkyralisActuator* sweep = swingWingsActuator.get()) sweep->targetActuationLevel = 0.0f;
    ShowAngle();
}

void VantoSkyra_SwingWingsControl::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void VantoSkyra_SwingWingsControl::OnDisable() {
    CancelInvoke("SlowUpdate");
}

float VantoSkyra_SwingWingsControl::SwingWingAngleCalc() const {
    const SkyralisActuator* sweep = swingWingsActuator.get();
    // This is the commanded angle, not the one reached so far: level 0 gives 16, 0.5 gives 44 and
    // 1 gives 72 degrees. Without an actuator it reads 16.
    return (sweep != nullptr ? sweep->targetActuationLevel : 0.0f) * kAngleSpan + kMinAngle;
}

std::string VantoSkyra_SwingWingsControl::SwingWingsAngleString() const {
    return engine::Format::Number(engine::Mathf::RoundToInt(SwingWingAngleCalc())) + " °";
}

void VantoSkyra_SwingWingsControl::ShowAngle() {
    if (AdvancedTouchControlController* panel = advancedTouchControl.get(); panel != nullptr && panel->textFLAPS)
        panel->textFLAPS->text = SwingWingsAngleString();
}

void VantoSkyra_SwingWingsControl::SetWingsAngle(float position) {
    // The position is a level, not degrees: 0.25 asks for 30 degrees, while 45 would be clamped to
    // 1 and ask for 72.
    if (SkyralisActuator* sweep = swingWingsActuator.get())
        sweep->targetActuationLevel = engine::Mathf::Clamp01(position);
}

void VantoSkyra_SwingWingsControl::Nudge(float delta) {
    SkyralisActuator* sweep = swingWingsActuator.get();
    if (sweep == nullptr) return;
    // Steps from the target, not the current level, so quick taps add up while the wing is still
    // moving: two steps up from 0.3 ask for 0.5. At either end the clamp holds the level.
    sweep->targetActuationLevel = engine::Mathf::Clamp01(sweep->targetActuationLevel + delta);
    cockpit::ShowStatus(*this, "Swing wings " + SwingWingsAngleString());
}

bool VantoSkyra_SwingWingsControl::TemplatesFit(const SkyralisAerofoil& wing) {
    const std::size_t cells = wing.m_cells.size();
    // Blend indexes both templates by the wing's cell count, so each needs at least that many;
    // surplus template cells are ignored. Both templates must be non-null here, which Blend checks
    // before calling.
    if (minSweptWing->m_cells.size() >= cells && maxSweptWing->m_cells.size() >= cells) return true;
    // Blend runs on every tick of the travel, so each wing is reported once only. The stored
    // pointers are compared, never dereferenced.
    if (std::find(refused_.begin(), refused_.end(), &wing) == refused_.end()) {
        refused_.push_back(&wing);
        engine::Debug::LogError(engine::Format::String(
            "{0}: the sweep templates {1} ({2} cells) and {3} ({4} cells) have fewer cells than the wing {5} ({6}); "
            "its sweep is not blended",
            gameObject()->name, minSweptWing->gameObject()->name, minSweptWing->m_cells.size(),
            maxSweptWing->gameObject()->name, maxSweptWing->m_cells.size(), wing.gameObject()->name, cells));
    }
    return false;
}

void VantoSkyra_SwingWingsControl::Blend(float level) {
    const SkyralisAerofoil* lo = minSweptWing.get();
    const SkyralisAerofoil* hi = maxSweptWing.get();
    if (lo == nullptr || hi == nullptr) return;
    const double f = engine::Mathf::Clamp01(level);
    for (const auto& ref : mainWings) {
        SkyralisAerofoil* wing = ref.get();
        if (wing == nullptr || !TemplatesFit(*wing)) continue;
        wing->spoilerRollCoupling = Mix(lo->spoilerRollCoupling, hi->spoilerRollCoupling, f);
        for (std::size_t i = 0; i < wing->m_cells.size(); ++i) {
            SkyralisAerofoil::Cell& cell = wing->m_cells[i];
            // Cells are paired by index, root values never being matched by position. At f = 0.25,
            // template values of 20 and 60 give 30.
            cell.ᴧLE = Mix(lo->m_cells[i].ᴧLE, hi->m_cells[i].ᴧLE, f);
            cell.ᴧQT = Mix(lo->m_cells[i].ᴧQT, hi->m_cells[i].ᴧQT, f);
            cell.m_Kθ = Mix(lo->m_cells[i].m_Kθ, hi->m_cells[i].m_Kθ, f);
        }
        wing->m_taper = Mix(lo->m_taper, hi->m_taper, f);
        wing->m_sweep = Mix(lo->m_sweep, hi->m_sweep, f);
        const engine::Vector3 a = lo->transform()->localScale();
        const engine::Vector3 b = hi->transform()->localScale();
        // The scale is replaced, not multiplied, so the wing takes the templates' size whatever
        // its own was.
        wing->transform()->SetLocalScale(a + (b - a) * static_cast<float>(f));
    }
}

void VantoSkyra_SwingWingsControl::SlowUpdate() {
    ShowAngle();
    const SkyralisActuator* sweep = swingWingsActuator.get();
    // At rest nothing is rewritten: the blend of the last tick before arrival stays.
    if (sweep == nullptr || sweep->targetActuationLevel == sweep->currentActuationLevel) return;
    // The current level is used so that the wing's constants follow the real travel and do not
    // jump to the commanded end.
    Blend(sweep->currentActuationLevel);
}

}  // namespace sortie

using sortie::VantoSkyra_SwingWingsControl;
SORTIE_REGISTER(VantoSkyra_SwingWingsControl) {
    using S = VantoSkyra_SwingWingsControl;
    c.Field("mainWings", &S::mainWings);
    c.Field("minSweptWing", &S::minSweptWing);
    c.Field("maxSweptWing", &S::maxSweptWing);
    c.Field("swingWingsActuator", &S::swingWingsActuator);
    // FlapsUp lowers the sweep level by 0.1 and FlapsDn raises it by 0.1.
    c.Method("FlapsUp", &S::FlapsUp);
    c.Method("FlapsDn", &S::FlapsDn);
    c.Method("SlowUpdate", &S::SlowUpdate);
}
