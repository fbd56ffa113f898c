/*
 * PID controller whose two Compute versions differ only in the derivative term: one differences
 * the error, the other takes a measured rate. Both run Proportional, Integrate and Finish in that
 * order.
 */
#include "game/flightkit/FPID.h"

#include <algorithm>

#include "engine/core/Register.h"
#include "game/flightkit/MathBase.h"

namespace sortie {

double FPID::Proportional(double error) {
    // Clamped here for the integral and derivative terms too, so this step must run first.
    m_multiplier = MathBase::Clamp(m_multiplier, 0.0, 1.0);
    m_proportional = FiniteOr0(m_Kp * m_multiplier * error);
    return m_proportional;
}

void FPID::Integrate(double error, double dt) {
    if (std::abs(error) <= m_integralLimit || m_antiWindup == AntiWindup::Off) {
        m_integral += error * dt * m_Ki * m_multiplier;
        m_integral = MathBase::Clamp(m_integral, m_minimum, m_maximum);
    } else {
        // With anti-windup active, an error outside the band discards the whole sum instead of
        // freezing it.
        m_integral = 0.0;
    }
    m_integral = FiniteOr0(m_integral);
}

double FPID::Finish(double output, double error) {
    // Stored last, because the derivative needs the previous error. The first call compares with
    // the initial m_error.
    m_error = error;
    m_output = FiniteOr0(MathBase::Clamp(output, m_minimum, m_maximum));
    return m_output;
}

double FPID::Compute(double error, double dt) {
    const double p = Proportional(error);
    Integrate(error, dt);
    m_derivative = m_Kd * m_multiplier * (error - m_error) / dt;
    return Finish(p + m_integral + m_derivative, error);
}

double FPID::Compute(double error, double rate, double dt) {
    const double p = Proportional(error);
    Integrate(error, dt);
    m_derivative = m_Kd * m_multiplier * rate;
    return Finish(p + m_integral - m_derivative, error);
}

}  // namespace sortie

SORTIE_RECORD(sortie::FPID) {
    using sortie::FPID;
    c.Field("m_Kp", &FPID::m_Kp);
    c.Field("m_Ki", &FPID::m_Ki);
    c.Field("m_Kd", &FPID::m_Kd);
    c.Field("m_multiplier", &FPID::m_multiplier);
    c.Field("m_antiWindup", &FPID::m_antiWindup);
    c.Field("m_integralLimit", &FPID::m_integralLimit);
    c.Field("m_minimum", &FPID::m_minimum);
    c.Field("m_maximum", &FPID::m_maximum);
}
