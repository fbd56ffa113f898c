/*
 * Moves a deflection toward a clamped command, by a speed proportional to the remaining gap and
 * limited by actuationRate, and keeps it between calls.
 */
#include "game/flightkit/Actuator.h"

#include "engine/core/Register.h"
#include "game/flightkit/MathBase.h"

namespace sortie {

double Actuator::Evaluate(double command, double dt) {
    const double c = MathBase::Clamp(command, minimumDeflection, maximumDeflection);
    // A gap of 10 degrees over a lag of 0.1 s asks for 100 deg/s, which is cut to 60.
    δdot = FiniteOr0(MathBase::Clamp((c - deflection) / actuationLag, -actuationRate, actuationRate));
    deflection = FiniteOr0(deflection + δdot * dt);
    Timer += dt;
    return deflection;
}

}  // namespace sortie

SORTIE_RECORD(sortie::Actuator) {
    using sortie::Actuator;
    c.Field("maximumDeflection", &Actuator::maximumDeflection);
    c.Field("minimumDeflection", &Actuator::minimumDeflection);
    c.Field("actuationRate", &Actuator::actuationRate);
    c.Field("actuationLag", &Actuator::actuationLag);
}
