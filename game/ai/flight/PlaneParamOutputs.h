#pragma once

// Publishes an AI aircraft's Mach number, angle of attack and throttle on the transforms its effects read.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class Plane;

class PlaneParamOutputs : public engine::Component {
public:
    static constexpr float kPeriod = 0.25f;  // s

    engine::Ref<Plane> plane;
    float tas = 0.0f;  // m/s
    float mach = 0.0f;
    float altitude = 0.0f;  // m
    float AOA = 0.0f;
    float AOA_factor = 5.0f;
    float engineThrottle = 0.0f;
    engine::Ref<engine::Transform> tOutput_Speed;
    std::vector<engine::Ref<engine::Transform>> tOutput_Engines;
    engine::Ref<engine::Transform> tSeaLevel;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // Named call.
    void SlowUpdate();
};

}  // namespace sortie
