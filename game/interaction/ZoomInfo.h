#pragma once

#include "engine/core/Component.h"

namespace sortie {

// Zoom limits carried by the content for the map canvas; no behaviour.
class ZoomInfo : public engine::Component {
public:
    float defaultZoom = 5.0f;
    float maxZoomIn = 2.5f;
    float maxZoomOut = 10.0f;
};

}  // namespace sortie
