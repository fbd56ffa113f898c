#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ai/flight/AIFormationFollower.h"

namespace sortie {

class AIWayPoint;

// One per group of AI aircraft, found by the group's team id: the ordered list of members (the first is the
// leader, the others hold slots numbered by their place), the formation type and spacing, and the group's route.
class AIFormationManager : public engine::Component {
public:
    std::string teamID;
    std::vector<engine::Ref<AIFormationFollower>> followers;
    AIFormationFollower::FormationType currentFormation = AIFormationFollower::FormationType::V;
    float spacing = 20.0f;  // m
    std::vector<engine::Ref<AIWayPoint>> AIWayPoints;

    // Entry 0 leads; every later entry takes the slot of its place.
    void AssignLeaderAndIndices();
    // The leader is gone: the next member leads and the others move up one slot.
    void OnLeaderDestroyed();
};

}  // namespace sortie
