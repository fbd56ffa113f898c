#pragma once

namespace sortie {

// (c1 s + c2) / (c3 s + c4), discretised by the bilinear rule.
class LeadLagCompensator {
public:
    double m_c1 = 6.0;
    double m_c2 = 0.0;
    double m_c3 = 1.0;
    double m_c4 = 20.0;
    double m_output = 0.0;
    double m_value_prev = 0.0;
    double m_input_prev = 0.0;

    void Initialize(double c1, double c2, double c3, double c4);
    // Only steps of positive length advance the compensator.
    double Compute(double input, double dt);
};

}  // namespace sortie
