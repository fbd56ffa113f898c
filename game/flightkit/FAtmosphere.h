#pragma once

#include <cstdint>

#include "engine/math/AnimationCurve.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/Vector.h"

namespace sortie {

// Standard atmosphere by layers to 47 km, with a tabled static pressure, wind and readouts of airspeeds,
// viscosity and Reynolds numbers.
class FAtmosphere {
public:
    enum class AtmosphereType { WGS84 = 0 };
    enum class ShearMode { ModeA = 0, ModeB = 1, ModeC = 2 };
    enum class State { Off = 0, Internal = 1, External = 2 };

    AtmosphereType m_type = AtmosphereType::WGS84;
    ShearMode m_shearMode = ShearMode::ModeA;
    State m_windState = State::Internal;
    double Lu = 0, Lv = 0, Lw = 0, σu = 0, σv = 0, σw = 0;
    double m_turbulence = 0.0;
    double m_windSpeed = 1.0;  // m/s
    double m_ψw = 1.0;         // degrees, the heading the wind blows toward
    // Gust means and deviations of the three noise draws.
    double meanA = 0.1, deviationA = 1.15, meanB = 0.2, deviationB = 1.1, meanC = 0.2, deviationC = 1.1;
    double T0 = 15.0;       // °C
    double P0 = 101325.2;   // Pa
    double g0 = 9.8102;     // m/s²
    double R = 287.05;      // J/(kg K)
    double λ = -0.0065;     // K/m, of the layer last used
    double Re = 6371020.0;  // m, earth radius
    float γ = 1.4f;
    double ρ0 = 1.225;
    engine::AnimationCurve m_pressure;  // kPa by height in metres

    // Outputs; a0 is the sea-level speed of sound that the calibrated airspeed Vc is referred to.
    double g = 0, Ps = 0, T = 0, M = 0, a = 0, a0 = 0, ρ = 0, qdyn = 0, Tt = 0, qc = 0, μ = 0, Vc = 0, Ve = 0;
    double Rex = 0, Rec = 0;
    Vector m_wind, m_gust, m_shear, m_wb, m_gb;
    bool initialized = false;

    // The three noise draws of the last Compute (means and deviations as they were then); zero before the first.
    // Drawn when asked for: each Compute only moves the random state past them.
    Vector noise() const;

    void Initialize();
    // Height in metres above the sea-level reference, true airspeed in m/s, reference chord in metres.
    void Compute(double height, double speed, double chord);

private:
    // A normal draw from two uniform draws that advance `state`.
    static double Normal(std::uint64_t& state, double mean, double deviation);

    std::uint64_t m_generator = 0;  // random state, seeded on first use
    bool m_generatorReady = false;
    // The state and the means and deviations the last Compute's draws start from.
    std::uint64_t m_noiseState = 0;
    double m_noiseShape[6] = {};
    bool m_noiseDrawn = false;
    Memo<1> _windCos, _windSin;  // of the wind heading, which seldom changes
    Memo<2> _shearPower;         // of the height share and the exponent: constant above the first kilometre
};

}  // namespace sortie
