#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/avionics/sensors/IRSTSensor.h"

namespace sortie {

// The IRST screen: each detection becomes a blip at its angles off the sensor's axis, the cone's edge at the
// screen's edge. Blips fade and replace older blips of the same source as on the radar screen.
class IRBlipDisplay : public engine::Component {
public:
    static constexpr int kMaxObjects = 50;

    engine::Ref<IRSTSensor> sensor;
    engine::Ref<engine::Transform> transformSCR;
    float screen_Y_max = 0.01f;
    float screen_X_max = 0.01f;
    engine::Ref<engine::GameObject> IR_blip_prefab;  // carries a RadarBlipController

    void IR_Blip_Hit_Update(const IRDetect& detect);
};

}  // namespace sortie
