#pragma once

// Declaration of the map camera as far as the spawn panel uses it; the map code completes this class (show and
// hide, glide, zoom) in this file and its .cpp. The panel reaches it by the messages "EnableMap", "DisableMap",
// "JumpToLocation" (a Vector2 of world x and z) and "setCameraOrthoZoomSize" (a float) on its object.

#include "engine/core/Component.h"

namespace sortie {

class MapCameraController : public engine::Component {};

}  // namespace sortie
