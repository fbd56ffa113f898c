#pragma once

#include "engine/physics/Joint.h"

namespace sortie::engine {

// Holds the two bodies in the pose they had when it was made.
class FixedJoint : public Joint {
public:
    Kind kind() const override { return Kind::Fixed; }
};

}  // namespace sortie::engine
