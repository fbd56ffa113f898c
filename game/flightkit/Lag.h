#pragma once

namespace sortie {

// First-order lag, exact for a constant input over the step.
class Lag {
public:
    double m_timeConstant = 1.0;  // s
    double m_output = 0.0;

    // A step of zero or negative length leaves the output as it is.
    double Compute(double input, double dt);
};

}  // namespace sortie
