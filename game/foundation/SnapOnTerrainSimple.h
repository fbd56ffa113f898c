#pragma once

#include "engine/core/Component.h"

namespace sortie {

// Snaps its object onto the ground below it once each time `execute` is set.
class SnapOnTerrainSimple : public engine::Component {
public:
    bool execute = false;  // a request: set it to snap once

    void Update() override;

    void SnapOn();
};

}  // namespace sortie
