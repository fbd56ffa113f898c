#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class IRSTSensor;

// The steering dot of the IRST lock page: where the gimbal points, the cone's edge at the page's edge.
class IRST_LockMode : public engine::Component {
public:
    static constexpr float kPeriod = 0.05f;  // s

    engine::Ref<IRSTSensor> Sensor;
    float maxX = 0.015f;
    float maxY = 0.015f;
    float azimuth = 0.0f;
    float elev = 0.0f;
    engine::Ref<engine::Transform> tSteeringDot;

    void OnEnable() override;
    void OnDisable() override;

    void DotUpdate();
};

}  // namespace sortie
