#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class Interactable_Object;
class SimPowerBus;
class SimTurbineEngine;
class SkyralisTurbofan;

// An engine-driven generator: twice a second it writes output_voltage into its channel of every bus it feeds while
// its engine turns at minRPM or more (and its optional switch is at 1), 0 otherwise. It rewrites on every tick, so
// its channel stays current even when another writer touched it.
class SimGenerator : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;  // s
    // A kit engine's generator comes on line at a third of the core's idle RPM.
    static constexpr float kKitIdleDivisor = 300.0f;

    float output_voltage = 115.0f;  // V
    engine::Ref<SimTurbineEngine> simEngine;
    engine::Ref<SimTurbineEngine> simEngine2;  // optional
    // Kit engines, used when simEngine is not set.
    engine::Ref<SkyralisTurbofan> turboFanEngine1;
    engine::Ref<SkyralisTurbofan> turboFanEngine2;         // optional
    engine::Ref<Interactable_Object> generator_on_switch;  // optional; position 1 is on
    std::vector<engine::Ref<SimPowerBus>> AC_power_outputs;
    int power_out_channel = 1;
    bool isONWhenQuickStart = false;
    float rpm = 0.0f;     // driving RPM at the last tick
    float minRPM = 0.0f;  // RPM from which the generator delivers

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
    void EngineQuickStartNow();

    // An engine drives the generator.
    bool HasEngine() const;
    bool OnLine() const;
};

}  // namespace sortie
