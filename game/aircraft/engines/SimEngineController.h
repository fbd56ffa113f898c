#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SimTurbineEngine;
class SkyralisTurbofan;

// The main engine's start switch: with the APU spooled up, the boost pumps on and no other engine half-way
// through its own start, a click starts the own-model engine or the kit turbofan; a click to 0 stops it. A quick
// start puts the engine and its switches into the running position at once.
class SimEngineController : public engine::Component {
public:
    static constexpr float kSlowPeriod = 0.5f;                 // s
    static constexpr float kQuickStartTimeFactor = 10.0f;      // start-time factor while a quick start lasts
    static constexpr float kNormalStartTimeFactor = 0.02f;     // the factor every cold start is meant to use
    static constexpr float kQuickStartSeconds = 3.0f;          // s until the factor is restored
    static constexpr float kOtherEngineStartedPercent = 0.4f;  // another engine's share of its range past its start
    static constexpr float kKitIdleThrottle = 0.1f;            // hub throttle up to which a kit engine counts as idle
    // A kit core in its clutched start runs once it turns at this share of the clutch RPM.
    static constexpr float kKitRunClutchShare = 0.9f;
    static constexpr float kShakeAmplitude = 1.0f;
    static constexpr const char* kDisabledName = "disabled";

    engine::Ref<SimTurbineEngine> simAPU;
    float APU_RPM_percent_requirement = 0.9f;  // simAPU enginePercent needed to start
    engine::Ref<SimTurbineEngine> simEngine;   // optional
    std::vector<engine::Ref<SimTurbineEngine>> otherEngines;
    engine::Ref<SkyralisTurbofan> turboFanEngine;  // optional; decides whether the engine runs when set
    std::vector<engine::Ref<SkyralisTurbofan>> turboFanOtherEngines;
    engine::Ref<Interactable_Object> engine_start_switch;  // 1 start, 0 stop
    std::vector<engine::Ref<Interactable_Object>> boost_pump_switches;
    std::vector<engine::Ref<Interactable_Object>> other_switches_off_when_engine_off;
    bool enableStartSwitchOnlyWhenThrottleIdle = true;
    bool autoTurnOff_APU = false;
    float autoTurnOff_APU_minimum_RPM = 3000.0f;
    float maximum_RPM_to_be_able_to_start = 1000.0f;
    engine::Ref<engine::GameObject> cockpitCameraPivot;  // optional
    bool APU_off = false;
    float saveJetStartTimeFactor = kNormalStartTimeFactor;
    std::string start_sw_name;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void InteractableObjectUpdate(engine::GameObject* sender);
    void EngineQuickStartNow();
    void RestoreJetStartTime();
    void SlowUpdate();

    // The engine counts as running: the kit core is active, or without a kit engine the own engine is on.
    bool EngineRunning() const;

private:
    bool StartAllowed() const;
    void StartEngines();
    void LockStartSwitch();
    void RunClutchedCore();
};

}  // namespace sortie
