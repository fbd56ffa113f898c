#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class GenericRadarController;
class RadarBlipDisplay;
class RadarUIController;

// Moves the scan centre while the cursor control is in OFFSET: only a stick pushed all the way moves it.
class RadarOFFSETController : public engine::Component {
public:
    static constexpr float kPeriod = 0.1f;  // s

    engine::Ref<RadarBlipDisplay> radarBlipDisplay;
    engine::Ref<GenericRadarController> radarController;
    engine::Ref<RadarUIController> radarUIController;
    float tRadarAngle_slew_speed = 1.0f;  // degrees per tick

    void OnEnable() override;
    void OnDisable() override;

    void OffsetUpdate();
};

}  // namespace sortie
