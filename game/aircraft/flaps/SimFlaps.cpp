/*
 * Keeps one flap setting from 0 to 1 and spreads it to the trim, aerofoils, mixer, read-out, sound
 * and network. Quarter steps, full retraction or deployment and remote settings write
 * flapsPercentage first and then call ApplyFlaps, which clamps it and checks the speed limit
 * before anything else sees it. The act flag blocks local changes, while EmergencyFlapsUp lifts it
 * for one step.
 */
#include "game/aircraft/flaps/SimFlaps.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"
#include "game/aircraft/animation/AnimationMixer.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAirfoil.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/StatTextManager.h"

namespace sortie {

void SimFlaps::Start() {
    if (isAI || isRemote) return;
    if (!statsText) statsText = world().FindObjectOfType<StatTextManager>();
    const auto* manager = world().FindObjectOfType<BasicTouchControlManager>();
    if (AdvancedTouchControlController* panel = manager != nullptr ? manager->advTouchControl.get() : nullptr) {
        panel->goFlaps = gameObject();
        panel->EnableTapFlaps(true);
        textFlaps = panel->textFLAPS;
    }
    // The surfaces and the clip wait for the first change.
    flapsPercentage = 0.0f;
    if (engine::Text* text = textFlaps.get()) {
        text->text = "0%";
        text->color = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    }
}

// Both the mixer and its aircraft reference may be unset; Airspeed then reads 0 and ApplyFlaps
// skips the limit check and the status text.
bool SimFlaps::HasAircraft() const {
    const AnimationMixer* mixer = animationMixer.get();
    return mixer != nullptr && mixer->aircraft;
}

float SimFlaps::Airspeed() const {
    return HasAircraft() ? animationMixer->aircraft->fwdAirspeed : 0.0f;
}

void SimFlaps::Status(const std::string& text) {
    if (statsText) statsText->AddText(text);
}

void SimFlaps::Step(float delta) {
    if (!act) return;
    // The limit is refreshed before the apply because ApplyFlaps compares against the stored
    // value. With maxFlapsSpeed at 150, a step down from 0.5 at 160 m/s asks for 0.75, exceeds 0.5
    // and jams back to 0.5.
    flapsMaxDeploy = Airspeed() >= maxFlapsSpeed ? kLimitedDeploy : 1.0f;
    flapsPercentage += delta;
    ApplyFlaps();
}

void SimFlaps::ApplyFlaps() {
    // Steps may overshoot the range: 1.0 plus 0.25 returns to 1.0, and 0 minus 0.25 to 0.
    flapsPercentage = engine::Mathf::Clamp01(flapsPercentage);
    if (HasAircraft()) {
        if (Airspeed() >= maxFlapsSpeed && flapsPercentage > flapsMaxDeploy) {
            // Jammed: the stored setting drops to the limit, and everything else keeps the previous setting.
            flapsPercentage = flapsMaxDeploy;
            Status("Flaps jammed!");
            return;
        }
        Status("Flaps " + engine::Format::Number(flapsPercentage * 100.0f) + "%");
    }
    if (engine::Text* text = textFlaps.get()) text->text = engine::Format::Number(flapsPercentage * 100.0f) + "%";
    if (flapsSoundSource && flapsDownClip) flapsSoundSource->PlayOneShot(flapsDownClip);
    // Trim and flap effect scale linearly with the setting: at 0.5 the default constants give a
    // trim of 1.5 and a flap_constant of 0.025.
    if (elevator) elevator->alpha_trim = flapsPercentage * TakeOffTrim;
    if (elevator1) elevator1->alpha_trim = flapsPercentage * TakeOffTrim;
    for (const auto& surface : airfoils)
        if (surface) surface->flap_constant = flapsPercentage * flapsConstant;
    if (AnimationMixer* mixer = animationMixer.get()) mixer->inputFlapsSetting = flapsPercentage;
    SendMessageUpwards("ApplyFlapsSetting_NET", flapsPercentage);
}

void SimFlaps::RetractFlaps() {
    // Once flapsDown is cleared a repeated call stops here, so the sound and the network message
    // are not sent twice.
    if (!act || !flapsDown) return;
    flapsPercentage = 0.0f;
    ApplyFlaps();
    flapsDown = false;
}

void SimFlaps::DeployFlaps() {
    if (!act || flapsDown) return;
    flapsPercentage = 1.0f;
    ApplyFlaps();
    flapsDown = true;
}

// Raises the flaps by one quarter step even without authority, then restores act to what it was.
// From 0.75 with act false, the setting becomes 0.5 and act is false again.
void SimFlaps::EmergencyFlapsUp() {
    const bool authority = act;
    act = true;
    FlapsUp();
    act = authority;
}

void SimFlaps::REMOTE_ApplyFlapsSetting(float setting) {
    flapsPercentage = setting;
    ApplyFlaps();
}

}  // namespace sortie

using sortie::SimFlaps;
SORTIE_REGISTER(SimFlaps) {
    using F = SimFlaps;
    c.Field("animationMixer", &F::animationMixer);
    c.Field("airfoils", &F::airfoils);
    c.Field("elevator", &F::elevator);
    c.Field("elevator1", &F::elevator1);
    c.Field("flapsPercentage", &F::flapsPercentage);
    c.Field("flapsConstant", &F::flapsConstant);
    c.Field("TakeOffTrim", &F::TakeOffTrim);
    c.Field("maxFlapsSpeed", &F::maxFlapsSpeed);
    c.Field("flapsDown", &F::flapsDown);
    c.Field("act", &F::act);
    c.Field("isAI", &F::isAI);
    c.Field("isRemote", &F::isRemote);
    c.Field("flapsSoundSource", &F::flapsSoundSource);
    c.Field("flapsDownClip", &F::flapsDownClip);
    c.Field("statsText", &F::statsText);
    c.Method("FlapsDn", &F::FlapsDn);
    c.Method("FlapsUp", &F::FlapsUp);
    c.Method("RetractFlaps", &F::RetractFlaps);
    c.Method("REMOTE_ApplyFlapsSetting", &F::REMOTE_ApplyFlapsSetting);
    c.Method("SetAIAircraft", &F::SetAIAircraft);
}
