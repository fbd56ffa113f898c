/*
 * Steps a first-order filter from the current input and the previous input and output, which it
 * keeps between calls.
 */
#include "game/flightkit/LeadLagCompensator.h"

#include "engine/core/Register.h"
#include "game/flightkit/MathBase.h"

namespace sortie {

void LeadLagCompensator::Initialize(double c1, double c2, double c3, double c4) {
    m_c1 = c1;
    m_c2 = c2;
    m_c3 = c3;
    m_c4 = c4;
}

double LeadLagCompensator::Compute(double input, double dt) {
    if (!(dt > 0.0)) return m_output;
    // Cleaned before use, because x is also stored as the next step's history.
    const double x = FiniteOr0(input);
    // With the default constants and dt = 0.02, d = 2.4: a unit step from rest gives 5, then 3.33
    // as it fades.
    const double d = 2.0 * m_c3 + m_c4 * dt;
    const double y = FiniteOr0((2.0 * m_c3 - m_c4 * dt) / d * m_value_prev + (2.0 * m_c1 + m_c2 * dt) / d * x +
                               (m_c2 * dt - 2.0 * m_c1) / d * m_input_prev);
    m_input_prev = x;
    m_value_prev = y;
    m_output = y;
    return y;
}

}  // namespace sortie

SORTIE_RECORD(sortie::LeadLagCompensator) {
    using sortie::LeadLagCompensator;
    c.Field("m_c1", &LeadLagCompensator::m_c1);
    c.Field("m_c2", &LeadLagCompensator::m_c2);
    c.Field("m_c3", &LeadLagCompensator::m_c3);
    c.Field("m_c4", &LeadLagCompensator::m_c4);
}
