// The kit fuselage: reference geometry from the main wings, and the speed-brake and gear forces of the airframe.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/AerofoilDesign.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/flightkit/SkyralisCore.h"

namespace sortie {

namespace {
// ApplyForces uses this to choose between its two ways of pushing the body.
bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Degrees, in steps of 5 up to 60 and of 10 beyond. The tables below pair with it by index, 20
// values each; PlotCurveArray stops at the shorter list, so a table missing a value would lose its
// last angle.
const std::vector<double> kAlpha{-20, -15, -10, -5, 0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 70, 80, 90};
const std::vector<double> kCXsb{-0.0101, -0.0101, -0.0101, -0.0101, -0.0101, -0.0358, -0.079,
                                -0.1227, -0.1827, -0.1892, -0.1988, -0.2,    -0.1874, -0.1673,
                                -0.1476, -0.131,  -0.1279, -0.1325, -0.125,  -0.125};
const std::vector<double> kCZsb{-0.3858, -0.3858, -0.3858, -0.3858, -0.3858, -0.2685, -0.3021,
                                -0.4248, -0.2094, -0.0969, 0.0438,  0.0947,  0.0014,  -0.0097,
                                -0.0153, -0.052,  -0.001,  -0.0202, -0.0369, -0.0369};
const std::vector<double> kCmsb{-0.0034, -0.0034, -0.0034, -0.0034, -0.0034, 0.0289,  0.0215,
                                0.0122,  0.0241,  0.0263,  -0.0163, -0.0428, -0.0704, -0.0844,
                                -0.0789, -0.0603, -0.045,  -0.0578, -0.0107, -0.0107};
// The two gear tables split one drag of 0.0344 by the sine (here) and cosine (below) of the angle:
// at 30 degrees they hold -0.0172 and -0.0298.
const std::vector<double> kCZgear{0.0118,  0.0089,  0.006,   0.003,   0,       -0.003,  -0.006,
                                  -0.0089, -0.0118, -0.0145, -0.0172, -0.0197, -0.0221, -0.0243,
                                  -0.0264, -0.0282, -0.0298, -0.0323, -0.0339, -0.0344};
const std::vector<double> kCXgear{-0.0323, -0.0332, -0.0339, -0.0343, -0.0344, -0.0343, -0.0339,
                                  -0.0332, -0.0323, -0.0312, -0.0298, -0.0282, -0.0264, -0.0243,
                                  -0.0221, -0.0197, -0.0172, -0.0118, -0.006,  0};

double At(const engine::AnimationCurve& curve, double α) {
    return curve.Evaluate(static_cast<float>(α));
}
}  // namespace

// Runs before Compute and ApplyForces, which return early until it has. Without two wings that
// have cells, area, span and chord keep their earlier values (0 at first), so the coefficients
// then scale to zero aerodynamic force; the curves are built either way.
void FixedController::Fuselage::Initialize() {
    SkyralisAerofoil* left = _leftWing.get();
    SkyralisAerofoil* right = _rightWing.get();
    double span = 0.0;
    if (left != nullptr && right != nullptr && !left->m_cells.empty() && !right->m_cells.empty()) {
        // The root edge comes from each wing's first cell and the tip edge from its last, so the
        // cells must run from root to tip.
        const auto l = AerofoilDesign::_cellPoints(*left, left->m_cells.front());
        const auto r = AerofoilDesign::_cellPoints(*right, right->m_cells.front());
        const auto lt = AerofoilDesign::_cellPoints(*left, left->m_cells.back());
        const auto rt = AerofoilDesign::_cellPoints(*right, right->m_cells.back());
        const engine::Vector3 lRoot = (l.RL + l.RT) * 0.5f, rRoot = (r.RL + r.RT) * 0.5f;
        const engine::Vector3 lTip = (lt.TL + lt.TT) * 0.5f, rTip = (rt.TL + rt.TT) * 0.5f;
        m_gapSpan = (lRoot - rRoot).magnitude();
        // The strip between the two roots counts as wing. With wings of 20 m² each, a gap of 8 m²
        // and a span of 12 m, the area is 48 m² and the aspect ratio 144 / 48 = 3.
        m_gapArea = MathBase::EstimatePanelSectionArea(l.RL, r.RL, l.RT, r.RT);
        m_wingSpan = (lTip - rTip).magnitude();
        m_wingArea = left->m_area + right->m_area + m_gapArea;
        m_aspectRatio = m_wingSpan * m_wingSpan / m_wingArea;
        liftSlope = left->rootAirfoil && right->rootAirfoil
                        ? 0.5 * (left->rootAirfoil->centerLiftSlope + right->rootAirfoil->centerLiftSlope)
                        : 5.73;
        meanChord = 0.5 * (MathBase::EstimateMeanChord(left->m_rootChord, left->m_tipChord) +
                           MathBase::EstimateMeanChord(right->m_rootChord, right->m_tipChord));
        span = m_wingSpan;
    }
    // The default 10 m reference with 10 percent for each share gives Lf = 2 m, d = 1 m and F = 2;
    // Sfront is the circle of diameter d, about 0.785 m².
    const float ref = m_referenceLength;
    Lf = ref * m_forwardLength / 100.0f + ref * m_rearLength / 100.0f;
    d = ref * m_meanDiameter / 100.0f;
    F = Lf / d;
    Sfront = d * d * 0.7853982f;
    // Body width over span corrects the lift slope: d = 1 and span = 10 give k = 0.1 and a factor
    // of 1.02475, so a slope of 5.73 becomes about 5.87. Without a span the factor is 1.
    const double k = span > 0.0 ? d / span : 0.0;
    δCLδα = 1.0 + 0.25 * k - 0.025 * k * k;
    CLα = liftSlope * δCLδα;

    Cαsb = kAlpha;
    CXsb = kCXsb;
    CZsb = kCZsb;
    Cmsb = kCmsb;
    ΔCXsb = MathBase::PlotCurveArray(Cαsb, CXsb);
    ΔCZsb = MathBase::PlotCurveArray(Cαsb, CZsb);
    ΔCmsb = MathBase::PlotCurveArray(Cαsb, Cmsb);
    ΔCZgear = MathBase::PlotCurveArray(kAlpha, kCZgear);
    ΔCXgear = MathBase::PlotCurveArray(kAlpha, kCXgear);
    initialized = true;
}

// Turns the core's flow state into coefficients, then into the forces that ApplyForces reads, so
// it has to run first in a step.
void FixedController::Fuselage::Compute() {
    FixedController* aircraft = _aircraft.get();
    if (!initialized || aircraft == nullptr || !aircraft->m_core) return;
    const SkyralisCore& core = *aircraft->m_core;
    // Held to the range of the tables, so the curves are not read beyond their end keys.
    const double α = std::clamp(core.α, -20.0, 90.0);

    m_CXsb = At(ΔCXsb, α);
    m_CZsb = At(ΔCZsb, α);
    m_Cmsb = At(ΔCmsb, α);
    // Fixed gear is always fully out and keeps the constant coefficients; otherwise they follow
    // the angle, and m_gearNorm stays as set outside this method.
    if (aircraft->m_gearMode == GearMode::Static) {
        m_gearNorm = 1.0;
    } else {
        m_CZgear = At(ΔCZgear, α);
        m_CXgear = At(ΔCXgear, α);
    }

    βRad = core.βRad;
    Cl = βRad * Clβ;
    if (core.z < 10.0) CY = βRad * CYβ;
    // Each part is weighted by how far it is out: at 5 degrees with m_speedbrakeNorm 0.5 and
    // m_gearNorm 1, CX = -0.0179 - 0.0343 = -0.0522.
    CX = m_CXsb * m_speedbrakeNorm + m_CXgear * m_gearNorm;
    Cm = m_speedbrakeNorm * m_Cmsb;
    Cn = βRad * Cnβ;
    CZ = m_speedbrakeNorm * m_CZsb * 0.1 + m_gearNorm * m_CZgear;

    // Dynamic pressure times wing area turns a coefficient into newtons; a product that is not
    // finite becomes 0 rather than reaching the body.
    const double qS = core.Qdyn * m_wingArea;
    Fx = FiniteOr0(CX * qS);
    Fy = FiniteOr0(CY * qS);
    Fz = FiniteOr0(CZ * qS);
    m_componentForce = {Fx, Fy, Fz};
    // Roll and yaw take the span as their arm, pitch the mean chord.
    m_componentMoment = {FiniteOr0(Cl * qS * m_wingSpan), FiniteOr0(Cm * qS * meanChord),
                         FiniteOr0(Cn * qS * m_wingSpan)};

    const double u = core.u, v = core.v, w = core.w;
    // At u = 0 the division gives an infinity or NaN, and the product with u is NaN, which
    // FiniteOr0 turns into 0. For u = 100 and w = 10, FX = 100 * (3.49125 - 94.325), about -9083.
    FX = FiniteOr0(u * (3.49125 * w * w / std::abs(u) - 0.94325 * std::abs(u)));
    // The bracket is never positive for finite speeds, so FY opposes v, as FZ below opposes w.
    FY = FiniteOr0(v * (-3.773 * std::abs(v) - 3.49125 * std::abs(u)));
    FZ = FiniteOr0(w * (-3.56475 * std::abs(w) - 3.49125 * std::abs(u)));
    m_moment = {0.0, FiniteOr0(0.07898953125 * std::abs(u) * w), FiniteOr0(-0.07898953125 * u * v)};
}

void FixedController::Fuselage::ApplyForces(const engine::Vector3* given) {
    FixedController* aircraft = _aircraft.get();
    engine::Rigidbody* body = aircraft ? aircraft->m_rigidbody.get() : nullptr;
    if (!initialized || body == nullptr) return;
    const engine::Vector3 velocity = body->velocity();
    // Too slow to have a reliable direction: the term along the flight path drops out, while the
    // one along the aircraft's up axis stays.
    const engine::Vector3 along = velocity.magnitude() < 1e-5f ? engine::Vector3::zero() : velocity.normalized();
    // A negative Fx pulls back against the velocity, and a negative Fz pushes towards the
    // aircraft's up.
    const engine::Vector3 f = along * static_cast<float>(Fx) - aircraft->transform()->up() * static_cast<float>(Fz);
    const engine::Vector3 centre = given != nullptr ? *given : body->worldCenterOfMass();
    if (SkyralisCore::keepStepWork && Finite(f) && Finite(centre)) {
        // At the centre of mass the arm is +0 (a finite centre less itself): the same force, and the same zero torque
        // (signed as the cross product signs it), as the general push adds after working the centre out again.
        body->AddForce(f);
        body->AddTorque(engine::Vector3::Cross(engine::Vector3::zero(), f));
    } else {
        body->AddForceAtPosition(f, centre);
    }
}

}  // namespace sortie
