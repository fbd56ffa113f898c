/*
 * Derives air temperature, pressure, density, airspeeds, viscosity, wind and turbulence figures
 * from height, speed and chord. Initialize must fill the pressure table first; until then Compute
 * returns with the outputs unchanged. Random noise is deferred: Compute saves the generator state
 * and steps past six draws, and noise() replays them from the saved state when asked. Repeated
 * noise() calls between two Computes therefore give the same vector.
 */
#include "game/flightkit/FAtmosphere.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/Register.h"

namespace sortie {

void FAtmosphere::Initialize() {
    // Compute multiplies the table's values by 1000, so 101.325 at height 0 becomes 101325 Pa.
    m_pressure = engine::AnimationCurve(
        {{-1542, 121.0f}, {-1219, 116.9f}, {-914, 112.8f}, {-610, 108.9f}, {-305, 105.0f}, {-152, 103.2f},
         {0, 101.325f},   {152, 99.5f},    {305, 97.7f},   {457, 96.0f},   {610, 94.2f},   {762, 92.5f},
         {914, 90.8f},    {1067, 89.1f},   {1219, 87.5f},  {1372, 85.9f},  {1524, 84.3f},  {1829, 81.2f},
         {2134, 78.2f},   {2438, 75.3f},   {2743, 72.4f},  {3048, 69.7f},  {4572, 57.2f},  {6096, 46.6f},
         {7620, 37.6f},   {9144, 30.1f},   {10668, 23.8f}, {12192, 18.8f}, {13716, 14.7f}, {15240, 11.6f},
         {16764, 9.1f},   {18288, 7.2f},   {19812, 5.6f}});
    initialized = true;
}

namespace {
// splitmix64: small, fast and the same on every platform. Each draw adds the constant to the state.
constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ull;
// A fixed seed: every instance produces the same noise sequence, counted from its first Compute.
constexpr std::uint64_t kSeed = 0x9E3779B97F4A7C15ull;
// Must equal the uniform draws noise() uses up. A smaller count would make successive Computes
// share draws.
constexpr int kNoiseDraws = 6;  // three normal draws of two uniform draws each
}  // namespace

// Box-Muller transform: u1 sets the radius and u2 the angle of one normal value.
double FAtmosphere::Normal(std::uint64_t& state, double mean, double deviation) {
    auto uniform = [&state] {
        std::uint64_t z = (state += kGoldenGamma);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // Takes the top 53 bits over 2^53. The added half keeps the result above zero, where the
        // logarithm would be infinite.
        return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;  // (0, 1)
    };
    const double u1 = uniform(), u2 = uniform();
    return mean + deviation * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

Vector FAtmosphere::noise() const {
    if (!m_noiseDrawn) return {};
    // Works on a copy, so asking for the noise does not advance the generator.
    std::uint64_t state = m_noiseState;
    const double* m = m_noiseShape;
    const double x = Normal(state, m[0], m[1]);
    const double y = Normal(state, m[2], m[3]);
    return {x, y, Normal(state, m[4], m[5])};
}

void FAtmosphere::Compute(double h, double V, double c) {
    if (!initialized) return;
    double Tb = 288.15, hb = 0.0;
    if (h >= 0.0 && h < 11000.0) {
        Tb = T0 + 273.15;
        λ = -0.0065;
    } else if (h >= 11000.0 && h < 20000.0) {
        Tb = 216.65;
        hb = 11000.0;
        λ = 0.0;
    } else if (h >= 20000.0 && h < 32000.0) {
        Tb = 216.65;
        hb = 20000.0;
        λ = 0.001;
    } else if (h >= 32000.0 && h <= 47000.0) {
        Tb = 228.65;
        hb = 32000.0;
        λ = 0.0028;
    }
    // Wind grows with height to a tenth of a power law over the first kilometre (a readout only).
    const double share = std::min(h, 1000.0) / 1000.0;
    const double exponent = m_shearMode == ShearMode::ModeA ? 0.143 : m_shearMode == ShearMode::ModeB ? 0.2 : 0.3;
    // Zero at or below the reference height, where a negative base with a fractional exponent
    // would give NaN. At 500 m in ModeA the factor is 0.5^0.143, about 0.91.
    const double shear = h > 0.0 ? _shearPower.Get({share, exponent}, [&] { return std::pow(share, exponent); }) : 0.0;
    m_shear = m_wind * shear;

    // At 5000 m this gives 288.15 - 32.5 = 255.65 K, and at 25 000 m 216.65 + 5 = 221.65 K.
    T = Tb + (h - hb) * λ;
    g = g0 * std::pow(Re / (Re + h), 2.0);
    Ps = m_pressure.Evaluate(static_cast<float>(h)) * 1000.0;
    a = std::sqrt(1.4 * R * T);
    M = V / a;
    ρ = Ps / (R * T);
    qdyn = 0.5 * V * V * ρ;
    const double k = (γ - 1.0) / 2.0 * M * M;
    Tt = T * (1.0 + k);
    // Impact pressure with compressibility: at Mach 1, k is 0.2 and qc is 1.2^3.5 - 1 = 0.893
    // times Ps.
    qc = Ps * (std::pow(1.0 + k, γ / (γ - 1.0)) - 1.0);
    // Calibrated airspeed is referred to the sea-level speed of sound, not to the layer's: it must not jump where
    // the layers meet (with the 11 000 m layer's 216.65 K it fell by 13 % at the tropopause).
    a0 = std::sqrt(1.4 * R * (T0 + 273.15));
    Vc = a0 * std::sqrt(5.0 * (std::pow(qc / P0 + 1.0, 0.28571429) - 1.0));
    // The speed giving the same qdyn at density ρ0; at a quarter of that density it is half of V.
    Ve = std::sqrt(2.0 * qdyn / ρ0);
    // Sutherland's formula for the viscosity of air.
    μ = 1.458e-06 * std::pow(T, 1.5) / (T + 110.4);
    // Reynolds number per metre; the next line scales it by the chord.
    Rex = ρ * V / μ;
    Rec = Rex * c;

    Lu = Lv = 0.6055 * h + 169.7;
    Lw = 0.8782 * h + 6.091;
    // Turbulence 0 keeps the base deviation, and 1 doubles it.
    σu = σv = (0.0008 * h + 1.02) * (m_turbulence + 1.0);
    σw = (0.001455 * h + 0.6273) * (m_turbulence + 1.0);

    if (m_windState == State::Internal) {
        const double ψ = m_ψw * std::numbers::pi / 180.0;
        // Heading 0 puts the wind along x, 90 along y. The cached sine and cosine are keyed by the
        // angle.
        m_wind = {m_windSpeed * _windCos.Get({ψ}, [ψ] { return std::cos(ψ); }),
                  m_windSpeed * _windSin.Get({ψ}, [ψ] { return std::sin(ψ); }), 0.0};
    }
    if (!m_generatorReady) {
        m_generator = kSeed;
        m_generatorReady = true;
    }
    // Saved before the generator moves on, together with the means and deviations, so later edits
    // to those do not change this Compute's noise.
    m_noiseState = m_generator;
    m_noiseShape[0] = meanA;
    m_noiseShape[1] = deviationA;
    m_noiseShape[2] = meanB;
    m_noiseShape[3] = deviationB;
    m_noiseShape[4] = meanC;
    m_noiseShape[5] = deviationC;
    m_noiseDrawn = true;
    m_generator += kNoiseDraws * kGoldenGamma;  // wraps as the draws one by one would
}

}  // namespace sortie

SORTIE_RECORD(sortie::FAtmosphere) {
    using A = sortie::FAtmosphere;
    c.Field("m_type", &A::m_type);
    c.Field("m_shearMode", &A::m_shearMode);
    c.Field("m_windState", &A::m_windState);
    c.Field("m_turbulence", &A::m_turbulence);
    c.Field("m_windSpeed", &A::m_windSpeed);
    c.Field("m_ψw", &A::m_ψw);
    c.Field("T0", &A::T0);
    c.Field("P0", &A::P0);
    c.Field("g0", &A::g0);
    c.Field("R", &A::R);
    c.Field("Re", &A::Re);
    c.Field("γ", &A::γ);
    c.Field("ρ0", &A::ρ0);
}
