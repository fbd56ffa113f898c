#pragma once

// Declaration of the multiplayer service's interest-group culling area as far as the floating origin uses it: a
// shift asks it to lay its cells out again over the moved world. The networking code completes this class (cells,
// groups, subscriptions) in this file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class CullArea : public engine::Component {
public:
    bool rebuildRequested = false;  // set after a floating-origin shift; the area clears it when it has rebuilt
};

}  // namespace sortie
