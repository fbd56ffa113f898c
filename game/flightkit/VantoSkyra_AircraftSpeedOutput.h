#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class Controller;

// Publishes a kit aircraft's Mach number and angle of attack on a transform's local Euler angles (x Mach, y angle
// of attack) for the sonic-boom and vapour effects.
class VantoSkyra_AircraftSpeedOutput : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.1f;  // s

    engine::Ref<Controller> m_vehicle;
    engine::Ref<engine::Transform> outputTransform;
    float mach_speed = 0.0f;
    float aoa = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void SlowUpdate();
};

}  // namespace sortie
