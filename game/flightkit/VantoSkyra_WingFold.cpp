/*
 * Drives the wing fold actuator from two sides: a cockpit switch message and a one-second timer
 * that watches airspeed. Both end in FoldWing or SpreadWing, which move the actuator, show a
 * status text and set the panel colliders together. The two speed limits overlap: between 30 and
 * 50 knots the switch still works, but wings found folded are spread again at the next tick.
 */
#include "game/flightkit/VantoSkyra_WingFold.h"

#include "engine/core/Register.h"
#include "engine/physics/Collider.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/flightkit/Computer.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

using State = SkyralisActuator::ActuatorState;

void VantoSkyra_WingFold::Start() {
    // The colliders begin off; within this class only SpreadWing turns them on.
    Colliders(false);
    if (Interactable_Object* sw = sw_WingFold.get()) sw->connectController = gameObject();
}

void VantoSkyra_WingFold::OnEnable() {
    InvokeRepeating("AutoSpreadWings", kTickPeriod, kTickPeriod);
}

void VantoSkyra_WingFold::OnDisable() {
    // Pairs with OnEnable, so enabling again does not leave two timers running.
    CancelInvoke("AutoSpreadWings");
}

// Reads 0 without an aircraft or its m_flcs, which keeps the switch usable and never triggers the
// automatic spread.
float VantoSkyra_WingFold::Knots() const {
    const Controller* c = aircraft.get();
    return c != nullptr && c->m_flcs ? static_cast<float>(c->m_flcs->m_KIAS) : 0.0f;
}

void VantoSkyra_WingFold::Colliders(bool on) {
    for (const auto& collider : disableCollidersWhenFold)
        if (collider) collider->SetEnabled(on);
}

void VantoSkyra_WingFold::AutoSpreadWings() {
    const float knots = Knots();
    const SkyralisActuator* fold = wingFoldActuator.get();
    if (fold != nullptr && fold->actuatorState == State::Engaged && knots > kAutoSpreadKnots) {
        if (Interactable_Object* sw = sw_WingFold.get()) sw->UpdateRender(1);
        SpreadWing();
    }
    // Refreshed once per tick, so it can lag the airspeed by up to a second;
    // InteractableObjectUpdate therefore tests the limit again.
    if (Interactable_Object* sw = sw_WingFold.get()) sw->act = knots <= kSwitchKnots;
}

void VantoSkyra_WingFold::InteractableObjectUpdate(engine::GameObject* sender) {
    const Interactable_Object* sw = sw_WingFold.get();
    if (Knots() > kSwitchKnots || sw == nullptr || !cockpit::IsOwnSwitch(sw, sender)) return;
    // Mode 0 folds; any other mode spreads.
    if (sw->selected_mode == 0)
        FoldWing();
    else
        SpreadWing();
}

void VantoSkyra_WingFold::FoldWing() {
    if (SkyralisActuator* fold = wingFoldActuator.get()) fold->EngageActuator();
    cockpit::ShowStatus(*this, "Fold Wing");
    Colliders(false);
}

void VantoSkyra_WingFold::SpreadWing() {
    if (SkyralisActuator* fold = wingFoldActuator.get()) fold->DisengageActuator();
    cockpit::ShowStatus(*this, "Spread Wing");
    Colliders(true);
    // Spreading can also come from the timer or a message, so the switch is set to its spread
    // position here and not left to the click.
    if (Interactable_Object* sw = sw_WingFold.get()) sw->UpdateRender(1);
}

}  // namespace sortie

using sortie::VantoSkyra_WingFold;
SORTIE_REGISTER(VantoSkyra_WingFold) {
    using W = VantoSkyra_WingFold;
    c.Field("aircraft", &W::aircraft);
    c.Field("disableCollidersWhenFold", &W::disableCollidersWhenFold);
    c.Field("sw_WingFold", &W::sw_WingFold);
    c.Field("wingFoldActuator", &W::wingFoldActuator);
    c.Method("InteractableObjectUpdate", &W::InteractableObjectUpdate);
    c.Method("SpreadWing", &W::SpreadWing);
    c.Method("FoldWing", &W::FoldWing);
    c.Method("AutoSpreadWings", &W::AutoSpreadWings);
}
