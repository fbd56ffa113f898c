#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

// One radar hit, the argument of "RadarHitUpdate".
struct RadarContact {
    engine::Ref<engine::Transform> radarTarget;  // the object of the collider that was hit
    float range = 0.0f;                          // m from the radar's own object
    float azimuth = 0.0f;                        // bearing in the stabilised frame, -180..180, positive right
    bool isTWS = false;                          // the radar was in track-while-scan
    int IFF_code = 0;                            // always 0: the radar does not identify
};

}  // namespace sortie
