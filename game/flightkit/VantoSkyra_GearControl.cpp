/*
 * Turns lever moves, touch taps and an airspeed check into gear commands, and follows each
 * accepted command to its locked state. Requests reach RunGearUP or RunGearDown, which either
 * refuse and spring the lever back, or command the actuator and start a repeating check. That
 * check waits for the actuator's end state, sets the wheel brakes and schedules a late action for
 * the flag, lights and broadcast. Throughout, an Engaged actuator means gear down and a Disengaged
 * one gear up, and in_transition blocks a second command until the end state is seen.
 */
#include "game/flightkit/VantoSkyra_GearControl.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/Graphic.h"
#include "game/flightkit/Computer.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisWheels.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/StatTextManager.h"

namespace sortie {

namespace {
using State = SkyralisActuator::ActuatorState;

// Empty references are skipped, so a light group may be empty or partly filled.
void Show(const VantoSkyra_GearControl::Group& group, bool on) {
    for (const auto& go : group)
        if (go) go->SetActive(on);
}

// Null covers both a missing controller and a controller without a gear actuator, so callers test
// one pointer.
SkyralisActuator* GearActuator(const Controller* c) {
    return c != nullptr ? c->gearActuator.get() : nullptr;
}
}  // namespace

void VantoSkyra_GearControl::Start() {
    // A controller that is already assigned wins over the one found among the parents.
    if (!controller) controller = GetComponentInParent<Controller>();
    basicTouchControlManager = world().FindObjectOfType<BasicTouchControlManager>();
    if (basicTouchControlManager) advancedTouchControl = basicTouchControlManager->advTouchControl;
    if (AdvancedTouchControlController* panel = advancedTouchControl.get()) {
        panel->goLandingGear = gameObject();
        panel->EnableTapLandingGear(true);  // the panel keeps it hidden in VR
    }
    // The layer starts at full weight to match gearDown, which starts true; RunGearUP drops it to
    // 0.
    if (auxAnimationLayer >= 0 && mainAnimator) mainAnimator->SetLayerWeight(auxAnimationLayer, 1.0f);
    // autoGearUp is read only here, so changing it after Start neither starts nor stops the
    // checks.
    if (autoGearUp) InvokeRepeating("SlowUpdate", kAutoGearPeriod, kAutoGearPeriod);
    Show(landingGearLightController_DN_locked, true);
    Show(landingGearLightController_DN_locked_disable, false);
    if (gearLever) gearLever->connectController = gameObject();
}

void VantoSkyra_GearControl::InteractableObjectUpdate(engine::GameObject* sender) {
    // Other switches may share this controller object; only the gear lever counts.
    Interactable_Object* lever = gearLever.get();
    // The sender is matched by object name, so the lever's name must differ from those of other
    // switches reporting here.
    if (lever == nullptr || sender == nullptr || sender->name != lever->gameObject()->name) return;
    if (lever->selected_mode == 1)
        RunGearUP();
    else
        RunGearDown();
}

void VantoSkyra_GearControl::TouchTap(const std::string& code) {
    if (code == "tapGear") ClickLever();
}

void VantoSkyra_GearControl::ClickLever() {
    if (Interactable_Object* lever = gearLever.get()) {
        lever->ActionClick();
        return;
    }
    // Without a lever the button toggles the gear directly.
    const SkyralisActuator* gear = GearActuator(controller.get());
    // A gear in mid-travel is not Engaged and so takes the RunGearDown branch, which refuses it
    // through its own state and in_transition tests.
    if (gear != nullptr && gear->actuatorState == State::Engaged)
        RunGearUP();
    else
        RunGearDown();
}

float VantoSkyra_GearControl::IndicatedAirspeed() const {
    const Controller* c = controller.get();
    // Without a controller the speed reads 0, so with a positive gear speed limit nothing counts
    // as too fast.
    if (c == nullptr) return 0.0f;
    if (c->m_flcs) return static_cast<float>(c->m_flcs->m_KIAS);
    return c->m_core ? static_cast<float>(c->m_core->Vkts) : 0.0f;
}

// Retraction needs the gear fully down, the aircraft off the ground, no movement under way and an
// active actuator. Speed is not tested, since the automatic gear-up asks for this above the limit.
void VantoSkyra_GearControl::RunGearUP() {
    Controller* c = controller.get();
    SkyralisActuator* gear = GearActuator(c);
    if (gear == nullptr) {
        engine::Debug::LogWarning("Gear control on " + gameObject()->name + ": no gear actuator");
        Invoke("LeverBackDown", kLeverReturn);
        return;
    }
    // An actuator without hydraulic authority takes no command: waiting for it would lock the gear for good.
    if (gear->actuatorState != State::Engaged || c->m_grounded || in_transition || !gear->activate) {
        Invoke("LeverBackDown", kLeverReturn);
        return;
    }
    // Under way from the command on, so that a second request before the first check is refused.
    in_transition = true;
    InvokeRepeating("CheckActuatorDisengage", kPollPeriod, kPollPeriod);
    gear->DisengageActuator();
    LoopSound(animationLength);
    if (auxAnimationLayer >= 0 && mainAnimator) mainAnimator->SetLayerWeight(auxAnimationLayer, 0.0f);
    StatusText("Gear UP");
    // The button colour follows the movement: red while travelling in either direction, green once
    // locked down, white once locked up.
    GearImage(1.0f, 0.0f, 0.0f);
    Show(landingGearLightController_UP, true);
    Show(landingGearLightController_UP_disable, false);
}

void VantoSkyra_GearControl::RunGearDown() {
    Controller* c = controller.get();
    SkyralisActuator* gear = GearActuator(c);
    if (gear == nullptr) {
        engine::Debug::LogWarning("Gear control on " + gameObject()->name + ": no gear actuator");
        Invoke("LeverBackUp", kLeverReturn);
        return;
    }
    // The limit itself is still allowed: with 300 knots, 300 lowers the gear and 301 is refused
    // with the message, even if another condition also fails.
    const bool tooFast = IndicatedAirspeed() > max_gear_speed_kts;
    if (gear->actuatorState != State::Disengaged || tooFast || in_transition || !gear->activate) {
        if (tooFast) StatusText("Above landing gear speed.");
        Invoke("LeverBackUp", kLeverReturn);
        return;
    }
    // Set before the first poll, which comes only 0.25 s later, so that a repeated request in
    // between is refused.
    in_transition = true;
    gear->EngageActuator();
    LoopSound(animationLength);
    InvokeRepeating("CheckActuatorEngage", kPollPeriod, kPollPeriod);
    StatusText("Gear DOWN");
    GearImage(1.0f, 0.0f, 0.0f);
    Show(landingGearLightController_DN_disable, false);
    Show(landingGearLightController_DN, true);
}

// The loop is timed by the given seconds and not by the actuator, so animationLength has to suit
// the real travel time for the end sound to fall at the stop.
void VantoSkyra_GearControl::LoopSound(float seconds) {
    if (gearSFX_Loop) gearSFX_Loop->SetEnabled(true);
    if (gearSFX_End) gearSFX_End->SetEnabled(false);
    Invoke("SoundLoopEnd", seconds);
}

void VantoSkyra_GearControl::SoundLoopEnd() {
    if (gearSFX_Loop) gearSFX_Loop->SetEnabled(false);
    if (gearSFX_End) gearSFX_End->SetEnabled(true);
}

// Runs every 0.25 s until the actuator reports Engaged. Both position flags stay false from the
// first poll until LateAction_GearDN, so the gear reads as neither up nor down while it travels
// and for the 1 s after.
void VantoSkyra_GearControl::CheckActuatorEngage() {
    in_transition = true;
    gearUp = gearDown = false;
    const SkyralisActuator* gear = GearActuator(controller.get());
    if (gear == nullptr || gear->actuatorState != State::Engaged) return;
    in_transition = false;
    // Clears the bay torque that CheckActuatorDisengage put on the wheel colliders, so that the
    // lowered wheels can roll.
    SetWheelBrakeTorque(0.0f);
    // controller needs no null test here, because the actuator checked above was reached through
    // it.
    if (SkyralisWheels* wheels = controller->m_wheels.get()) wheels->ReleaseBrakes();
    Invoke("LateAction_GearDN", kLateAction);
    // Ends the polling; without it each later poll would clear gearDown again and schedule another
    // late action.
    CancelInvoke("CheckActuatorEngage");
}

void VantoSkyra_GearControl::CheckActuatorDisengage() {
    in_transition = true;
    gearUp = gearDown = false;
    const SkyralisActuator* gear = GearActuator(controller.get());
    if (gear == nullptr || gear->actuatorState != State::Disengaged) return;
    in_transition = false;
    // Stowed wheels stop spinning in their bays.
    if (SkyralisWheels* wheels = controller->m_wheels.get()) {
        wheels->EngageBrakes();
        // The factor makes the hold far stronger than normal braking: a brakeTorque of 2000
        // becomes 2,000,000 on each collider.
        SetWheelBrakeTorque(wheels->brakeTorque * kBayBrakeFactor);
    }
    Invoke("LateAction_GearUP", kLateAction);
    CancelInvoke("CheckActuatorDisengage");
}

void VantoSkyra_GearControl::LateAction_GearDN() {
    if (auxAnimationLayer >= 0 && mainAnimator) mainAnimator->SetLayerWeight(auxAnimationLayer, 1.0f);
    gearDown = true;
    if (advancedTouchControl) advancedTouchControl->EnableWheelBrake(true);
    GearImage(0.0f, 1.0f, 0.0f);
    Show(landingGearLightController_DN_locked, true);
    Show(landingGearLightController_DN_locked_disable, false);
    // Sent last, so that a receiver reading gearDown or gearUp finds the new state.
    BroadcastMessage("LandingGearStatusUpdate");
}

void VantoSkyra_GearControl::LateAction_GearUP() {
    gearUp = true;
    if (advancedTouchControl) advancedTouchControl->EnableWheelBrake(false);
    GearImage(1.0f, 1.0f, 1.0f);
    Show(landingGearLightController_UP_locked, true);
    Show(landingGearLightController_UP_locked_disable, false);
    BroadcastMessage("LandingGearStatusUpdate");
}

// With a limit of 300, a check at 310 sets the latch and clicks once. At 280 the latch still
// holds, and it clears at 250 or below, so a refused retraction is not requested again every
// second.
void VantoSkyra_GearControl::SlowUpdate() {
    const float kias = IndicatedAirspeed();
    if (kias <= max_gear_speed_kts - kAutoGearRearm) temp = false;
    const SkyralisActuator* gear = GearActuator(controller.get());
    // A gear already travelling up is left alone: a click now would only bounce off the lever.
    if (kias > max_gear_speed_kts && gear != nullptr && gear->actuatorState == State::Engaged && !in_transition &&
        !temp) {
        temp = true;
        ClickLever();
    }
}

void VantoSkyra_GearControl::LeverBackDown() {
    if (gearLever) gearLever->UpdateRender(0);
}

void VantoSkyra_GearControl::LeverBackUp() {
    if (gearLever) gearLever->UpdateRender(1);
}

void VantoSkyra_GearControl::SetWheelBrakeTorque(float torque) {
    const Controller* c = controller.get();
    if (c == nullptr) return;
    for (engine::WheelCollider* w : c->GetComponentsInChildren<engine::WheelCollider>(true))
        w->brakeTorque = torque;
}

void VantoSkyra_GearControl::GearImage(float r, float g, float b) {
    if (advancedTouchControl && advancedTouchControl->imgGear)
        advancedTouchControl->imgGear->color = engine::Color(r, g, b, 0.75f);
}

// The text line is looked up on each call, and the message is dropped when the world has none.
void VantoSkyra_GearControl::StatusText(const std::string& text) {
    if (auto* line = world().FindObjectOfType<StatTextManager>()) line->AddText(text);
}

}  // namespace sortie

