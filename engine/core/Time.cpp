/*
 * Forwards each time query and setting to the current world, looked up anew on every call. Without
 * a world, queries return fixed defaults and settings are dropped, not kept for a later world.
 */
#include "engine/core/Time.h"

#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace sortie::engine {

namespace {
World* W() {
    return World::Current();
}
}  // namespace

float Time::time() {
    return W() ? static_cast<float>(W()->time()) : 0.0f;
}
double Time::timeAsDouble() {
    return W() ? W()->time() : 0.0;
}
float Time::deltaTime() {
    return W() ? W()->deltaTime() : 0.0f;
}
float Time::fixedTime() {
    return W() ? static_cast<float>(W()->fixedTime()) : 0.0f;
}
float Time::fixedDeltaTime() {
    // The fallbacks for the step, the scale and the maximum delta are nonzero, unlike those of the
    // clocks.
    return W() ? W()->fixedDeltaTime() : 0.02f;
}
void Time::SetFixedDeltaTime(float seconds) {
    if (W()) W()->SetFixedDeltaTime(seconds);
}
float Time::timeScale() {
    return W() ? W()->timeScale() : 1.0f;
}
void Time::SetTimeScale(float scale) {
    if (W()) W()->SetTimeScale(scale);
}
float Time::unscaledTime() {
    return W() ? static_cast<float>(W()->unscaledTime()) : 0.0f;
}
float Time::unscaledDeltaTime() {
    return W() ? W()->unscaledDeltaTime() : 0.0f;
}
float Time::realtimeSinceStartup() {
    return unscaledTime();
}
float Time::maximumDeltaTime() {
    return W() ? W()->maximumDeltaTime() : 1.0f / 3.0f;
}
int Time::frameCount() {
    return W() ? W()->frameCount() : 0;
}
bool Time::inFixedTimeStep() {
    return W() ? W()->inFixedStep() : false;
}

namespace detail {
// Routine waits add their delay to these clocks: Seconds(0.5f) at 10.0 waits for 10.5. They stay
// in double, avoiding the rounding of the float versions.
double ScaledClock() {
    return W() ? W()->time() : 0.0;
}
double UnscaledClock() {
    return W() ? W()->unscaledTime() : 0.0;
}
}  // namespace detail

}  // namespace sortie::engine
