#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class SimHydraulicLine;
class SimTurbineEngine;
class SkyralisTurbofan;

// An engine-driven pump: twice a second its line gets maxHydPress × (rpm / minRPM)⁴, full from the rated RPM up.
class SimHydraulicPump : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.5f;     // s
    static constexpr float kKitRatedRPM = 100.0f;  // the core's idle RPM with the kit's default engine

    float maxHydPress = 1000.0f;
    float currentHydPress = 0.0f;
    engine::Ref<SimTurbineEngine> simEngine;
    engine::Ref<SimTurbineEngine> simEngine2;  // optional
    // Kit engines, used when simEngine is not set.
    engine::Ref<SkyralisTurbofan> turboFanEngine1;
    engine::Ref<SkyralisTurbofan> turboFanEngine2;       // optional
    engine::Ref<SimHydraulicLine> output_HydraulicLine;  // required
    float minRPM = 0.0f;                                 // rated RPM, taken when the pump starts
    float rpm = 0.0f;                                    // driving RPM at the last tick

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();

    bool HasEngine() const;
    // The pressure the pump delivers at an RPM.
    float PressureAt(float engineRPM) const;

private:
    bool reportedMissingLine_ = false;
};

}  // namespace sortie