using sortie::VantoSkyra_GearControl;
SORTIE_REGISTER(VantoSkyra_GearControl) {
    using G = sortie::VantoSkyra_GearControl;
    c.Field("gearLever", &G::gearLever);
    c.Field("controller", &G::controller);
    c.Field("mainAnimator", &G::mainAnimator);
    c.Field("auxAnimationLayer", &G::auxAnimationLayer);
    c.Field("max_gear_speed_kts", &G::max_gear_speed_kts);
    c.Field("autoGearUp", &G::autoGearUp);
    c.Field("gearSFX_Loop", &G::gearSFX_Loop);
    c.Field("gearSFX_End", &G::gearSFX_End);
    c.Field("animationLength", &G::animationLength);
    c.Field("landingGearLightController_UP", &G::landingGearLightController_UP);
    c.Field("landingGearLightController_UP_disable", &G::landingGearLightController_UP_disable);
    c.Field("landingGearLightController_UP_locked", &G::landingGearLightController_UP_locked);
    c.Field("landingGearLightController_UP_locked_disable", &G::landingGearLightController_UP_locked_disable);
    c.Field("landingGearLightController_DN", &G::landingGearLightController_DN);
    c.Field("landingGearLightController_DN_disable", &G::landingGearLightController_DN_disable);
    c.Field("landingGearLightController_DN_locked", &G::landingGearLightController_DN_locked);
    c.Field("landingGearLightController_DN_locked_disable", &G::landingGearLightController_DN_locked_disable);
    c.Field("basicTouchControlManager", &G::basicTouchControlManager);
    c.Field("advancedTouchControl", &G::advancedTouchControl);
    c.Field("gearDown", &G::gearDown);
    c.Field("gearUp", &G::gearUp);
    // The timer calls above name their methods by string, such as "CheckActuatorEngage", so
    // renaming one means changing both its registration and those strings.
    c.Method("InteractableObjectUpdate", &G::InteractableObjectUpdate);
    c.Method("TouchTap", &G::TouchTap);
    c.Method("RunGearUP", &G::RunGearUP);
    c.Method("RunGearDown", &G::RunGearDown);
    c.Method("SlowUpdate", &G::SlowUpdate);
    c.Method("CheckActuatorEngage", &G::CheckActuatorEngage);
    c.Method("CheckActuatorDisengage", &G::CheckActuatorDisengage);
    c.Method("LateAction_GearDN", &G::LateAction_GearDN);
    c.Method("LateAction_GearUP", &G::LateAction_GearUP);
    c.Method("SoundLoopEnd", &G::SoundLoopEnd);
    c.Method("LeverBackDown", &G::LeverBackDown);
    c.Method("LeverBackUp", &G::LeverBackUp);
}
