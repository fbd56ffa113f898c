/*
 * Turns the engine's state into a target position each frame, walks the nozzle one servo step
 * towards it and lets the clip time ease after it. Start freezes the clip and silences flame and
 * sound; SlowStart later gives the sound back. Without power or an engine, Update leaves position,
 * flame and pose as they were.
 */
#include "game/aircraft/engines/SimNozzleController.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/aircraft/engines/SimABVFXController.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"

namespace sortie {

using engine::Mathf;

void SimNozzleController::Start() {
    // The clip is driven by time: blended in at full weight and standing still.
    if (engine::Animation* anim = target.get()) {
        if (engine::AnimationState* state = anim->GetState(animationName)) {
            state->blendMode = engine::AnimationBlendMode::Blend;
            state->enabled = true;
            state->weight = 1.0f;
            state->speed = 0.0f;
        }
    }
    if (SimABVFXController* flame = AB_VFX.get()) flame->burner_intensity = 0.0f;
    if (engine::AudioSource* sound = audioNozzleSFX.get()) {
        sound->Stop();
        sound->mute = true;
        // The mute covers the first seconds, while the position walks from its starting value to
        // its first target; Move may already play the sound meanwhile.
        Invoke("SlowStart", kUnmuteDelay);
    }
}

void SimNozzleController::SlowStart() {
    if (engine::AudioSource* sound = audioNozzleSFX.get()) {
        sound->mute = false;
        sound->volume = 0.0f;
    }
}

// Inside 0..1 each band gives its lower edge, except the last: 0.59 gives 0.4, 0.85 gives 0.8, but
// 0.9 already gives 1.
float SimNozzleController::StepOf(float u) {
    if (u < 0.0f || u > 1.0f) return u;
    if (u < 0.2f) return 0.0f;
    if (u < 0.4f) return 0.2f;
    if (u < 0.6f) return 0.4f;
    if (u < 0.8f) return 0.6f;
    if (u < 0.9f) return 0.8f;
    return 1.0f;
}

void SimNozzleController::Update() {
    const SimTurbineEngine* jet = simTurbineEngine.get();
    if (!act || jet == nullptr) return;
    SimABVFXController* flame = AB_VFX.get();
    if (jet->afterBurner) {
        // At an enginePercent of 0.95 the input is 0.05 and the target 0, so the nozzle walks down
        // and the flame grows towards 1 as it goes.
        exhaust_control_out_target = StepOf(1.0f - jet->enginePercent);
        Move(servo_step_afterburner);
        if (flame != nullptr) flame->burner_intensity = 1.0f - exhaust_control_out;
    } else {
        const SimAircraftControl* control = jet->aircraftControl.get();
        exhaust_control_out_target = StepOf(control != nullptr ? control->inputThrottle : 0.0f);
        Move(servo_step_mil);
        if (flame != nullptr) flame->burner_intensity = 0.0f;
    }
    Pose();
}

// The position walks by whole steps and never snaps: within one step of the target it alternates around it.
void SimNozzleController::Move(float step) {
    if (exhaust_control_out == exhaust_control_out_target) return;
    if (engine::AudioSource* sound = audioNozzleSFX.get()) {
        // The gap is taken before the step. With a threshold of 0.5, a walk from 1 to 0 is heard
        // over its first half, fading with the gap, and then stops.
        const float gap = Mathf::Abs(Mathf::Abs(exhaust_control_out) - Mathf::Abs(exhaust_control_out_target));
        if (gap > sfx_threshold) {
            if (!sound->isPlaying()) sound->PlayOneShot(sound->clip, 1.0f);
            sound->volume = gap * sfx_volume_factor;
        } else {
            sound->Stop();
            sound->volume = 0.0f;
        }
    }
    exhaust_control_out += exhaust_control_out < exhaust_control_out_target ? step : -step;
}

void SimNozzleController::Pose() {
    engine::Animation* anim = target.get();
    engine::AnimationState* state = anim != nullptr ? anim->GetState(animationName) : nullptr;
    if (state == nullptr) return;
    // Position 0.4 aims at 4 s into the clip; the clamp keeps the goal inside a shorter clip.
    const float goal = Mathf::Clamp(kPoseSense * exhaust_control_out, 0.0f, state->length());
    // A 0.02 s frame closes 20 % of the remaining distance. Clamp01 keeps a long frame from
    // overshooting.
    state->time += (goal - state->time) * Mathf::Clamp01(world().deltaTime() * kPoseSmooth);
}

}  // namespace sortie

using sortie::SimNozzleController;
SORTIE_REGISTER(SimNozzleController) {
    using N = SimNozzleController;
    c.Field("simTurbineEngine", &N::simTurbineEngine);
    c.Field("target", &N::target);
    c.Field("animationName", &N::animationName);
    c.Field("exhaust_control_out", &N::exhaust_control_out);
    c.Field("servo_step_mil", &N::servo_step_mil);
    c.Field("servo_step_afterburner", &N::servo_step_afterburner);
    c.Field("audioNozzleSFX", &N::audioNozzleSFX);
    c.Field("sfx_threshold", &N::sfx_threshold);
    c.Field("sfx_volume_factor", &N::sfx_volume_factor);
    c.Field("AB_VFX", &N::AB_VFX);
    c.Field("act", &N::act);
    c.Method("SlowStart", &N::SlowStart);
}
