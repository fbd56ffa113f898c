#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/avionics/radar/RadarContact.h"

namespace sortie {

class GenericRadarController;
class RadarUIController;

// The radar's B-scope: each contact becomes a blip at its bearing (across) and its range within the range scale
// (up). The screen's local x axis points left, so a contact on the right is drawn at negative x.
class RadarBlipDisplay : public engine::Component {
public:
    static constexpr int kMaxObjects = 50;  // a fuller screen drops new hits

    engine::Ref<GenericRadarController> radarController;
    engine::Ref<RadarUIController> radarUIController;
    engine::Ref<engine::Transform> transformSCR;  // holds the blips
    float screen_Y_max = 0.02875f;                // screen height, local units
    float screen_X_max = 0.01f;                   // half the screen width
    engine::Ref<engine::GameObject> friendly_blip;
    engine::Ref<engine::GameObject> enemy_blip;  // carries a RadarBlipController
    float current_range_scale_m = 100000.0f;     // m at the top of the screen

    void OnEnable() override;

    void RadarHitUpdate(const RadarContact& contact);
    void UpdateRadarRange();
};

}  // namespace sortie
