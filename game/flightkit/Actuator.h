#pragma once

namespace sortie {

// Rate- and position-limited first-order actuator of the control analysis (degrees).
class Actuator {
public:
    double maximumDeflection = 10.0;
    double minimumDeflection = -10.0;
    double actuationRate = 60.0;  // deg/s
    double actuationLag = 0.1;    // s
    double deflection = 0.0;
    double δdot = 0.0;   // deg/s
    double Timer = 0.0;  // s

    double Evaluate(double command, double dt);
};

}  // namespace sortie
