/*
 * Moves the clips of one aircraft model by writing clip times and speeds on its animation player.
 * Start prepares the clips that the flags and the suspension list ask for; after that a repeating
 * SlowUpdate eases positioned clips towards their control values and stops toggled clips at their
 * ends, while calls such as GearUp only set a speed and let the player run the clip. The tick
 * reaches the clip states through a per-slot cache and falls back to the static helpers, which
 * look up again and log. On a remote copy the tick ends before the control surfaces.
 */
#include "game/aircraft/animation/AnimationMixer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/animation/RemoteCopy.h"
#include "game/aircraft/animation/SuspensionAnimator.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"

namespace sortie {

using engine::Animation;
using engine::AnimationState;
using engine::Mathf;

namespace {
constexpr const char* kElevator = "elevator";
constexpr const char* kAileron = "aileron";
constexpr const char* kThrottle = "throttle";
constexpr const char* kRudder = "rudder";
constexpr const char* kGear = "gear";
constexpr const char* kFlaps = "flaps";
constexpr const char* kAirbrakes = "airbrakes";
constexpr const char* kCanopy = "canopy";
constexpr const char* kSpoilers = "spoilers";
constexpr const char* kSteering = "steering";
// Clip seconds at full throttle. A shorter clip reaches its end early: one of 2 s is already there
// at throttle 0.4.
constexpr float kThrottleSense = 5.0f;
constexpr float kSteeringSense = 5.0f;  // clip seconds per unit of rudder at walking pace
constexpr float kSteeringSmooth = 6.0f;
// Used with input 0, so it adds nothing to the target: the clip goes to half its length, at the
// rate kCentreSmooth sets.
constexpr float kCentreSense = 10.0f;
constexpr float kCentreSmooth = 3.0f;
constexpr float kSteeringSpeedOffset = 15.0f;  // m/s of ground speed below which steering keeps its full range

std::string PlayerName(const Animation* player) {
    return player != nullptr ? player->gameObject()->name : std::string("(no player)");
}

AnimationState* StateOf(Animation* player, const std::string& clip, const char* who) {
    if (player == nullptr) {
        engine::Debug::LogError(std::string(who) + " | (no player) : " + clip + " : no animation player");
        return nullptr;
    }
    AnimationState* s = player->GetState(clip);
    if (s == nullptr)
        engine::Debug::LogError(std::string(who) + " | " + PlayerName(player) + " : " + clip + " : no such clip");
    return s;
}
}  // namespace

// Gives the clip full weight without a fade, and speed 0 so that playback leaves its time alone;
// from then on a written time or a later toggle moves it. A missing player or clip is logged by
// StateOf and skipped.
void AnimationMixer::prepareAnimation(Animation* player, const std::string& clip, engine::AnimationBlendMode mode) {
    AnimationState* s = StateOf(player, clip, "prepareAnimation");
    if (s == nullptr) return;
    s->blendMode = mode;
    player->Blend(clip, 1.0f, 0.0f);
    s->speed = 0.0f;
}

void AnimationMixer::animateTarget(Animation* player, const std::string& clip, float sens, float smooth,
                                   float controlInput, bool directional) {
    AnimationState* s = StateOf(player, clip, "animateTarget");
    if (s == nullptr) return;
    AnimateState(*s, sens, smooth, controlInput, directional, engine::Time::deltaTime());
}

// The target is the input in clip seconds, shifted to mid-clip for centred clips and clamped to
// the clip. For a 10 s clip with sens -5 and input 0.5 it is -2.5 + 5 = 2.5 s; with smooth 10 and
// dt 0.02 s one call covers 0.2 of the remaining way.
void AnimationMixer::AnimateState(AnimationState& s, float sens, float smooth, float controlInput, bool directional,
                                  float dt) {
    const float length = s.length();
    float destination = sens * controlInput + (directional ? 0.5f * length : 0.0f);
    destination = Mathf::Clamp(destination, 0.0f, length);
    // The last rendered frame's duration, also when called from a timer: slower frames move further per tick.
    s.time += (destination - s.time) * Mathf::Clamp01(dt * smooth);
}

// A hit needs the same player, states version and clip name, so a replaced player, rebuilt states
// or a changed clip name lead to a fresh look-up instead of a stale pointer. A failed look-up is
// stored as nullptr, which does not count as a hit, so the next tick tries again.
AnimationState* AnimationMixer::StateIn(Animation* player, std::size_t slot, std::string_view clip) {
    if (player == nullptr) return nullptr;
    // Suspension slots run on from kSlotSuspension with the length of the clip list, so the cache
    // grows on demand. The reference below is taken after the resize, which may move the entries.
    if (cached_.size() <= slot) cached_.resize(slot + 1);
    CachedState& c = cached_[slot];
    if (c.state != nullptr && c.player.get() == player && c.version == player->statesVersion() && c.clip == clip)
        return c.state;
    c.state = player->GetState(clip);
    c.player = player;
    c.version = player->statesVersion();  // after the look-up, which may make the player's states
    c.clip = clip;
    return c.state;
}

// A miss goes through animateTarget for its log line, so a clip that stays missing logs again on
// each tick.
void AnimationMixer::Animate(Animation* player, std::size_t slot, std::string_view clip, float sens, float smooth,
                             float controlInput, bool directional, float dt) {
    if (AnimationState* s = StateIn(player, slot, clip))
        AnimateState(*s, sens, smooth, controlInput, directional, dt);
    else
        animateTarget(player, std::string(clip), sens, smooth, controlInput, directional);
}

void AnimationMixer::LimitControl(Animation* player, std::size_t slot, std::string_view clip) {
    if (AnimationState* s = StateIn(player, slot, clip))
        LimitState(*s);
    else
        animationLimitControl(player, std::string(clip));
}

void AnimationMixer::animationLimitControl(Animation* player, const std::string& clip) {
    if (player == nullptr) {
        engine::Debug::LogError("animationLimitControl | (no player) : " + clip + ":no animation player");
        return;
    }
    AnimationState* s = player->GetState(clip);
    if (s == nullptr) {
        engine::Debug::LogError("animationLimitControl | " + PlayerName(player) + " : " + clip + ":no such clip");
        return;
    }
    LimitState(*s);
}

// Puts an overshooting clip exactly on its end and stops it there. A time already on an end is
// left alone, so a toggle that starts from that end keeps its new speed.
void AnimationMixer::LimitState(AnimationState& s) {
    if (s.time < 0.0f) {
        s.time = 0.0f;
        s.speed = 0.0f;
    } else if (s.time > s.length()) {
        s.time = s.length();
        s.speed = 0.0f;
    }
}

// Sets direction and speed but not the time, so a reversal in mid-travel runs back from where the
// clip is. The clip is stopped later, by the limit calls in SlowUpdate.
void AnimationMixer::PlayAnimationToggle(Animation* player, const std::string& clip, float speed, bool reverse) {
    AnimationState* s = player != nullptr ? player->GetState(clip) : nullptr;
    if (s == nullptr) {
        engine::Debug::LogError(PlayerName(player) + " : " + clip);
        return;
    }
    s->speed = reverse ? -speed : speed;
    player->Blend(clip, 1.0f, 0.0f);
}

void AnimationMixer::Awake() {
    if (remote::IsRemoteCopy(gameObject())) isRemote = true;
}

void AnimationMixer::Start() {
    Animation* p = player();
    const auto prepare = [p](bool has, const std::string& clip) {
        if (has) prepareAnimation(p, clip, engine::AnimationBlendMode::Blend);
    };
    prepare(hasElevator, kElevator);
    prepare(hasAileron, kAileron);
    prepare(hasThrottle, kThrottle);
    prepare(hasRudder, kRudder);
    prepare(hasGear, kGear);
    prepare(hasHook, aniHookName);
    prepare(hasFlaps, kFlaps);
    prepare(hasAirbrakes, kAirbrakes);
    prepare(hasCanopy, kCanopy);
    prepare(hasSpoilers, kSpoilers);
    prepare(hasBombBay, aniBombBayDoor);
    prepare(hasWings || hasSwingWings, aniWingsName);
    prepare(hasSteering, kSteering);
    for (const std::string& clip : suspensionClipNames)
        prepare(true, clip);
    // A copy animates like a local aircraft while it settles.
    if (isRemote) {
        // Cleared so that SlowUpdate takes the local path until LateStart sets it again.
        isRemote = false;
        Invoke("LateStart", kRemoteLateStart);
    }
}

void AnimationMixer::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void AnimationMixer::OnDisable() {
    // Without this, enabling the component again would add a second timer to the running one and
    // step the clips twice a period.
    CancelInvoke("SlowUpdate");
}

// gearDown records the request, not the progress of the clip, and changes even on a model without
// a gear clip. HookUp treats hookDown the same way.
void AnimationMixer::GearUp(bool up, float speed) {
    if (hasGear) PlayAnimationToggle(player(), kGear, speed, !up);
    gearDown = !up;
}

void AnimationMixer::HookUp(bool status, float speed) {
    if (hasHook) PlayAnimationToggle(player(), aniHookName, speed, !status);
    hookDown = !status;
}

void AnimationMixer::BombBayOpen(bool open, float speed) {
    if (hasBombBay) PlayAnimationToggle(player(), aniBombBayDoor, speed, !open);
}

// Here deploy itself is the reverse flag: with speed 1 a deployment plays at -1 towards time 0, a
// retraction at +1 towards the clip's end.
void AnimationMixer::AirbrakeDeploy(bool deploy, float speed) {
    if (hasAirbrakes) PlayAnimationToggle(player(), kAirbrakes, speed, deploy);
}

void AnimationMixer::SpoilersDeploy(bool deploy, float speed) {
    if (hasSpoilers) PlayAnimationToggle(player(), kSpoilers, speed, deploy);
}

void AnimationMixer::CanopyOpenAni(bool open, float speed) {
    engine::Debug::Log("CloseCanopy");
    if (hasCanopy) {
        PlayAnimationToggle(player(), kCanopy, speed, open);
        // Only closing needs the check, and IsInvoking keeps a repeated close from starting a
        // second one. Opening does not cancel a running check; it goes on until the canopy reaches
        // its closed end.
        if (!open && !IsInvoking("CheckCanopyCloseCompleted"))
            InvokeRepeating("CheckCanopyCloseCompleted", kCanopyCheckPeriod, kCanopyCheckPeriod);
    }
    // Folding wings go with the canopy: opening it runs their clip backward to folded, closing it
    // spreads them. Swing wings are left to SwingWings.
    if (hasWings && !hasSwingWings) PlayAnimationToggle(player(), aniWingsName, speed, open);
    canopyOpen = open;
}

void AnimationMixer::SetOwnerPlayer(const engine::Value& player) {
    owner = player;
}

// Closed is the end of the clip, as opening plays back towards 0. The timer is cancelled before
// the broadcast, so one finished close is announced once; if the clip cannot be found, polling
// ends without an announcement.
void AnimationMixer::CheckCanopyCloseCompleted() {
    const AnimationState* s = player() != nullptr ? player()->GetState(kCanopy) : nullptr;
    if (s == nullptr) {
        CancelInvoke("CheckCanopyCloseCompleted");
        return;
    }
    if (s->time < s->length()) return;
    CancelInvoke("CheckCanopyCloseCompleted");
    BroadcastMessage("CanopyCloseCompleted");
}

void AnimationMixer::ShowWingObject(engine::GameObject* go) {
    go->SetActive(true);
    // Shown first: an inactive object hears no message.
    if (!owner.isNone()) go->BroadcastMessage("SetOwnerPlayer", owner);
    if (isRemote) go->BroadcastMessage("SetRemoteMode", true);
}

// Switches objects when the wings clip reaches an end. retractWingOut remembers the last end
// reached, so each change is acted on once and nothing is switched in between: objects for spread
// wings stay visible during folding until time 0.
void AnimationMixer::FoldingWings() {
    Animation* p = player();
    // Has to run first: a clip that overshot to -0.03 s is set to exactly 0, which the equality
    // test below relies on.
    animationLimitControl(p, aniWingsName);
    const AnimationState* s = p != nullptr ? p->GetState(aniWingsName) : nullptr;
    if (s == nullptr) return;
    if (retractWingOut && s->time == 0.0f) {
        retractWingOut = false;
        for (const auto& go : enable_when_wings_deploy)
            if (go) go->SetActive(false);
        for (const auto& go : disable_when_wings_deploy)
            if (go) ShowWingObject(go.get());
    } else if (!retractWingOut && s->time >= s->length()) {
        retractWingOut = true;
        for (const auto& go : enable_when_wings_deploy)
            if (go) ShowWingObject(go.get());
        for (const auto& go : disable_when_wings_deploy)
            if (go) go->SetActive(false);
    }
}

void AnimationMixer::SwingWings() {
    // This target stands when the aircraft counts as parked, that is with the canopy open and the
    // automatic sweep allowed; speed is then ignored.
    float sweepTarget = swingWingsMaxPos;
    if (!(canopyOpen && autoRetractSwingWingsWhenPark)) {
        // With the default speeds, 200 m/s gives (200 - 150) / 100 = 0.5, which at 10 clip seconds
        // per unit asks for 5 s. Without a rigidbody the speed counts as 0.
        const float speed = acfRig ? acfRig->velocity().magnitude() : 0.0f;
        const float span = swingWings_full_retract_spd - swingWings_full_extend_spd;
        // A degenerate speed range sweeps fully at its speed; no lower bound, the clip clamps at 0.
        const float level = span != 0.0f ? (speed - swingWings_full_extend_spd) / span
                                         : (speed >= swingWings_full_retract_spd ? 1.0f : 0.0f);
        sweepTarget = std::min(level, swingWingsMaxPos);
    }
    // A first, very slow smoothing: with dt 0.02 s a tick closes 0.002 of the gap. animateTarget
    // then eases the clip towards this value, so the sweep trails a change of speed by a long way.
    swingWingsPos += (sweepTarget - swingWingsPos) * Mathf::Clamp01(engine::Time::deltaTime() * 0.1f);
    animateTarget(player(), aniWingsName, 10.0f, 10.0f, swingWingsPos, false);
}

// Flaps, toggled clips, suspension and wings come first because remote copies need them too; the
// part after the remote branch is for aircraft with local controls.
void AnimationMixer::SlowUpdate() {
    Animation* p = player();
    const float dt = engine::Time::deltaTime();
    // The setting is inverted because the clip is down at time 0: setting 1 asks for 0 s, setting
    // 0 for 10 s, which is clamped to the clip's end.
    if (hasFlaps) Animate(p, kSlotFlaps, kFlaps, kFlapsSense, kFlapsSmooth, 1.0f - inputFlapsSetting, false, dt);
    if (hasGear) LimitControl(p, kSlotGear, kGear);
    if (hasCanopy) LimitControl(p, kSlotCanopy, kCanopy);
    if (hasHook) LimitControl(p, kSlotHook, aniHookName);
    if (hasAirbrakes) LimitControl(p, kSlotAirbrakes, kAirbrakes);
    if (hasBombBay) LimitControl(p, kSlotBombBay, aniBombBayDoor);
    if (hasSpoilers) LimitControl(p, kSlotSpoilers, kSpoilers);
    for (std::size_t i = 0; i < suspensionClipNames.size(); ++i) {
        // The animator list may be shorter than the clip list or have empty entries; such a leg
        // counts as output 0 and its clip eases to time 0.
        const SuspensionAnimator* leg = i < suspensionAnimators.size() ? suspensionAnimators[i].get() : nullptr;
        Animate(p, kSlotSuspension + i, suspensionClipNames[i], 10.0f, 10.0f,
                leg != nullptr ? leg->suspensionOutput : 0.0f, false, dt);
    }
    if (hasWings && !hasSwingWings) FoldingWings();
    if (hasSwingWings && !hasWings) SwingWings();

    if (isRemote) {
        // A copy's surfaces are not animated; only its nose wheel is centred.
        if (hasSteering) Animate(p, kSlotSteering, kSteering, kCentreSense, kCentreSmooth, 0.0f, true, dt);
        return;
    }
    if (const SimAircraft* body = aircraft.get()) aircraftSpd = std::max(body->fwdGndspeed, 1.0f);
    const SimAircraftControl* control = aircraftControl.get();
    // Without a control the last inputs stay, so the surfaces hold their targets, and the steering
    // clip below is not driven at all.
    if (control != nullptr) {
        inputElevator = control->ouputEle;
        inputAileron = control->ouputAil;
        inputRud = control->ouputRud;
        inputThrottle = control->inputThrottle;
    }
    if (hasElevator) Animate(p, kSlotElevator, kElevator, elevatorSense, elevatorSmooth, inputElevator, true, dt);
    if (hasAileron) Animate(p, kSlotAileron, kAileron, aileronSense, aileronSmooth, inputAileron, true, dt);
    if (hasThrottle) Animate(p, kSlotThrottle, kThrottle, kThrottleSense, 10.0f, inputThrottle, false, dt);
    // Steering weakens with speed. At 30 m/s the divisor is 15 and full rudder shifts the clip by
    // 5 / 15 = 0.33 s; at 17 m/s and below, the floor of 2 gives 2.5 s and keeps the division away
    // from zero.
    aircraftSpd = std::max(aircraftSpd - kSteeringSpeedOffset, 2.0f);
    if (hasRudder) Animate(p, kSlotRudder, kRudder, rudderSense, 10.0f, inputRud, true, dt);
    if (hasSteering && control != nullptr) {
        // Steering takes the control's inputRud, while the rudder clip above follows ouputRud.
        // With steering disabled the wheel is eased back to its centre instead of staying where it
        // was.
        if (enableSteering)
            Animate(p, kSlotSteering, kSteering, kSteeringSense / aircraftSpd, kSteeringSmooth, control->inputRud, true,
                    dt);
        else
            Animate(p, kSlotSteering, kSteering, kCentreSense, kCentreSmooth, 0.0f, true, dt);
    }
}

}  // namespace sortie

