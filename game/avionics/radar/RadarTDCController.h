#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class GenericRadarController;

// The target-designator cursor on the radar screen: one slew step per tick for each stick axis pushed past half.
class RadarTDCController : public engine::Component {
public:
    engine::Ref<GenericRadarController> radarController;
    float screen_Y_max = 0.0145f;
    float screen_X_max = 0.01f;
    float updateRate = 0.1f;  // s
    engine::Ref<engine::Transform> tTDC;
    float tTDC_slew_speed = 0.0005f;  // local units per tick

    void OnEnable() override;
    void OnDisable() override;

    void CursorUpdate();
};

}  // namespace sortie
