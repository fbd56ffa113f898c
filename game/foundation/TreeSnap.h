#pragma once

#include "engine/core/Component.h"

namespace sortie {

// A marker: the content tags trees with it.
class TreeSnap : public engine::Component {};

}  // namespace sortie
