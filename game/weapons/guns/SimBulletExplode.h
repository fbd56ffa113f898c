#pragma once

#include "engine/core/Component.h"

namespace sortie {

// A marker on explosive rounds' effects; it has no behaviour.
class SimBulletExplode : public engine::Component {};

}  // namespace sortie
