/*
 * Decides on a repeating tick whether the brakes go out or in: from throttle, key and airspeed
 * with useThrottle, otherwise from the value that TouchTap toggles. Every movement passes through
 * Move, which needs act, drives the mixer and reports upwards unless the aircraft is remote. A
 * remote aircraft takes no decisions here and waits for deployAirbrake or retractAirbrake to be
 * called. A second tick fades the noise for both kinds.
 */
#include "game/aircraft/flaps/SimAutoAirBrake.h"

#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/text/Format.h"
#include "game/aircraft/animation/AnimationMixer.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/interaction/AdvancedTouchControlController.h"
#include "game/interaction/BasicTouchControlManager.h"
#include "game/interaction/StatTextManager.h"

namespace sortie {

void SimAutoAirBrake::Awake() {
    retractAirbrake();
}

void SimAutoAirBrake::Start() {
    retractAirbrake();
    Invoke("SlowStart", kSlowStart);
    // A remote aircraft also skips the touch panel and the text lookup below.
    if (isRemote) return;
    // Started once and never stopped: the decision goes on while the component is disabled.
    InvokeRepeating("SlowUpdate", kDecisionPeriod, kDecisionPeriod);
    // Only the manual mode claims the panel's airbrake button. Either the manager or its panel may
    // be missing, and then nothing is hooked up.
    if (!useThrottle) {
        const auto* manager = world().FindObjectOfType<BasicTouchControlManager>();
        if (AdvancedTouchControlController* panel = manager != nullptr ? manager->advTouchControl.get() : nullptr) {
            panel->goAirBrakeController = gameObject();
            panel->EnableAirBrake(true);
        }
    }
    if (!statTextManager) statTextManager = world().FindObjectOfType<StatTextManager>();
}

void SimAutoAirBrake::OnEnable() {
    InvokeRepeating("SlowUpdate2", kNoisePeriod, kNoisePeriod);
}

void SimAutoAirBrake::OnDisable() {
    CancelInvoke("SlowUpdate2");
}

// A missing aircraft reads as standing still.
float SimAutoAirBrake::Airspeed() const {
    return aircraft ? aircraft->fwdAirspeed : 0.0f;
}

void SimAutoAirBrake::Move(bool deploy) {
    // Without power the brakes keep their last position, and neither the flag nor the relay hears
    // of the request.
    if (!act) return;
    if (AnimationMixer* mixer = animationMixer.get()) mixer->AirbrakeDeploy(deploy, animationSpeed);
    AirbrakeDeploy = deploy;
    // Announced on every call, also when nothing changes: the relay hears the decision every second.
    if (!isRemote) SendMessageUpwards(deploy ? "SendAirbrakeDeploy" : "SendAirbrakeRetract");
}

void SimAutoAirBrake::deployAirbrake() {
    Move(true);
}

void SimAutoAirBrake::retractAirbrake() {
    Move(false);
}

void SimAutoAirBrake::EmergencyRetractAirbrake() {
    const bool authority = act;
    // Move refuses to work without act, so it is lent for this one call and then put back as it
    // was.
    act = true;
    retractAirbrake();
    act = authority;
}

void SimAutoAirBrake::SlowUpdate() {
    if (!useThrottle) {
        // The exact comparison works because TouchTap switches between whole values, 0 and 1.
        if (airbrakeControl == 1.0f)
            deployAirbrake();
        else
            retractAirbrake();
        return;
    }
    // In automatic mode this only mirrors the state left by earlier calls; it is set before this
    // tick's decision.
    airbrakeControl = AirbrakeDeploy ? 1.0f : 0.0f;
    const SimAircraftControl* control = aircraftControl.get();
    if (control == nullptr) return;
    // Any one of the three is enough. The key is sampled on the tick, so it has to be held down at
    // that moment.
    const bool demand = control->inputThrottle < throttleMinActivate || engine::Input::GetKey(engine::KeyCode::X) ||
                        Airspeed() >= airspdMinActivate;
    if (demand) {
        const AnimationMixer* mixer = animationMixer.get();
        // Gear down beats every demand, and it also pulls in brakes that are already out.
        if (NoDeployWhenGearDown && mixer != nullptr && mixer->gearDown)
            retractAirbrake();
        else
            deployAirbrake();
        return;
    }
    // Between the two speeds the brakes stay as they are.
    if (Airspeed() < airspdMinDeactivate) {
        retractAirbrake();
        // Move returns early without act, so the flag is cleared here as well; the noise then
        // fades even though the mixer was not told.
        AirbrakeDeploy = false;
    }
}

void SimAutoAirBrake::SlowUpdate2() {
    engine::AudioSource* noise = airbrakeSound.get();
    if (noise == nullptr) return;
    // With the brakes out, the target rises in a straight line from 0 at kNoiseFloor to 1 at
    // kNoiseSpan above it.
    const float target = AirbrakeDeploy ? (Airspeed() - kNoiseFloor) / kNoiseSpan : 0.0f;
    noise->volume += (target - noise->volume) * engine::Mathf::Clamp01(2.0f * engine::Time::deltaTime());
}

void SimAutoAirBrake::TouchTap(const std::string& code) {
    if (code != "TapAirBrake" || useThrottle) return;
    // From 0 the sum is 1 and is kept; from 1 it is 2, which wraps to 0. The brakes themselves
    // move on the next SlowUpdate, while the text appears at once.
    airbrakeControl = airbrakeControl + 1.0f > 1.0f ? 0.0f : airbrakeControl + 1.0f;
    if (statTextManager)
        statTextManager->AddText("Airbrakes " +
                                 engine::Format::Number(engine::Mathf::RoundToInt(airbrakeControl * 100.0f)) + "%");
}

}  // namespace sortie

using sortie::SimAutoAirBrake;
SORTIE_REGISTER(SimAutoAirBrake) {
    using A = SimAutoAirBrake;
    c.Field("animationMixer", &A::animationMixer);
    c.Field("aircraftControl", &A::aircraftControl);
    c.Field("aircraft", &A::aircraft);
    c.Field("useThrottle", &A::useThrottle);
    c.Field("throttleMinActivate", &A::throttleMinActivate);
    c.Field("airspdMinActivate", &A::airspdMinActivate);
    c.Field("airspdMinDeactivate", &A::airspdMinDeactivate);
    c.Field("NoDeployWhenGearDown", &A::NoDeployWhenGearDown);
    c.Field("act", &A::act);
    c.Field("isRemote", &A::isRemote);
    c.Field("animationSpeed", &A::animationSpeed);
    c.Field("airbrakeSound", &A::airbrakeSound);
    c.Field("statTextManager", &A::statTextManager);
    c.Method("deployAirbrake", &A::deployAirbrake);
    c.Method("retractAirbrake", &A::retractAirbrake);
    c.Method("TouchTap", &A::TouchTap);
    c.Method("SlowUpdate", &A::SlowUpdate);
    c.Method("SlowUpdate2", &A::SlowUpdate2);
    c.Method("SlowStart", &A::SlowStart);
}
