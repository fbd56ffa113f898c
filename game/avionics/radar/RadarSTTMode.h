#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

class GenericRadarController;
class RadarRangeBarDisplay;

// The single-target-track page: a steering dot toward the tracked target (where the radar disc points), the range
// bar fed with the target and weapon ranges, and the launch cue inside the weapon's effective range.
class RadarSTTMode : public engine::Component {
public:
    static constexpr float kPeriod = 0.05f;  // s

    engine::Ref<GenericRadarController> radarController;
    engine::Ref<RadarRangeBarDisplay> radarRangeBarDisplay;
    float maxX = 0.015f;
    float maxY = 0.015f;
    engine::Ref<engine::GameObject> STT_steering_dot;
    engine::Ref<engine::GameObject> launchAuthorizeSymbol;

    void OnEnable() override;
    void OnDisable() override;

    void STTUpdate();
};

}  // namespace sortie
