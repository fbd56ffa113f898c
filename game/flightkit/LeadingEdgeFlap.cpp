/*
 * Turns angle of attack and a pressure ratio into a flap command, then passes it through the
 * actuator. Filter state carries over between calls.
 */
#include "game/flightkit/LeadingEdgeFlap.h"

#include "engine/core/Register.h"
#include "game/flightkit/MathBase.h"

namespace sortie {

void LeadingEdgeFlap::Initialize(double maximumDeflection, double actuationRate, double lag, double alphaGain,
                                 double pressureGain, double biasValue) {
    // A fresh actuator drops any state left from an earlier set-up.
    actuator = Actuator{};
    actuator.actuationRate = actuationRate;
    actuator.actuationLag = lag;
    actuator.maximumDeflection = maximumDeflection;
    actuator.minimumDeflection = 0.0;
    αGain = alphaGain;
    pitchRateGain = pressureGain;
    bias = biasValue;
}

double LeadingEdgeFlap::Evaluate(double q̄, double Ps, double α, double dt) {
    // Uses the last step's filtered angle, so alphaFactor must be updated after this. From rest
    // with α = 10, dt = 0.01 and the default αBias, the state becomes 0.725 and the filtered angle
    // 20.725; it then settles towards 10.
    flapRate = FiniteOr0(αBias * (α - alphaFactor));
    flapState = FiniteOr0(flapState + flapRate * dt);
    const double filtered = FiniteOr0(2.0 * α + flapState);
    const double command = FiniteOr0(bias + αGain * filtered - (q̄ / Ps) * pitchRateGain);
    deflection = command;
    alphaFactor = filtered;
    return actuator.Evaluate(command, dt);
}

}  // namespace sortie

SORTIE_RECORD(sortie::LeadingEdgeFlap) {
    using sortie::LeadingEdgeFlap;
    c.Field("αGain", &LeadingEdgeFlap::αGain);
    c.Field("αBias", &LeadingEdgeFlap::αBias);
    c.Field("pitchRateGain", &LeadingEdgeFlap::pitchRateGain);
    c.Field("bias", &LeadingEdgeFlap::bias);
    c.Field("actuator", &LeadingEdgeFlap::actuator);
}
