#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace sortie::engine {
class Rigidbody;
}

namespace sortie {

class SimAircraft;
class SimAircraftControl;
class SuspensionAnimator;

// The one animation driver of an aircraft model. Positioned clips (control surfaces, throttle, flaps, steering,
// suspension, swing wings) follow a control value with first-order smoothing on a 0.05 s tick; toggled clips (gear,
// hook, bomb bay, airbrakes, spoilers, canopy, folding wings) play forward or backward and are held at their ends.
// Clip conventions: centred clips rest at half their length; "flaps" is down at time 0; "gear" runs forward to raise;
// "airbrakes", "spoilers" and "canopy" run backward to deploy or open; folding "wings" are folded at time 0.
class AnimationMixer : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.05f;         // s
    static constexpr float kCanopyCheckPeriod = 0.25f;  // s
    static constexpr float kRemoteLateStart = 5.0f;     // s a remote copy animates like a local aircraft
    static constexpr float kFlapsSense = 10.0f;         // clip seconds per unit of flap setting
    static constexpr float kFlapsSmooth = 1.5f;

    engine::Ref<engine::Animation> target;
    engine::Ref<engine::Rigidbody> acfRig;
    engine::Ref<SimAircraftControl> aircraftControl;
    engine::Ref<SimAircraft> aircraft;
    engine::Value owner;  // the owning network player, handed on to spread-wing objects
    bool isRemote = false;
    bool hasElevator = true, hasAileron = true, hasThrottle = true, hasRudder = true;
    bool hasGear = false, hasFlaps = false, hasAirbrakes = false, hasCanopy = false, hasSpoilers = false,
         hasSteering = false, hasHook = false, hasWings = false, hasSwingWings = false, hasBombBay = false;
    float elevatorSense = -5.0f, aileronSense = -5.0f, rudderSense = 5.0f;
    float elevatorSmooth = 10.0f, aileronSmooth = 10.0f;
    std::string aniHookName = "hook";
    std::string aniWingsName = "wings";
    std::string aniBombBayDoor = "bombDoors";
    std::vector<std::string> suspensionClipNames;
    std::vector<engine::Ref<SuspensionAnimator>> suspensionAnimators;  // index-aligned with the clip names
    std::vector<engine::Ref<engine::GameObject>> enable_when_wings_deploy, disable_when_wings_deploy;
    bool autoRetractSwingWingsWhenPark = true;
    float swingWingsPos = 1.0f;
    float swingWingsMaxPos = 1.0f;
    float swingWings_full_extend_spd = 150.0f;   // m/s of body speed for sweep 0
    float swingWings_full_retract_spd = 250.0f;  // m/s for sweep 1
    float aircraftSpd = 1.0f;
    bool canopyOpen = true;
    bool gearDown = true;
    bool hookDown = false;
    float inputElevator = 0.0f, inputAileron = 0.0f, inputRud = 0.0f, inputThrottle = 0.0f;
    float inputFlapsSetting = 0.0f;
    bool enableSteering = true;
    bool retractWingOut = true;  // the folding wings count as spread

    // Static helpers, also used with other players (nozzles, inlets). Failures log a line and go on.
    static void prepareAnimation(engine::Animation* player, const std::string& clip, engine::AnimationBlendMode mode);
    static void animateTarget(engine::Animation* player, const std::string& clip, float sens, float smooth,
                              float controlInput, bool directional);
    static void animationLimitControl(engine::Animation* player, const std::string& clip);
    static void PlayAnimationToggle(engine::Animation* player, const std::string& clip, float speed, bool reverse);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void GearUp(bool up, float speed);
    void HookUp(bool status, float speed);
    void BombBayOpen(bool open, float speed);
    void AirbrakeDeploy(bool deploy, float speed);
    void SpoilersDeploy(bool deploy, float speed);
    void CanopyOpenAni(bool open, float speed);

    // Messages.
    void SetOwnerPlayer(const engine::Value& player);
    void DisableSteering() { enableSteering = false; }
    void EnableSteering() { enableSteering = true; }

    // Named calls.
    void SlowUpdate();
    void CheckCanopyCloseCompleted();
    void LateStart() { isRemote = true; }

private:
    // The states the tick drives, one slot per clip it names, kept while the player and its states stay the same.
    enum Slot : std::size_t {
        kSlotFlaps,
        kSlotGear,
        kSlotCanopy,
        kSlotHook,
        kSlotAirbrakes,
        kSlotBombBay,
        kSlotSpoilers,
        kSlotElevator,
        kSlotAileron,
        kSlotThrottle,
        kSlotRudder,
        kSlotSteering,
        kSlotSuspension  // the first suspension clip; the others follow
    };
    struct CachedState {
        engine::Ref<engine::Animation> player;
        std::uint64_t version = 0;
        std::string clip;
        engine::AnimationState* state = nullptr;
    };
    // The player's state of that name, or nullptr (without a log line) when there is none.
    engine::AnimationState* StateIn(engine::Animation* player, std::size_t slot, std::string_view clip);
    // animateTarget and animationLimitControl through the slot's state; the look-up and its log line on a miss.
    // dt: the last rendered frame's duration, read once a tick.
    void Animate(engine::Animation* player, std::size_t slot, std::string_view clip, float sens, float smooth,
                 float controlInput, bool directional, float dt);
    void LimitControl(engine::Animation* player, std::size_t slot, std::string_view clip);
    static void AnimateState(engine::AnimationState& s, float sens, float smooth, float controlInput, bool directional,
                             float dt);
    static void LimitState(engine::AnimationState& s);

    void FoldingWings();
    void SwingWings();
    void ShowWingObject(engine::GameObject* go);
    engine::Animation* player() const { return target.get(); }

    std::vector<CachedState> cached_;
};

}  // namespace sortie
