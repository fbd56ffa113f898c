/*
 * Moves a stored output towards its input by an exponential share of the gap.
 */
#include "game/flightkit/Lag.h"

#include <cmath>

#include "engine/core/Register.h"
#include "game/flightkit/MathBase.h"

namespace sortie {

double Lag::Compute(double input, double dt) {
    if (dt > 0.0) {
        // With dt = 0.1 and a time constant of 1, the share is about 0.095.
        const double share = _share.Get({dt, m_timeConstant}, [&] { return 1.0 - std::exp(-dt / m_timeConstant); });
        m_output = FiniteOr0(m_output + (input - m_output) * share);
    }
    return m_output;
}

}  // namespace sortie

SORTIE_RECORD(sortie::Lag) {
    c.Field("m_timeConstant", &sortie::Lag::m_timeConstant);
}
