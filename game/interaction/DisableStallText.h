#pragma once

#include "engine/core/Component.h"

namespace sortie {

// A marker carried by the content; no behaviour.
class DisableStallText : public engine::Component {};

}  // namespace sortie
