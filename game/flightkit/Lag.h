#pragma once

#include "game/flightkit/MathBase.h"

namespace sortie {

// First-order lag, exact for a constant input over the step.
class Lag {
public:
    double m_timeConstant = 1.0;  // s
    double m_output = 0.0;

    // A step of zero or negative length leaves the output as it is.
    double Compute(double input, double dt);

private:
    // The step's share 1 - e^(-dt/τ): the same every step while the step length and time constant are.
    Memo<2> _share;
};

}  // namespace sortie
