#pragma once

// Declaration of the own flight model's autopilot as far as the AI relays use it; the aircraft-systems code
// completes this class (the hold laws) in this file and its .cpp.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {
class GameObject;
}

namespace sortie {

class SimPlaneAutoPilot : public engine::Component {
public:
    float setAirSpeed = 0.0f;          // m/s
    float setASL = 0.0f;               // m above sea level
    engine::Vector3 setHeadingVector;  // world direction to hold

    // Message "RequestSyncConnnect" (object): answers with "SetAutoPilotSync" and this object, sent down the
    // requester's tree with no receiver required.
    void RequestSyncConnnect(engine::GameObject* requester);
};

}  // namespace sortie
