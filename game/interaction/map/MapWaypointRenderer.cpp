/*
 * Rebuilds the whole route on every RenderWayPoint call, which MapPanelController makes once a
 * second while a mission is joined. Each call resizes the line, destroys the old icons, then walks
 * the waypoints once, adding a line point, an icon and a log entry for each. Waypoint positions
 * count from the sea-level object that Start looks up by tag.
 */
#include "game/interaction/map/MapWaypointRenderer.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace sortie {

void MapWaypointRenderer::Start() {
    if (engine::GameObject* sea = world().FindWithTag("SeaLevel")) tSeaLevel = sea->transform();
}

std::string MapWaypointRenderer::ReadableTime(float hours) {
    // Converting NaN or infinity to an integer below would be undefined behaviour.
    if (!std::isfinite(hours)) return "0:0";
    const float whole = std::floor(hours);
    // 7.25 h leaves 0.25 after the floor, which makes 15 minutes.
    const int minutes = engine::Mathf::RoundToInt((hours - whole) * 60.0f);
    return std::to_string(static_cast<long long>(whole)) + ":" + std::to_string(minutes);
}

std::shared_ptr<engine::Texture> MapWaypointRenderer::PictureOf(MissionData::WayPointType type) const {
    using T = MissionData::WayPointType;
    switch (type) {
        case T::TAKEOFF:
            return texture_start;
        case T::NAV:
            return texture_nav;
        case T::INGRESS:
            return texture_ingress;
        case T::HOLD:
            return texture_hold;
        case T::ACTION:
        // Both ends of a racetrack share the action picture.
        case T::RACETRACK_START:
        case T::RACETRACK_END:
            return texture_action;
        case T::EGRESS:
            return texture_egress;
        case T::LAND:
            return nullptr;
    }
    // Reached by a value with no case above; a new waypoint type needs its own case to get a
    // picture.
    return nullptr;
}

void MapWaypointRenderer::RenderWayPoint(const std::vector<MissionData::WayPoint>& waypoints) {
    // The count must be set before the points are written by index. An empty list sets it to zero
    // and, with the icons destroyed below, leaves no route.
    if (lineRenderer) lineRenderer->SetPositionCount(static_cast<int>(waypoints.size()));
    if (tContent)
        for (engine::Transform* child : tContent->children())
            world().Destroy(child->gameObject());
    // Read on each call, so the route follows the object if it moves; without one, positions count
    // from the world origin.
    const engine::Vector3 sea = tSeaLevel ? tSeaLevel->position() : engine::Vector3::zero();
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        const MissionData::WayPoint& wp = waypoints[i];
        // Only x and z take the sea offset: 5000 with the sea at -2000 gives 3000. The waypoint's
        // own height is not drawn, as the line and the icons have theirs.
        const engine::Vector3 p(wp.relPosition.x + sea.x, wp.relPosition.y, wp.relPosition.z + sea.z);
        if (lineRenderer) lineRenderer->SetPosition(static_cast<int>(i), {p.x, line_draw_altitude, p.z});
        if (mapIconTemplate && tContent) {
            engine::GameObject* icon = world().Instantiate(mapIconTemplate.get(), tContent.get());
            engine::Transform* t = icon->transform();
            // Puts the icon on its parent first, so the height read in the next line is that of
            // tContent.
            t->SetLocalPosition(engine::Vector3::zero());
            t->SetPosition({p.x, t->position().y, p.z});
            t->SetLocalRotation(engine::Quaternion::identity());
            t->SetLocalScale(engine::Vector3::one() * kIconScale);
            // Without a picture, as for LAND, the copy is not activated here and keeps the active
            // state it got from the template.
            if (std::shared_ptr<engine::Texture> picture = PictureOf(wp.wayPointType)) {
                if (auto* renderer = icon->GetComponentInChildren<engine::Renderer>(true))
                    if (engine::Material* m = renderer->material()) m->SetTexture("_MainTex", picture);
                icon->SetActive(true);
            }
        }
        // Times and durations are in hours; a duration of 0.25 is logged as 15 minutes.
        engine::Debug::Log(std::string(MissionData::WayPointTypeName(wp.wayPointType)) +
                           " | Time: " + ReadableTime(wp.time) +
                           " | duration: " + std::to_string(engine::Mathf::RoundToInt(wp.duration * 60.0f)));
    }
}

}  // namespace sortie

using sortie::MapWaypointRenderer;
SORTIE_REGISTER(MapWaypointRenderer) {
    c.Field("lineRenderer", &MapWaypointRenderer::lineRenderer);
    c.Field("texture_start", &MapWaypointRenderer::texture_start);
    c.Field("texture_hold", &MapWaypointRenderer::texture_hold);
    c.Field("texture_ingress", &MapWaypointRenderer::texture_ingress);
    c.Field("texture_action", &MapWaypointRenderer::texture_action);
    c.Field("texture_egress", &MapWaypointRenderer::texture_egress);
    c.Field("texture_nav", &MapWaypointRenderer::texture_nav);
    c.Field("mapIconTemplate", &MapWaypointRenderer::mapIconTemplate);
    c.Field("tContent", &MapWaypointRenderer::tContent);
    c.Field("line_draw_altitude", &MapWaypointRenderer::line_draw_altitude);
}
