/*
 * Keeps two canopy states and drives the mixers, sounds and upward messages from them: canopyOpen
 * follows the command, while isCanopyOpen falls only when CanopyCloseCompleted arrives. A
 * repeating check samples the ground speed that OpenCanopy tests, and closes the canopy above the
 * limit. InitialStateSync repeats the commanded state without moving anything.
 */
#include "game/aircraft/canopy/SimAutoCanopy.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "game/aircraft/animation/AnimationMixer.h"
#include "game/aircraft/flightmodel/SimAircraft.h"

namespace sortie {

void SimAutoCanopy::Start() {
    canopyOpen = isCanopyOpen = true;
    InvokeRepeating("SlowUpdate", kFirstCheck, kCheckPeriod);
    if (!acf) {
        // Without a body the canopy always opens and the speed rule never closes it.
        canopyLimitSpeed = 0.0f;
        // With the limit at 0, a speed of -1 passes OpenCanopy's test, and SlowUpdate returns
        // before it could overwrite it.
        aircraftGNDSpd = -1.0f;
    }
}

void SimAutoCanopy::SlowUpdate() {
    const SimAircraft* body = acf.get();
    if (body == nullptr) return;
    aircraftGNDSpd = body->vFuseGndSpeed.magnitude();
    if (aircraftGNDSpd > canopyLimitSpeed) CloseCanopy(false);
}

void SimAutoCanopy::Animate(bool open, float speed) {
    if (AnimationMixer* mixer = aniMixer.get()) mixer->CanopyOpenAni(open, speed);
    if (AnimationMixer* mixer = aniMixer2.get()) mixer->CanopyOpenAni(open, speed);
}

void SimAutoCanopy::OpenCanopy() {
    // Uses the last sampled speed, which may be a second old. At exactly the limit, 15 m/s by
    // default, opening is refused, yet the periodic check leaves an open canopy alone.
    if (canopyOpen || !(aircraftGNDSpd < canopyLimitSpeed)) return;
    canopyOpen = isCanopyOpen = true;
    Animate(true, canopyOpenCloseSpeed);
    SendMessageUpwards("CanopyOpen");
    if (canopySFX && openCanopyClip) canopySFX->PlayOneShot(openCanopyClip);
    engine::Debug::Log("Command Open Canopy");
}

void SimAutoCanopy::CloseCanopy(bool fast) {
    // A fast close goes through even when a close was already commanded, so an air start can
    // overtake a slow one still running. The early return also keeps the periodic check from
    // repeating the clip and message each second.
    if (!canopyOpen && !fast) return;
    canopyOpen = false;
    Animate(false, fast ? kFastSpeed : canopyOpenCloseSpeed);
    SendMessageUpwards("CanopyClose");
    if (canopySFX && closeCanopyClip) canopySFX->PlayOneShot(closeCanopyClip);
    engine::Debug::Log("Command Close Canopy");
}

// If Start runs in the same frame as this message, its open state is set before the close and not
// over it.
engine::Routine SimAutoCanopy::AirStart() {
    co_await engine::NextFrame();
    engine::Debug::Log("Airstarting, close canopy fast.");
    CloseCanopy(true);
}

void SimAutoCanopy::InitialStateSync() {
    SendMessageUpwards(canopyOpen ? "CanopyOpen" : "CanopyClose");
}

}  // namespace sortie

using sortie::SimAutoCanopy;
SORTIE_REGISTER(SimAutoCanopy) {
    using C = SimAutoCanopy;
    c.Field("aniMixer", &C::aniMixer);
    c.Field("aniMixer2", &C::aniMixer2);
    c.Field("acf", &C::acf);
    c.Field("canopyLimitSpeed", &C::canopyLimitSpeed);
    c.Field("canopyOpenCloseSpeed", &C::canopyOpenCloseSpeed);
    c.Field("isAI", &C::isAI);
    c.Field("isRemote", &C::isRemote);
    c.Field("canopySFX", &C::canopySFX);
    c.Field("openCanopyClip", &C::openCanopyClip);
    c.Field("closeCanopyClip", &C::closeCanopyClip);
    c.Method("OpenCanopy", &C::OpenCanopy);
    c.Method("CloseCanopy", &C::CloseCanopy);
    c.Method("AirStart", &C::AirStart);
    // Needed by name: nothing else in this class sets isCanopyOpen to false.
    c.Method("CanopyCloseCompleted", &C::CanopyCloseCompleted);
    c.Method("InitialStateSync", &C::InitialStateSync);
    c.Method("SetAIAircraft", &C::SetAIAircraft);
    c.Method("SetRemoteMode", &C::SetRemoteMode);
    c.Method("SlowUpdate", &C::SlowUpdate);
}
