#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

// A route marker of AI aircraft, placed in the scene or in a group's template. The waypoint follower flies to its
// position and holds its speed; the action and the link to the next marker belong to the route's author.
class AIWayPoint : public engine::Component {
public:
    enum class ACTION { NONE = 0, BOMB = 1, PATROL = 2, END = 3 };

    ACTION waypointAction = ACTION::NONE;
    engine::Ref<AIWayPoint> NextWP;
    float targetSpeed = 200.0f;  // m/s
    int index = 0;
};

}  // namespace sortie