using sortie::AnimationMixer;
SORTIE_REGISTER(AnimationMixer) {
    using M = AnimationMixer;
    c.Field("target", &M::target);
    c.Field("acfRig", &M::acfRig);
    c.Field("aircraftControl", &M::aircraftControl);
    c.Field("aircraft", &M::aircraft);
    c.Field("isRemote", &M::isRemote);
    c.Field("hasElevator", &M::hasElevator);
    c.Field("hasAileron", &M::hasAileron);
    c.Field("hasThrottle", &M::hasThrottle);
    c.Field("hasRudder", &M::hasRudder);
    c.Field("hasGear", &M::hasGear);
    c.Field("hasFlaps", &M::hasFlaps);
    c.Field("hasAirbrakes", &M::hasAirbrakes);
    c.Field("hasCanopy", &M::hasCanopy);
    c.Field("hasSpoilers", &M::hasSpoilers);
    c.Field("hasSteering", &M::hasSteering);
    c.Field("hasHook", &M::hasHook);
    c.Field("hasWings", &M::hasWings);
    c.Field("hasSwingWings", &M::hasSwingWings);
    c.Field("hasBombBay", &M::hasBombBay);
    c.Field("elevatorSense", &M::elevatorSense);
    c.Field("aileronSense", &M::aileronSense);
    c.Field("rudderSense", &M::rudderSense);
    c.Field("elevatorSmooth", &M::elevatorSmooth);
    c.Field("aileronSmooth", &M::aileronSmooth);
    c.Field("aniHookName", &M::aniHookName);
    c.Field("aniWingsName", &M::aniWingsName);
    c.Field("aniBombBayDoor", &M::aniBombBayDoor);
    c.Field("suspensionClipNames", &M::suspensionClipNames);
    c.Field("suspensionAnimators", &M::suspensionAnimators);
    c.Field("enable_when_wings_deploy", &M::enable_when_wings_deploy);
    c.Field("disable_when_wings_deploy", &M::disable_when_wings_deploy);
    c.Field("autoRetractSwingWingsWhenPark", &M::autoRetractSwingWingsWhenPark);
    c.Field("swingWingsPos", &M::swingWingsPos);
    c.Field("swingWingsMaxPos", &M::swingWingsMaxPos);
    c.Field("swingWings_full_extend_spd", &M::swingWings_full_extend_spd);
    c.Field("swingWings_full_retract_spd", &M::swingWings_full_retract_spd);
    c.Field("canopyOpen", &M::canopyOpen);
    c.Field("gearDown", &M::gearDown);
    c.Field("hookDown", &M::hookDown);
    c.Field("inputFlapsSetting", &M::inputFlapsSetting);
    c.Field("enableSteering", &M::enableSteering);
    c.Field("retractWingOut", &M::retractWingOut);
    // Timers and messages name these methods by string, so a name registered here has to match the
    // one passed to Invoke, InvokeRepeating or BroadcastMessage.
    c.Method("SlowUpdate", &M::SlowUpdate);
    c.Method("CheckCanopyCloseCompleted", &M::CheckCanopyCloseCompleted);
    c.Method("LateStart", &M::LateStart);
    c.Method("SetOwnerPlayer", &M::SetOwnerPlayer);
    c.Method("DisableSteering", &M::DisableSteering);
    c.Method("EnableSteering", &M::EnableSteering);
}
