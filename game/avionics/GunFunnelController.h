#pragma once

// Declaration of the gun-funnel sight as far as the floating origin uses it: the history of the gun's past states,
// whose world positions move with a shift. The avionics code completes this class (trajectories, drawing) in this
// file and its .cpp.

#include <list>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sortie {

class GunFunnelController : public engine::Component {
public:
    struct PosSample {
        float timestamp = 0.0f;    // s of game time
        engine::Vector3 position;  // muzzle, world
        engine::Vector3 angularVelocity;
        engine::Vector3 velocity;
    };

    std::list<PosSample> history;
};

}  // namespace sortie
