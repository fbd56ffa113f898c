#pragma once

#include "engine/core/Component.h"

namespace sortie {

// Carried by the VR content; it has no behaviour.
class VR_Gameplay_Manager : public engine::Component {};

}  // namespace sortie
