/*
 * Polls the joined mission once a second while enabled and passes its waypoints to the route
 * renderer and its objectives to the text. Clear is separate: it empties the shared static strings
 * and leaves the drawn page as it is.
 */
#include "game/interaction/map/MapPanelController.h"

#include "engine/core/Register.h"
#include "game/interaction/map/MapWaypointRenderer.h"
#include "game/session/MissionMenuController.h"

namespace sortie {

void MapPanelController::OnEnable() {
    InvokeRepeating("SlowUpdate", 0.0f, 1.0f);
}

void MapPanelController::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void MapPanelController::SlowUpdate() {
    const MissionData::Mission* joined = MissionMenuController::playerJoinedMission.get();
    // With no joined mission the page keeps what it last showed; neither the route nor the text is
    // emptied.
    if (joined == nullptr) return;
    if (mapWaypointRenderer) mapWaypointRenderer->RenderWayPoint(joined->waypoints);
    if (txtObjectives) txtObjectives->text = joined->objectives;
}

void MapPanelController::Clear() {
    for (std::string* s : {&strMapObjective, &strObjectiveCompletion, &strObjectiveBonus, &strMissionTimelapse,
                           &strRefuelBonus, &strTotalReceivedBonus})
        s->clear();
}

}  // namespace sortie

using sortie::MapPanelController;
SORTIE_REGISTER(MapPanelController) {
    c.Field("txtObjectives", &MapPanelController::txtObjectives);
    c.Field("mapWaypointRenderer", &MapPanelController::mapWaypointRenderer);
    c.Method("SlowUpdate", &MapPanelController::SlowUpdate);
}
