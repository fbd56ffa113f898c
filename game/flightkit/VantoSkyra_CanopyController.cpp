/*
 * Opens and closes the canopy by driving its actuator, and keeps the sounds, the cockpit switch
 * and a feedback object in step with it. Requests come from the switch or as named calls, and
 * OpenCanopy and CloseCanopy hold the checks for them. A check each second closes an open canopy
 * once the aircraft is fast enough; it then cancels itself, and OpenCanopy starts it again. The
 * actuator's state is the record of open or closed, and its level tells whether the canopy is
 * moving.
 */
#include "game/flightkit/VantoSkyra_CanopyController.h"

#include "engine/core/Register.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

using State = SkyralisActuator::ActuatorState;

void VantoSkyra_CanopyController::Start() {
    // Points the switch back at this object, whose InteractableObjectUpdate handles its use.
    if (Interactable_Object* sw = sw_CanopySwitch.get()) sw->connectController = gameObject();
}

void VantoSkyra_CanopyController::OnEnable() {
    InvokeRepeating("AutoCloseCanopy", kCheckPeriod, kCheckPeriod);
}

void VantoSkyra_CanopyController::OnDisable() {
    CancelInvoke("AutoCloseCanopy");
}

float VantoSkyra_CanopyController::Knots() const {
    const Controller* c = m_vehicle.get();
    // A missing vehicle or core reads as standing still, so with a speed limit above zero the
    // canopy can be opened and does not close by itself.
    return c != nullptr && c->m_core ? static_cast<float>(c->m_core->Vkts) : 0.0f;
}

bool VantoSkyra_CanopyController::HalfWay() const {
    const SkyralisActuator* a = canopyActuator.get();
    return a != nullptr && a->currentActuationLevel > 0.0f && a->currentActuationLevel < 1.0f;
}

bool VantoSkyra_CanopyController::IsClosed() const {
    const SkyralisActuator* a = canopyActuator.get();
    // Without an actuator this is false, so the switch leads to CloseCanopy, which returns on the
    // same missing actuator.
    return a != nullptr && a->actuatorState == State::Disengaged;
}

bool VantoSkyra_CanopyController::IsOpenable() const {
    // Opening needs a speed below the limit and AutoCloseCanopy acts from the limit upwards. At
    // the default of 20 knots, 19.9 still opens and 20 does not, so no steady speed allows opening
    // and then forces closing.
    return gameObject()->activeInHierarchy() && Knots() < autoCloseCanopySpeed_knots;
}

void VantoSkyra_CanopyController::Tell(const char* message) {
    if (feedBack) feedBack->BroadcastMessage(message);
}

void VantoSkyra_CanopyController::LoopSound(bool endSound) {
    playEndSound = endSound;
    if (canopySFX_Loop) canopySFX_Loop->SetEnabled(true);
    if (canopySFX_End) canopySFX_End->SetEnabled(false);
    // Drops an end still pending from an earlier movement, which would otherwise cut the new loop
    // short.
    CancelInvoke("SoundLoopEnd");
    Invoke("SoundLoopEnd", animationLength);
}

void VantoSkyra_CanopyController::SoundLoopEnd() {
    if (canopySFX_Loop) canopySFX_Loop->SetEnabled(false);
    // playEndSound is the value from the latest LoopSound call: closing ends with the extra sound
    // and opening does not.
    if (canopySFX_End && playEndSound) canopySFX_End->SetEnabled(true);
}

void VantoSkyra_CanopyController::OpenCanopy() {
    SkyralisActuator* a = canopyActuator.get();
    // Every refusal comes before the first effect, so a rejected request leaves the sound, the
    // message and the switch position untouched.
    if (a == nullptr || !IsOpenable() || HalfWay() || !IsClosed()) return;
    a->EngageActuator();
    LoopSound(false);
    cockpit::ShowStatus(*this, "Canopy OPEN");
    // OnEnable may already have the check running; asking first prevents a second one beside it.
    if (!IsInvoking("AutoCloseCanopy")) InvokeRepeating("AutoCloseCanopy", kCheckPeriod, kCheckPeriod);
    Tell("OpenedCanopy");
    if (Interactable_Object* sw = sw_CanopySwitch.get()) sw->UpdateRender(canopy_sw_open_pos);
}

void VantoSkyra_CanopyController::CloseCanopy() {
    SkyralisActuator* a = canopyActuator.get();
    if (a == nullptr || !gameObject()->activeInHierarchy() || HalfWay() || IsClosed()) return;
    a->DisengageActuator();
    LoopSound(true);
    cockpit::ShowStatus(*this, "Canopy CLOSE");
    Tell("ClosedCanopy");
    if (Interactable_Object* sw = sw_CanopySwitch.get()) sw->UpdateRender(canopy_sw_close_pos);
}

void VantoSkyra_CanopyController::InteractableObjectUpdate(engine::GameObject* sender) {
    const Interactable_Object* sw = sw_CanopySwitch.get();
    // Messages from other switches are ignored, so they cannot move this canopy.
    if (sw == nullptr || !cockpit::IsOwnSwitch(sw, sender)) return;
    if (IsClosed())
        OpenCanopy();
    else
        CloseCanopy();
}

void VantoSkyra_CanopyController::AutoCloseCanopy() {
    const SkyralisActuator* a = canopyActuator.get();
    if (a == nullptr || Knots() < autoCloseCanopySpeed_knots || a->actuatorState != State::Engaged) return;
    CloseCanopy();
    CancelInvoke("AutoCloseCanopy");
    Tell("AutoClosedCanopy");
}

}  // namespace sortie

using sortie::VantoSkyra_CanopyController;
SORTIE_REGISTER(VantoSkyra_CanopyController) {
    using C = VantoSkyra_CanopyController;
    c.Field("m_vehicle", &C::m_vehicle);
    c.Field("canopyActuator", &C::canopyActuator);
    c.Field("feedBack", &C::feedBack);
    c.Field("sw_CanopySwitch", &C::sw_CanopySwitch);
    c.Field("autoCloseCanopySpeed_knots", &C::autoCloseCanopySpeed_knots);
    c.Field("animationLength", &C::animationLength);
    c.Field("canopy_sw_close_pos", &C::canopy_sw_close_pos);
    c.Field("canopy_sw_open_pos", &C::canopy_sw_open_pos);
    c.Field("canopySFX_Loop", &C::canopySFX_Loop);
    c.Field("canopySFX_End", &C::canopySFX_End);
    c.Method("OpenCanopy", &C::OpenCanopy);
    c.Method("CloseCanopy", &C::CloseCanopy);
    c.Method("InteractableObjectUpdate", &C::InteractableObjectUpdate);
    c.Method("AutoCloseCanopy", &C::AutoCloseCanopy);
    c.Method("SoundLoopEnd", &C::SoundLoopEnd);
}
