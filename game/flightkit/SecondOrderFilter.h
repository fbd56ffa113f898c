#pragma once

namespace sortie {

// H(s) = (c1 s² + c2 s + c3) / (c4 s² + c5 s + c6), discretised by the bilinear rule at each step's length.
class SecondOrderFilter {
public:
    double m_c1 = 0.0, m_c2 = 0.0, m_c3 = 0.0, m_c4 = 0.0, m_c5 = 0.0, m_c6 = 0.0;
    double m_output = 0.0;
    double m_input_prev_1 = 0.0, m_input_prev_2 = 0.0;
    double m_value_prev_1 = 0.0, m_value_prev_2 = 0.0;
    double den = 0.0, dt2 = 0.0, ca = 0.0, cb = 0.0, cc = 0.0, cd = 0.0, ce = 0.0;

    void Initialize(double c1, double c2, double c3, double c4, double c5, double c6);
    // Only steps of positive length advance the filter; otherwise the last output is returned.
    double Compute(double input, double dt);
};

}  // namespace sortie
