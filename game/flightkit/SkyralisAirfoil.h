#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/math/AnimationCurve.h"

namespace sortie {

// One aerofoil section: its shape figures and its lift, drag and moment coefficients by angle of attack
// (degrees, -90..90). Content shares one section between surfaces.
struct SkyralisAirfoil {
    enum class AirfoilType { Conventional = 0, Supercritical = 1 };

    std::string Identifier;
    // Read by the surfaces.
    double maximumThickness = 0.12;  // thickness over chord
    double leadingEdgeRadius = 0.0;  // percent of chord
    double centerLiftSlope = 5.73;   // per radian
    double stallAngle = 15.0;        // degrees
    double Mcr = 0.7;                // critical Mach number
    engine::AnimationCurve liftCurve;
    engine::AnimationCurve dragCurve;
    engine::AnimationCurve momentCurve;
    // The section's source data and plots, kept for the design tools.
    std::vector<float> x, y, xt, thicknessLocation, tc, xtc;
    double airfoilArea = 0.0;
    std::vector<float> lift, drag, moment, LD, AC, CP, alphas;
    engine::AnimationCurve centerCurve, pressureCurve, CLαCurve, thicknessPlot;
    double maxCd = 0.0, maxClCd = 0.0, aerodynamicCenter = 0.25;
    std::string ReynoldsNumber;
    bool detailed = false;
    double upperStallAngle = 0.0, lowerStallAngle = 0.0, upperLiftLimit = 0.0, lowerLiftLimit = 0.0;
    double liftDragRatio = 0.0, zeroLiftAOA = 0.0;
    double lowerLiftPoint = 0.0, upperLiftPoint = 0.0, lowerAnglePoint = 0.0, upperAnglePoint = 0.0;
    AirfoilType airfoilType = AirfoilType::Conventional;
    double k = 0.95;  // technology factor of the critical-Mach estimate

    // Critical Mach number of the section swept by Λ (degrees) at lift coefficient cl.
    double AnalyseCriticalMachNumber(double Λ, double cl) const;
};

using SkyralisAirfoilRef = std::shared_ptr<const SkyralisAirfoil>;

}  // namespace sortie

namespace sortie::engine {

// A section field: null, or the section's fields (usually {"asset": "Name"}). Clones share the section.
template <>
struct FieldTraits<sortie::SkyralisAirfoilRef> {
    static void Read(const nlohmann::json& j, sortie::SkyralisAirfoilRef& out, FieldReader& r);
};

}  // namespace sortie::engine
