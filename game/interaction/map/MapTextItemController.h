#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sortie {

// Keeps a map text or icon the same size on screen whatever the zoom.
class MapTextItemController : public engine::Component {
public:
    float textSize = 0.04f;  // of the map's orthographic size
    engine::Vector3 orgScale;

    void Awake() override;
    void Update() override;
};

}  // namespace sortie
