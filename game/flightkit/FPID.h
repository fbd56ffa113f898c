#pragma once

namespace sortie {

// PID controller with output limits and an optional integral reset outside an error band.
class FPID {
public:
    enum class AntiWindup { Off = 0, Active = 1 };

    double m_Kp = 1.0;
    double m_Ki = 0.0;
    double m_Kd = 0.5;
    double m_multiplier = 1.0;  // gain schedule factor, 0..1
    AntiWindup m_antiWindup = AntiWindup::Off;
    double m_integralLimit = 100.0;  // largest |error| that still integrates when anti-windup is active
    double m_error = 0.0;
    double m_proportional = 0.0;
    double m_integral = 0.0;
    double m_derivative = 0.0;
    double m_minimum = -1.0;
    double m_maximum = 1.0;
    double m_output = 0.0;

    // Derivative from the change of the error since the last call.
    double Compute(double error, double dt);
    // Derivative from a measured rate, subtracted (rate damping).
    double Compute(double error, double rate, double dt);

private:
    double Proportional(double error);
    void Integrate(double error, double dt);
    double Finish(double output, double error);
};

}  // namespace sortie
