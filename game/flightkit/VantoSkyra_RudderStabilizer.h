#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"

namespace sortie {

class FixedController;
class SimPowerBus;

// Schedules the kit's yaw-damper gain with indicated airspeed while its electrical bus carries AC power.
class VantoSkyra_RudderStabilizer : public engine::Component {
public:
    static constexpr float kPoweredAbove = 100.0f;  // V
    static constexpr float kMaxKnots = 1000.0f;

    engine::Ref<SimPowerBus> powerBus;
    engine::Ref<FixedController> m_aircraft;
    float KIAS = 0.0f;
    engine::AnimationCurve yawStabilizerCurve;  // gain by knots

    void Update() override;
};

}  // namespace sortie
