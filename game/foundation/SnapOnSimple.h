#pragma once

#include "engine/core/Component.h"

namespace sortie {

// Drops its object onto the surface below it, tilted to the surface, 5 s after each enable.
class SnapOnSimple : public engine::Component {
public:
    int snapLayer = 0;     // layer mask of the surfaces
    bool execute = false;  // not used

    void OnEnable() override;

    void SnapOn();
};

// Drops a transform onto the first hit of a ray straight down (world down) and turns it onto the hit normal;
// false when the ray hits nothing.
bool SnapDown(engine::Component& who, int layerMask);

}  // namespace sortie
