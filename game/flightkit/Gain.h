#pragma once

namespace sortie {

// One point of a gain schedule: the factor that applies at a speed.
struct Gain {
    float speed = 0.0f;  // knots
    float factor = 0.0f;
};

}  // namespace sortie
