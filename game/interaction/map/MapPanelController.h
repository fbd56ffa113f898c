#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace sortie {

class MapWaypointRenderer;

// The map page of the mission menu: the joined mission's route and objectives, every second while shown.
class MapPanelController : public engine::Component {
public:
    // Written by the sub-missions and the refuel bonus; nothing shows them.
    static inline std::string strMapObjective, strObjectiveCompletion, strObjectiveBonus, strMissionTimelapse,
        strRefuelBonus, strTotalReceivedBonus;

    engine::Ref<engine::Text> txtObjectives;
    engine::Ref<MapWaypointRenderer> mapWaypointRenderer;

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();

    static void Clear();
    // A hook the bonus writers call after a bonus; it does nothing.
    static void UpdateTotalReceivedBonus() {}
};

}  // namespace sortie
