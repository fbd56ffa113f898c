/*
 * Registers the route marker's action, link, speed and index by name; the marker has no behaviour
 * of its own.
 */
#include "game/ai/flight/AIWayPoint.h"

#include "engine/core/Register.h"

using sortie::AIWayPoint;
SORTIE_REGISTER(AIWayPoint) {
    c.Field("waypointAction", &AIWayPoint::waypointAction);
    c.Field("NextWP", &AIWayPoint::NextWP);
    c.Field("targetSpeed", &AIWayPoint::targetSpeed);
    c.Field("index", &AIWayPoint::index);
}
