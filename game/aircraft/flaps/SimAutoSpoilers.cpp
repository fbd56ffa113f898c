/*
 * Decides once a second whether the spoilers are out and applies the answer to the animation mixer
 * and to the spoiler effect of the listed aerofoils. Start schedules the repeating SlowUpdate and
 * a single SlowStart, which forces the spoilers in; later ticks decide afresh from throttle, key
 * and wing sweep. Both paths end in Deploy, so the clip and the lift effect change together.
 */
#include "game/aircraft/flaps/SimAutoSpoilers.h"

#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "game/aircraft/animation/AnimationMixer.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/aircraft/flightmodel/SimAirfoil.h"

namespace sortie {

void SimAutoSpoilers::Start() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
    Invoke("SlowStart", kSlowStart);
}

void SimAutoSpoilers::SlowUpdate() {
    const SimAircraftControl* control = aircraftControl.get();
    // Without a control the throttle counts as full, so a missing reference does not read as idle.
    const float throttle = control != nullptr ? control->inputThrottle : 1.0f;
    bool out = throttle < throttleMinActivate || engine::Input::GetKey(engine::KeyCode::X);
    const AnimationMixer* mixer = animationMixer.get();
    // Tested last, so the sweep overrides both the idle throttle and the X key.
    if (isSwingWingsSpoiler && mixer != nullptr && mixer->swingWingsPos >= kSweptNoSpoilers) out = false;
    Deploy(out);
}

void SimAutoSpoilers::Deploy(bool out) {
    if (AnimationMixer* mixer = animationMixer.get()) mixer->SpoilersDeploy(out, animationSpeed);
    for (const auto& surface : airfoils)
        if (surface) surface->spoiler_constant = out ? spoilerConstant : 0.0f;
}

}  // namespace sortie

using sortie::SimAutoSpoilers;
// Start schedules SlowUpdate and SlowStart by these strings, so the names must match.
SORTIE_REGISTER(SimAutoSpoilers) {
    using S = SimAutoSpoilers;
    c.Field("animationMixer", &S::animationMixer);
    c.Field("aircraftControl", &S::aircraftControl);
    c.Field("airfoils", &S::airfoils);
    c.Field("isSwingWingsSpoiler", &S::isSwingWingsSpoiler);
    c.Field("animationSpeed", &S::animationSpeed);
    c.Field("throttleMinActivate", &S::throttleMinActivate);
    c.Field("spoilerConstant", &S::spoilerConstant);
    c.Method("SlowUpdate", &S::SlowUpdate);
    c.Method("SlowStart", &S::SlowStart);
}
