/*
 * Estimates the critical Mach number of a swept section and binds the section record to its JSON
 * keys. A section reference is read either as null or as a newly built section, which the record
 * reader fills and which is then published as a shared pointer to const. The estimate takes only k
 * and maximumThickness from the section; the stored Mcr is a separate figure that it neither reads
 * nor updates.
 */
#include "game/flightkit/SkyralisAirfoil.h"

#include <cmath>
#include <numbers>

#include "engine/core/Register.h"

namespace sortie {

double SkyralisAirfoil::AnalyseCriticalMachNumber(double Λ, double cl) const {
    // std::cos wants radians. The cosine is even, so forward and aft sweep of the same size give
    // the same result; towards 90 degrees c nears zero and the two quotients below grow without
    // bound.
    const double c = std::cos(Λ * std::numbers::pi / 180.0);
    // With the default k 0.95 and thickness 0.12, no sweep and cl 0.5: 0.95 - 0.108 - 0.05 - 0.12
    // = 0.672.
    return k - 0.108 * c - 0.1 * cl / (c * c) - maximumThickness / c;
}

}  // namespace sortie

namespace sortie::engine {

void FieldTraits<sortie::SkyralisAirfoilRef>::Read(const nlohmann::json& j, sortie::SkyralisAirfoilRef& out,
                                                   FieldReader& r) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    // A new object is filled rather than the one out may already hold, so other holders of the old
    // section see no change.
    auto section = std::make_shared<sortie::SkyralisAirfoil>();
    RecordTraits<sortie::SkyralisAirfoil>::Read(j, *section, r);
    // Assigned only after the read has finished: if that throws, out keeps its former section.
    out = std::move(section);
}

}  // namespace sortie::engine

SORTIE_RECORD(sortie::SkyralisAirfoil) {
    using sortie::SkyralisAirfoil;
    c.Field("Identifier", &SkyralisAirfoil::Identifier);
    c.Field("maximumThickness", &SkyralisAirfoil::maximumThickness);
    c.Field("leadingEdgeRadius", &SkyralisAirfoil::leadingEdgeRadius);
    c.Field("centerLiftSlope", &SkyralisAirfoil::centerLiftSlope);
    c.Field("stallAngle", &SkyralisAirfoil::stallAngle);
    c.Field("Mcr", &SkyralisAirfoil::Mcr);
    c.Field("liftCurve", &SkyralisAirfoil::liftCurve);
    c.Field("dragCurve", &SkyralisAirfoil::dragCurve);
    c.Field("momentCurve", &SkyralisAirfoil::momentCurve);
    c.Field("x", &SkyralisAirfoil::x);
    c.Field("y", &SkyralisAirfoil::y);
    c.Field("xt", &SkyralisAirfoil::xt);
    c.Field("thicknessLocation", &SkyralisAirfoil::thicknessLocation);
    c.Field("tc", &SkyralisAirfoil::tc);
    c.Field("xtc", &SkyralisAirfoil::xtc);
    c.Field("airfoilArea", &SkyralisAirfoil::airfoilArea);
    c.Field("lift", &SkyralisAirfoil::lift);
    c.Field("drag", &SkyralisAirfoil::drag);
    c.Field("moment", &SkyralisAirfoil::moment);
    c.Field("LD", &SkyralisAirfoil::LD);
    c.Field("AC", &SkyralisAirfoil::AC);
    c.Field("CP", &SkyralisAirfoil::CP);
    c.Field("alphas", &SkyralisAirfoil::alphas);
    c.Field("centerCurve", &SkyralisAirfoil::centerCurve);
    c.Field("pressureCurve", &SkyralisAirfoil::pressureCurve);
    c.Field("CLαCurve", &SkyralisAirfoil::CLαCurve);
    c.Field("thicknessPlot", &SkyralisAirfoil::thicknessPlot);
    c.Field("maxCd", &SkyralisAirfoil::maxCd);
    c.Field("maxClCd", &SkyralisAirfoil::maxClCd);
    c.Field("aerodynamicCenter", &SkyralisAirfoil::aerodynamicCenter);
    c.Field("ReynoldsNumber", &SkyralisAirfoil::ReynoldsNumber);
    c.Field("detailed", &SkyralisAirfoil::detailed);
    c.Field("upperStallAngle", &SkyralisAirfoil::upperStallAngle);
    c.Field("lowerStallAngle", &SkyralisAirfoil::lowerStallAngle);
    c.Field("upperLiftLimit", &SkyralisAirfoil::upperLiftLimit);
    c.Field("lowerLiftLimit", &SkyralisAirfoil::lowerLiftLimit);
    c.Field("liftDragRatio", &SkyralisAirfoil::liftDragRatio);
    c.Field("zeroLiftAOA", &SkyralisAirfoil::zeroLiftAOA);
    c.Field("lowerLiftPoint", &SkyralisAirfoil::lowerLiftPoint);
    c.Field("upperLiftPoint", &SkyralisAirfoil::upperLiftPoint);
    c.Field("lowerAnglePoint", &SkyralisAirfoil::lowerAnglePoint);
    c.Field("upperAnglePoint", &SkyralisAirfoil::upperAnglePoint);
    // The estimate does not branch on the type; a supercritical section differs there only through
    // its k and thickness.
    c.Field("airfoilType", &SkyralisAirfoil::airfoilType);
    c.Field("k", &SkyralisAirfoil::k);
}
