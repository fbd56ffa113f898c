/*
 * Steps a second-order filter, (c1 s² + c2 s + c3) / (c4 s² + c5 s + c6) by the bilinear rule,
 * from the last two inputs and outputs it keeps.
 */
#include "game/flightkit/SecondOrderFilter.h"

#include "engine/core/Register.h"
#include "game/flightkit/MathBase.h"

namespace sortie {

void SecondOrderFilter::Initialize(double c1, double c2, double c3, double c4, double c5, double c6) {
    m_c1 = c1;
    m_c2 = c2;
    m_c3 = c3;
    m_c4 = c4;
    m_c5 = c5;
    m_c6 = c6;
}

double SecondOrderFilter::Compute(double input, double dt) {
    if (!(dt > 0.0)) return m_output;
    const double x = FiniteOr0(input);
    // The weights depend on dt and are worked out anew each step, so the step length may vary. For
    // a constant input a stable filter settles at c3 / c6 times it.
    dt2 = dt * dt;
    den = 4.0 * m_c4 + 2.0 * m_c5 * dt + m_c6 * dt2;
    ca = (m_c3 * dt2 + 4.0 * m_c1 + 2.0 * m_c2 * dt) / den;
    cb = (2.0 * m_c3 * dt2 - 8.0 * m_c1) / den;
    cc = (m_c3 * dt2 + 4.0 * m_c1 - 2.0 * m_c2 * dt) / den;
    cd = (2.0 * m_c6 * dt2 - 8.0 * m_c4) / den;
    ce = (m_c6 * dt2 + 4.0 * m_c4 - 2.0 * m_c5 * dt) / den;
    const double y =
        FiniteOr0(ca * x + cb * m_input_prev_1 + cc * m_input_prev_2 - cd * m_value_prev_1 - ce * m_value_prev_2);
    // The older slot is filled before the newer one is overwritten; the other order would lose a
    // sample.
    m_input_prev_2 = m_input_prev_1;
    m_input_prev_1 = x;
    m_value_prev_2 = m_value_prev_1;
    m_value_prev_1 = y;
    m_output = y;
    return y;
}

}  // namespace sortie

SORTIE_RECORD(sortie::SecondOrderFilter) {
    using sortie::SecondOrderFilter;
    c.Field("m_c1", &SecondOrderFilter::m_c1);
    c.Field("m_c2", &SecondOrderFilter::m_c2);
    c.Field("m_c3", &SecondOrderFilter::m_c3);
    c.Field("m_c4", &SecondOrderFilter::m_c4);
    c.Field("m_c5", &SecondOrderFilter::m_c5);
    c.Field("m_c6", &SecondOrderFilter::m_c6);
}
