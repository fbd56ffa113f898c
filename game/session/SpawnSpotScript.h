#pragma once

#include "engine/core/Component.h"

namespace sortie {

// A marker on a spawn spot that the content carries; no behaviour reads it.
class SpawnSpotScript : public engine::Component {
public:
    bool isBusy = false;
};

}  // namespace sortie
