#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/session/MissionData.h"

namespace sortie {

// Draws a mission's route on the map: a line high above everything and one icon per waypoint by its type.
class MapWaypointRenderer : public engine::Component {
public:
    static constexpr float kIconScale = 5000.0f;

    engine::Ref<engine::LineRenderer> lineRenderer;
    std::shared_ptr<engine::Texture> texture_start, texture_hold, texture_ingress, texture_action, texture_egress,
        texture_nav;
    engine::Ref<engine::GameObject> mapIconTemplate;
    engine::Ref<engine::Transform> tContent;  // parent of the icons
    float line_draw_altitude = 35000.0f;      // m
    engine::Ref<engine::Transform> tSeaLevel;

    void Start() override;

    void RenderWayPoint(const std::vector<MissionData::WayPoint>& waypoints);

    // The picture of a waypoint type; none for a landing.
    std::shared_ptr<engine::Texture> PictureOf(MissionData::WayPointType type) const;
    // "7:30" for 7.5 h: whole hours, then the minutes without a leading zero.
    static std::string ReadableTime(float hours);
};

}  // namespace sortie
