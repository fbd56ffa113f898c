#pragma once

#include "game/flightkit/Actuator.h"

namespace sortie {

// Leading-edge flap schedule by angle of attack and dynamic pressure over static pressure.
class LeadingEdgeFlap {
public:
    double αGain = 1.38;
    double αBias = 7.25;
    double pitchRateGain = 9.05;
    double bias = 1.45;
    Actuator actuator;
    double deflection = 0.0;   // commanded, degrees
    double alphaFactor = 0.0;  // filtered angle of attack of the last step
    double flapRate = 0.0;
    double flapState = 0.0;

    void Initialize(double maximumDeflection, double actuationRate, double lag, double alphaGain, double pressureGain,
                    double bias);
    // q̄ and Ps in Pa, α in degrees; returns the actuator's deflection.
    double Evaluate(double q̄, double Ps, double α, double dt);
};

}  // namespace sortie
