#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class FixedController;
class Interactable_Object;
class SkyralisTurbofan;

// Starts and stops one kit turbofan from its cockpit switch, or by itself 2 s after spawn on a hot start; lights the
// afterburner at full throttle; publishes the engine's state on the engine-state channel for sound and flames.
class VantoSkyra_SimpleEngineControl : public engine::Component {
public:
    static constexpr float kAutoStartDelay = 2.0f;     // s after spawn
    static constexpr float kRunDelay = 3.0f;           // s from the start request to a running core
    static constexpr float kRunMinRPM = 10.0f;         // core RPM from which the core may be set running
    static constexpr float kRunRetry = 0.5f;           // s between later tries while the core is slower
    static constexpr float kPowerSourceDelay = 10.0f;  // s from the start request to "PowerSourceUpdate"
    static constexpr float kSlowPeriod = 0.1f;         // s between channel writes
    static constexpr float kBurnerThrottle = 0.99f;    // published throttle that asks for the burner
    static constexpr float kBurnerCoreFactor = 0.9f;   // core factor above which the burner may light

    std::string notfication_name = "Engine";
    engine::Ref<FixedController> fixedController;
    engine::Ref<SkyralisTurbofan> engine;
    engine::Ref<Interactable_Object> engine_start_switch;
    engine::Ref<engine::Transform> transformOutputData;  // the engine-state channel
    float engineState = 0.0f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void InteractableObjectUpdate(engine::GameObject* sender);
    void StartEngineNow();
    void StopEngineNow();
    void RunEngine();
    void Late_PowerSourceUpdate();
    void SlowUpdate();

private:
    void StatusText(const std::string& text);
    engine::GameObject* AircraftRoot() const;
};

}  // namespace sortie
