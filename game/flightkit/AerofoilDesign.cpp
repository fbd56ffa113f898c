/*
 * Divides an aerofoil along its span into cells and works out their corners, areas, sweep, control
 * chords and efficiency curves, all stored on the foil and its cells. AnalyseAtLoad shows the
 * order needed: AnalyseCell until the cell count fits, AnalyseDimension twice, AnalyseCellControl,
 * then the curves. Corners are stored in local space and turned back into world space by
 * _cellPoints, on which the later steps build. The hinge, Reynolds number and drag functions at
 * the end keep no state; they are split so that callers can reuse partial results.
 */
#include "game/flightkit/AerofoilDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/flightkit/MathBase.h"

namespace sortie {

namespace {

using engine::Quaternion;
using engine::Vector3;
using Foil = SkyralisAerofoil;
using Cell = SkyralisAerofoil::Cell;

constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kDeg = 180.0 / std::numbers::pi;

Vector3 Scaled(const Vector3& v, double f) {
    return v * static_cast<float>(f);
}

// The local forward axis turned by the twist about the local right axis, then by the dihedral about the local
// forward axis, then into the world.
Vector3 ChordDirection(const Quaternion& world, double twist, double dihedral) {
    // The right-hand factor of a quaternion product acts first, so swapping the two would apply
    // the dihedral before the twist and give another direction.
    const Quaternion local = Quaternion::AngleAxis(static_cast<float>(dihedral), Vector3::forward()) *
                             Quaternion::AngleAxis(static_cast<float>(twist), Vector3::right());
    return world * (local * Vector3::forward());
}

engine::AnimationCurve Curve(std::initializer_list<std::pair<double, double>> keys) {
    std::vector<engine::Keyframe> k;
    k.reserve(keys.size());
    for (const auto& [x, y] : keys)
        k.push_back({static_cast<float>(x), static_cast<float>(y)});
    return engine::AnimationCurve(k);
}

// A section list counts for the flags only when it has one entry per cell and the surface has at least 3 cells.
bool MarkedForFlags(const std::vector<bool>& sections, int n, std::size_t i) {
    return static_cast<int>(sections.size()) == n && n >= 3 && sections[i];
}

// Unlike MarkedForFlags, this accepts surfaces of one or two cells and lists of other lengths, so
// chords can be laid out for a cell whose flag stays off.
bool Marked(const std::vector<bool>& sections, std::size_t i) {
    return i < sections.size() && sections[i];
}

void Empty(std::vector<bool>& sections, int n) {
    sections.assign(static_cast<std::size_t>(std::max(n, 0)), false);
}

// What AnalyseSurface needs to treat the four kinds of surface alike. The sections pointer refers
// to a list on the foil and is not owned; the percentages place the hinge along the root and tip
// chords.
struct SectionLayout {
    AerofoilDesign::Surface surface;
    AerofoilDesign::SurfaceType type;
    AerofoilDesign::SurfaceMode mode;
    const std::vector<bool>* sections;
    double rootPercent, tipPercent;
};

double RootCorrection(const Cell& c, AerofoilDesign::Surface s) {
    switch (s) {
        case AerofoilDesign::Surface::Control:
            return c.m_controlRootCorrection;
        case AerofoilDesign::Surface::Flap:
            return c.m_flapRootCorrection;
        case AerofoilDesign::Surface::Slat:
            return c.m_slatRootCorrection;
        case AerofoilDesign::Surface::Spoiler:
            return c.m_spoilerRootCorrection;
    }
    // Reached only if the value matches none of the enumerators; no correction is then applied.
    return 0.0;
}

double TipCorrection(const Cell& c, AerofoilDesign::Surface s) {
    switch (s) {
        case AerofoilDesign::Surface::Control:
            return c.m_controlTipCorrection;
        case AerofoilDesign::Surface::Flap:
            return c.m_flapTipCorrection;
        case AerofoilDesign::Surface::Slat:
            return c.m_slatTipCorrection;
        case AerofoilDesign::Surface::Spoiler:
            return c.m_spoilerTipCorrection;
    }
    return 0.0;
}

// Lays one kind of section out over its marked cells and stores the chord ratios.
void AnalyseSurface(Foil& foil, const SectionLayout& layout) {
    auto& cells = foil.m_cells;
    const int n = static_cast<int>(cells.size());
    if (n == 0) return;
    // The hinge line spans the whole surface, from the root of the first cell to the tip of the
    // last, even when only some cells between are marked.
    const auto first = AerofoilDesign::_cellPoints(foil, cells.front());
    const auto last = AerofoilDesign::_cellPoints(foil, cells.back());
    const bool fromLeading = layout.type == AerofoilDesign::SurfaceType::leadingEdge;
    // The surface's hinge line, from its root chord to its tip chord.
    const Vector3 hingeRoot = fromLeading
                                  ? MathBase::EstimateSectionPosition(first.RL, first.RT, layout.rootPercent / 100)
                                  : MathBase::EstimateSectionPosition(first.RT, first.RL, layout.rootPercent / 100);
    const Vector3 hingeTip = fromLeading ? MathBase::EstimateSectionPosition(last.TL, last.TT, layout.tipPercent / 100)
                                         : MathBase::EstimateSectionPosition(last.TT, last.TL, layout.tipPercent / 100);
    for (int i = 0; i < n; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        if (!Marked(*layout.sections, ui)) continue;
        Cell& cell = cells[ui];
        const auto p = AerofoilDesign::_cellPoints(foil, cell);
        double rootCorrection = RootCorrection(cell, layout.surface);
        double tipCorrection = TipCorrection(cell, layout.surface);
        // Neighbouring cells share a chord, so the inboard neighbour's tip correction also moves
        // this cell's root: 2 here and 3 there shift the hinge by 5 percent of the chord.
        if (i > 0) rootCorrection += TipCorrection(cells[ui - 1], layout.surface);
        if (i > 0 && i < n - 1) tipCorrection += RootCorrection(cells[ui + 1], layout.surface);

        // Hinge point on this cell's chord at one end; returns the distances hinge-trailing and hinge-leading.
        auto end = [&](double f, const Vector3& lead, const Vector3& trail, double correction, double& toTrailing,
                       double& toLeading) {
            Vector3 hinge;
            if (layout.mode == AerofoilDesign::SurfaceMode::_floating) {
                // A floating surface takes its hinge straight from the cell's own chord, measured
                // from the leading edge; the hinge line and the corrections play no part.
                hinge = MathBase::EstimateSectionPosition(lead, trail, foil.m_spoilerHinge / 100);
            } else {
                // A fixed surface is first measured on a straight outline between the outermost
                // chords at span fraction f. The resulting fraction is then carried over to the
                // cell's real chord, which may be tapered or swept differently.
                const Vector3 surfLead = MathBase::EstimateSectionPosition(first.RL, last.TL, f);
                const Vector3 surfTrail = MathBase::EstimateSectionPosition(first.RT, last.TT, f);
                const Vector3 surfHinge = MathBase::EstimateSectionPosition(hingeRoot, hingeTip, f);
                const double chord = Vector3::Distance(surfLead, surfTrail);
                // With the hinge 0.5 m from the trailing edge of a 2 m chord and a correction of 5
                // percent, the fraction is (0.5 + 0.1) / 2 = 0.3. A chord of zero length would
                // divide by zero, hence FiniteOr0, and the clamp keeps the hinge between the two
                // edges.
                const double fraction = std::clamp(
                    FiniteOr0((Vector3::Distance(surfHinge, surfTrail) + chord * correction / 100) / chord), 0.0, 1.0);
                hinge = MathBase::EstimateSectionPosition(trail, lead, fraction);
            }
            toTrailing = Vector3::Distance(hinge, trail);
            toLeading = Vector3::Distance(hinge, lead);
        };
        double dRoot = 0, lRoot = 0, dTip = 0, lTip = 0;
        end(cell._frc, p.RL, p.RT, rootCorrection, dRoot, lRoot);
        end(cell._ftc, p.TL, p.TT, tipCorrection, dTip, lTip);
        switch (layout.surface) {
            case AerofoilDesign::Surface::Control:
                // The root and tip values are kept in percent of the cell's chords, while their
                // mean is scaled back to a fraction; readers must not mix the two.
                cell._controlRootChord = 100 * dRoot / cell.m_rootChord;
                cell._controlTipChord = 100 * dTip / cell.m_tipChord;
                cell.m_controlChord = MathBase::EstimateMeanChord(cell._controlRootChord, cell._controlTipChord) * 0.01;
                break;
            case AerofoilDesign::Surface::Flap:
                cell._flapRootChord = 100 * dRoot / cell.m_rootChord;
                cell._flapTipChord = 100 * dTip / cell.m_tipChord;
                cell.m_flapChord = MathBase::EstimateMeanChord(cell._flapRootChord, cell._flapTipChord) * 0.01;
                break;
            case AerofoilDesign::Surface::Slat:
                // A slat's chord is the part ahead of its hinge (the leading-edge percent), not the rest of the
                // chord behind it: the slat lift table is keyed on slat chords of 1 to 40 % of the chord.
                cell.m_slatChord = MathBase::EstimateMeanChord(lRoot / cell.m_rootChord, lTip / cell.m_tipChord);
                break;
            case AerofoilDesign::Surface::Spoiler:
                // The spoiler covers m_spoilerChord percent of the length behind its hinge: with 1
                // m behind the hinge, 50 percent and a 2 m chord, the ratio at that end is 0.25.
                cell.m_spoilerChord = MathBase::EstimateMeanChord(dRoot * foil.m_spoilerChord / 100 / cell.m_rootChord,
                                                                  dTip * foil.m_spoilerChord / 100 / cell.m_tipChord);
                break;
        }
    }
}

}  // namespace

// Places the cells from root to tip and returns true once their number equals the subdivision. A
// false result with a subdivision of one or more means that the caller has to call again.
bool AerofoilDesign::AnalyseCell(Foil& foil) {
    auto& cells = foil.m_cells;
    const int n = foil.subdivision;
    if (n < 1) {
        // Fewer than one cell is no cell at all: the surface keeps none and its analyses stop until the content
        // gives it a subdivision of one or more.
        cells.clear();
        engine::Debug::LogError("Aerofoil " + foil.gameObject()->name + " has a subdivision of " + std::to_string(n) +
                                ": it needs at least one cell, so it has none and is not analysed");
        return false;
    }
    // One cell is added or removed per call, so going from 2 to 5 cells takes three calls, the
    // third of which carries on to the geometry. All cells are marked for reset, since adjustments
    // made for the old division would no longer sit at the same place on the span.
    if (static_cast<int>(cells.size()) != n) {
        if (static_cast<int>(cells.size()) < n)
            cells.emplace_back();
        else
            cells.erase(cells.begin() + (n - 1));
        for (Cell& c : cells)
            c.m_reset = true;
        if (static_cast<int>(cells.size()) != n) return false;
    }
    engine::Transform* t = foil.transform();
    const Quaternion rotation = t->rotation();
    const Vector3 right = t->right(), forward = t->forward(), up = t->up();
    const double s = foil.m_section;
    const double Cr = foil.m_rootChord;
    Vector3 prevTL, prevTT;
    for (int i = 0; i < n; ++i) {
        Cell& c = cells[static_cast<std::size_t>(i)];
        // The reset is carried out here and not where it is requested, so a request takes effect
        // in the next pass and clears the cell's own adjustments once.
        if (c.m_reset) {
            c.m_reset = false;
            c.m_spanFill = c.m_taper = c.m_sweep = c.m_twist = c.m_dihedral = 0.0;
        }
        // A span of 6 m in 4 cells gives 1.5 m each; a fill value of 10 shortens that cell to 1.35
        // m.
        c.m_span = foil.m_span / n * (100.0 - c.m_spanFill) / 100.0;
        c._frc = static_cast<double>(i) / n;
        c._ftc = static_cast<double>(i + 1) / n;
        c._mfx = (i + 0.5) / n;
        // The first cell starts at the transform and the others at their inboard neighbour's tip,
        // so the loop must run outward and a change to one cell moves those beyond it.
        if (i == 0) {
            c.m_rootCenter = t->position();
            c.m_rθ = 0.0;
            c._dihedral = c.m_dihedral;
            c.m_rootChord = Cr;
        } else {
            const Cell& prev = cells[static_cast<std::size_t>(i - 1)];
            c.m_rootCenter = prev.m_tipCenter;
            c.m_rθ = prev.m_tθ;
            c._dihedral = prev.m_dihedral + c.m_dihedral;
            c.m_rootChord = prev.m_tipChord;
        }
        // The surface's twist grows evenly toward the tip: 4 degrees over 4 cells gives 1, 2, 3
        // and 4 at the cell tips, with the cell's own twist added on top.
        c.m_tθ = c.m_twist + foil._twist * (i + 1) / n;
        // m_section also scales the offset to the right below, but not the sweep or the rise, so a
        // value of -1 mirrors the surface to the other side.
        const Vector3 rootDir = ChordDirection(rotation, c.m_rθ, c._dihedral * s);
        const Vector3 tipDir = ChordDirection(rotation, c.m_tθ, c._dihedral * s);
        // A positive sweep value moves the tip forward and a negative one back: a 1 m span at -45
        // degrees puts the tip centre 1 m behind the root centre.
        c.m_tipCenter = c.m_rootCenter + Scaled(right, c.m_span * s) +
                        Scaled(forward, c.m_span * std::tan((foil._sweep + c.m_sweep) * kRad)) +
                        Scaled(up, c.m_span * std::tan(c._dihedral * kRad));
        // The surface taper is interpolated along the span, then the cell's own taper is taken
        // off. A 2 m root with 50 percent taper over 4 cells gives 1.75 m at the first tip and 1 m
        // at the last; a cell taper of 10 cuts the first to 1.575 m.
        c.m_tipChord = (100.0 - c.m_taper) / 100.0 * (Cr + (Cr * (100.0 - foil.m_taper) / 100.0 - Cr) * (i + 1) / n);
        Vector3 RL, RT;
        // Only the first root chord is built from its centre. Later cells take over the exact tip
        // corners of the cell before, so that no gap opens between them.
        if (i == 0) {
            RL = c.m_rootCenter + Scaled(rootDir, Cr / 2);
            RT = c.m_rootCenter - Scaled(rootDir, Cr / 2);
            foil.leadingRoot = RL;
        } else {
            RL = prevTL;
            RT = prevTT;
        }
        const Vector3 TL = c.m_tipCenter + Scaled(tipDir, c.m_tipChord / 2);
        const Vector3 TT = c.m_tipCenter - Scaled(tipDir, c.m_tipChord / 2);
        // Three quarters of the way from the trailing to the leading edge is the quarter-chord
        // point.
        c.m_quater_root = RT + (RL - RT) * 0.75f;
        c.m_quater_tip = TT + (TL - TT) * 0.75f;
        c.m_quaterCenter = (c.m_quater_root + c.m_quater_tip) * 0.5f;
        // Local corners stay valid when the aircraft moves or turns, so the division need not be
        // repeated for that.
        c.m_leading_rootLocal = t->InverseTransformPoint(RL);
        c.m_trailing_rootLocal = t->InverseTransformPoint(RT);
        c.m_leading_tipLocal = t->InverseTransformPoint(TL);
        c.m_trailing_tipLocal = t->InverseTransformPoint(TT);
        prevTL = TL;
        prevTT = TT;
    }
    return true;
}

// Recomputes each cell's areas, angles and flags and the surface's sums, which are zeroed first so
// that repeated calls do not add up. It returns without changes unless AnalyseCell has brought the
// cell count in line with the subdivision.
void AerofoilDesign::AnalyseDimension(Foil& foil) {
    const int n = foil.subdivision;
    if (n < 1 || static_cast<int>(foil.m_cells.size()) != n) return;
    foil.SWf = foil.SWc = foil.m_area = foil.m_wettedArea = 0.0;
    const Vector3 forward = foil.transform()->forward();
    // The aspect ratio is an input here and is rewritten after the loop, so the factors of this
    // pass rest on the value found by the previous one.
    const double AR = foil.m_aspectRatio;
    const bool sections = foil.rootAirfoil && foil.tipAirfoil;
    const bool controllable = foil.controlState == Foil::ControlType::Controllable;
    const bool wing = foil.m_foilType == Foil::AerofoilType::Wing;
    for (std::size_t i = 0; i < foil.m_cells.size(); ++i) {
        Cell& c = foil.m_cells[i];
        const CellPoints p = _cellPoints(foil, c);
        c.m_controlChord = c.m_flapChord = c.m_slatChord = c.m_spoilerChord = 0.0;
        c.λ = c.m_tipChord / foil.m_rootChord;
        const Vector3 quarterRoot = p.RT + (p.RL - p.RT) * 0.75f;
        const Vector3 quarterTip = p.TT + (p.TL - p.TT) * 0.75f;
        // Positive angles mean that the tip lies behind the root: 1 m back over a span of 1 m
        // gives 45 degrees. atan2 also copes with a span of zero.
        c.ᴧLE = std::atan2(Vector3::Dot(forward, p.RL - p.TL), c.m_span) * kDeg;
        c.ᴧQT = std::atan2(Vector3::Dot(forward, quarterRoot - quarterTip), c.m_span) * kDeg;
        const double tanQ = std::tan(c.ᴧQT * kRad);
        // For an aspect ratio of 6 without sweep this is 2 / (2 - 6 + sqrt(40)), about 0.86; sweep
        // enlarges the root and lowers the result.
        c.m_e = 2.0 / (2.0 - AR + std::sqrt(AR * AR * (tanQ * tanQ + 1.0) + 4.0));
        // An aspect ratio of 6 gives 6 / (6 + 2 * 10 / 8), about 0.706, and larger ratios bring
        // the factor nearer to 1.
        c.m_ARf = AR / (AR + 2.0 * (AR + 4.0) / (AR + 2.0));
        c.m_area = MathBase::EstimatePanelSectionArea(p.RL, p.TL, p.RT, p.TT);
        c.m_meanChord = MathBase::EstimateMeanChord(c.m_rootChord, c.m_tipChord);
        c.groundAxis = Vector3(0.0f, -1.0f, 0.0f);
        // Both corrections use the quarter-chord sweep. Without sweep YoungLE gives 1 but DATCOM
        // gives 0.92, so changing the method alters straight wings too.
        switch (foil.sweepCorrectionMethod) {
            case Foil::SweepCorrection::YoungLE:
                c.m_Kθ = std::cos(c.ᴧQT * kRad);
                break;
            case Foil::SweepCorrection::DATCOM: {
                const double cq = std::cos(std::abs(c.ᴧQT) * kRad);
                c.m_Kθ = std::pow(cq, 0.75) * (1.0 - 0.08 * cq * cq);
                break;
            }
            case Foil::SweepCorrection::None:
                c.m_Kθ = 1.0;
                break;
        }
        foil.m_area += c.m_area;
        foil.m_wettedArea += c.m_wettedArea;  // last pass's value: the totals settle on the second pass
        if (sections) {
            // Section data is blended from root to tip at the middle of the cell. A thickness of
            // 0.12 makes the wetted area about 2.04 times the plan area.
            c.m_effectiveThickness = MathBase::EstimateSection(foil.rootAirfoil->maximumThickness,
                                                               foil.tipAirfoil->maximumThickness, c._mfx);
            c.m_wettedArea = c.m_area * (1.977 + 0.52 * c.m_effectiveThickness);
            c.m_edgeRadius = MathBase::EstimateSection(foil.rootAirfoil->leadingEdgeRadius,
                                                       foil.tipAirfoil->leadingEdgeRadius, c._mfx);
            c.m_liftSlope =
                MathBase::EstimateSection(foil.rootAirfoil->centerLiftSlope, foil.tipAirfoil->centerLiftSlope, c._mfx);
        } else {
            // With either airfoil absent there is no section data to blend, so a fixed slope is
            // used; the cell's thickness, edge radius and wetted area keep their earlier values.
            c.m_liftSlope = 5.73;
        }
        // The flags follow from the foil's states, its analysis methods and the designer's marks.
        // SWc and SWf add up the wetted area of the cells flagged for controls and flaps; a cell
        // flagged for both counts in both.
        if (controllable) {
            if (foil.surfaceType == Foil::SurfaceType::Inactive ||
                foil.availableControls == Foil::AvailableControls::SecondaryOnly ||
                foil.controlAnalysis == Foil::AnalysisMethod::NumericOnly) {
                c.m_controlActive = false;
            } else {
                c.m_controlActive = MarkedForFlags(foil.m_controlSections, n, i);
                if (c.m_controlActive) foil.SWc += c.m_wettedArea;
            }
            if (foil.flapState != Foil::ControlState::Active || !wing ||
                foil.flapAnalysis == Foil::AnalysisMethod::NumericOnly) {
                c.m_flapActive = false;
            } else {
                c.m_flapActive = MarkedForFlags(foil.m_flapSections, n, i);
                if (c.m_flapActive) foil.SWf += c.m_wettedArea;
            }
            c.m_slatActive =
                foil.slatState == Foil::ControlState::Active && wing && MarkedForFlags(foil.m_slatSections, n, i);
        } else {
            c.m_controlActive = false;
            c.m_flapActive = false;
        }
    }
    // A degenerate (zero-area) surface keeps its last aspect ratio rather than turning it infinite.
    if (foil.m_area > 0.0) foil.m_aspectRatio = foil.m_span * foil.m_span / foil.m_area;
    // The section that stalls first sets the limit: 15 and 13 degrees give 13.
    if (sections) foil.m_stallAngle = std::min(foil.rootAirfoil->stallAngle, foil.tipAirfoil->stallAngle);
}

void AerofoilDesign::AnalyseCellControl(Foil& foil, bool) {
    const int n = foil.subdivision;
    if (n < 1) return;  // no cells to lay sections over; the designer's marks are kept for a valid subdivision
    // A list whose length differs from the subdivision is emptied, so changing the number of cells
    // discards the marks rather than shifting them to other parts of the span.
    for (auto* sections :
         {&foil.m_controlSections, &foil.m_flapSections, &foil.m_slatSections, &foil.m_spoilerSections})
        if (static_cast<int>(sections->size()) != n) Empty(*sections, n);
    const auto controls = foil.availableControls;
    // An inactive surface skips the layout but keeps its marks, whereas SecondaryOnly clears them.
    if (foil.surfaceType != Foil::SurfaceType::Inactive && controls != Foil::AvailableControls::SecondaryOnly) {
        AnalyseSurface(foil, {Surface::Control, SurfaceType::trailingEdge, SurfaceMode::_fixed, &foil.m_controlSections,
                              foil.m_controlRootChord, foil.m_controlTipChord});
    } else if (controls == Foil::AvailableControls::SecondaryOnly) {
        Empty(foil.m_controlSections, n);
    }
    // The marks of the three secondary surfaces are wiped, not merely ignored, so they have to be
    // set again if the foil later allows those surfaces.
    if (controls == Foil::AvailableControls::PrimaryOnly) {
        Empty(foil.m_flapSections, n);
        Empty(foil.m_slatSections, n);
        Empty(foil.m_spoilerSections, n);
        return;
    }
    if (foil.flapState == Foil::ControlState::Active)
        AnalyseSurface(foil, {Surface::Flap, SurfaceType::trailingEdge, SurfaceMode::_fixed, &foil.m_flapSections,
                              foil.m_flapRootChord, foil.m_flapTipChord});
    if (foil.slatState == Foil::ControlState::Active)
        AnalyseSurface(foil, {Surface::Slat, SurfaceType::leadingEdge, SurfaceMode::_fixed, &foil.m_slatSections,
                              foil.m_slatRootChord, foil.m_slatTipChord});
    // The hinge percentage passed here is not what places the spoiler: in floating mode
    // AnalyseSurface reads m_spoilerHinge itself.
    if (foil.spoilerState == Foil::ControlState::Active)
        AnalyseSurface(foil, {Surface::Spoiler, SurfaceType::trailingEdge, SurfaceMode::_floating,
                              &foil.m_spoilerSections, foil.m_spoilerHinge, foil.m_spoilerHinge});
}

namespace {
// Efficiency in percent by knots, one key every 50 m/s from the speed of full deflection up to 1000 m/s.
engine::AnimationCurve EfficiencyCurve(double torque, double area, double& nullPoint, double& lockPoint,
                                       double& fullPoint) {
    // The three speeds belong to the factors 0.01, 0.1 and 1.0 and are handed back to the caller;
    // the last is also where the curve starts.
    nullPoint = MathBase::EstimateEfficiencySpeed(0.01, area, torque);
    lockPoint = MathBase::EstimateEfficiencySpeed(0.1, area, torque);
    fullPoint = MathBase::EstimateEfficiencySpeed(1.0, area, torque);
    std::vector<engine::Keyframe> keys;
    // Starting at 200 m/s the loop makes 16 keys, from 200 to 950; a start at 1000 or more leaves
    // the curve without keys. The factor 1.944 turns m/s into knots. The minimum keeps rounding at
    // the first key from pushing the argument of asin above 1, where it has no value.
    for (double v = fullPoint; v < 1000.0; v += 50.0)
        keys.push_back({static_cast<float>(v * 1.944),
                        static_cast<float>(100.0 * std::asin(std::min(1.0, torque / (v * v * area))) * kDeg)});
    return engine::AnimationCurve(keys);
}
}  // namespace

// Overwrites the control and flap curves and their speed points where the area is above zero, the
// surface is in use and the available controls allow it. Otherwise the old curve and speeds stay
// as they are.
void AerofoilDesign::PlotControlEffectiveness(Foil& foil) {
    if (foil.m_controlArea > 0.0 && foil.surfaceType != Foil::SurfaceType::Inactive &&
        foil.availableControls != Foil::AvailableControls::SecondaryOnly)
        foil._controlEfficiencyCurve =
            EfficiencyCurve(foil._maximumControlTorque, foil.m_controlArea, foil._controlNullPoint,
                            foil._controlLockPoint, foil._controlFullPoint);
    if (foil.m_flapArea > 0.0 && foil.availableControls != Foil::AvailableControls::PrimaryOnly &&
        foil.flapState == Foil::ControlState::Active)
        foil._flapEfficiencyCurve = EfficiencyCurve(foil._maximumFlapTorque, foil.m_flapArea, foil._flapNullPoint,
                                                    foil._flapLockPoint, foil._flapFullPoint);
}

// Only raises the flags; the adjustments themselves remain until the next AnalyseCell clears them.
void AerofoilDesign::ResetCells(Foil& foil) {
    for (Cell& c : foil.m_cells)
        c.m_reset = true;
}

// Fills the foil with fixed lookup tables that do not depend on its dimensions. The first group is
// for controllable foils other than Balance; the slat group depends on the argument alone.
void AerofoilDesign::PlotControlCurves(Foil& foil, bool slat) {
    if (foil.controlState == Foil::ControlType::Controllable && foil.m_foilType != Foil::AerofoilType::Balance) {
        foil.clBaseCurve =
            Curve({{6.0144, 0.9199},  {6.5054, 0.8883},  {6.852, 0.868},    {7.2274, 0.8455},  {7.6462, 0.8252},
                   {8.0505, 0.8117},  {8.4693, 0.805},   {9.1047, 0.8051},  {9.8267, 0.8052},  {10.491, 0.828},
                   {11.083, 0.8553},  {11.704, 0.8938},  {12.2238, 0.9301}, {12.7726, 0.9619}, {13.2202, 1.0027},
                   {13.639, 1.0458},  {14.1733, 1.1002}, {14.5921, 1.1455}, {15.0108, 1.1954}, {15.4007, 1.2429},
                   {15.8339, 1.2905}, {16.2383, 1.3404}, {16.657, 1.3902},  {17.1336, 1.4446}, {17.5812, 1.4832},
                   {17.9134, 1.5172}});
        // k1, k2 and k3 start at 0 and climb to about 1, but over different input ranges: up to
        // about 23.9, 60 and 1. A key copied from one to another would be out of scale.
        foil.k1Curve = Curve({{0, 0},
                              {0.8361, 0.089},
                              {1.5174, 0.1572},
                              {2.1677, 0.2166},
                              {2.9729, 0.2759},
                              {3.9948, 0.3383},
                              {4.9858, 0.4006},
                              {6.0077, 0.463},
                              {7.0606, 0.5224},
                              {8.1445, 0.5788},
                              {9.2903, 0.6263},
                              {10.3432, 0.665},
                              {11.3652, 0.7007},
                              {12.449, 0.7393},
                              {13.471, 0.7691},
                              {14.5239, 0.8018},
                              {15.5148, 0.8286},
                              {16.5058, 0.8554},
                              {17.6206, 0.8762},
                              {18.5187, 0.8941},
                              {19.5097, 0.915},
                              {20.6555, 0.9359},
                              {21.6155, 0.9597},
                              {22.5755, 0.9746},
                              {23.9381, 0.9955}});
        foil.k2Curve = Curve({{0, 0},
                              {2.2607, 0.0772},
                              {3.6007, 0.1269},
                              {5.2748, 0.1766},
                              {7.2011, 0.2483},
                              {9.5442, 0.309},
                              {11.9714, 0.3779},
                              {14.0639, 0.4386},
                              {16.323, 0.491},
                              {18.6653, 0.5407},
                              {21.0916, 0.5959},
                              {23.8518, 0.6483},
                              {26.4446, 0.6952},
                              {29.0375, 0.7448},
                              {31.7972, 0.789},
                              {34.9739, 0.8248},
                              {37.649, 0.8552},
                              {40.4075, 0.8828},
                              {43.0821, 0.9048},
                              {46.0908, 0.9269},
                              {48.8487, 0.9462},
                              {52.1074, 0.96},
                              {55.1994, 0.9793},
                              {57.7062, 0.9903},
                              {60.0458, 1.0014}});
        foil.k3Curve =
            Curve({{0, 0},           {0.0445, 0.0648}, {0.0915, 0.1296}, {0.1288, 0.1782}, {0.1613, 0.2245},
                   {0.1974, 0.2708}, {0.236, 0.3148},  {0.2841, 0.3727}, {0.3226, 0.4167}, {0.3611, 0.456},
                   {0.3948, 0.4977}, {0.4297, 0.5324}, {0.4634, 0.5671}, {0.4971, 0.6088}, {0.5392, 0.6458},
                   {0.591, 0.6921},  {0.6319, 0.7292}, {0.6824, 0.7708}, {0.7257, 0.8079}, {0.769, 0.8472},
                   {0.8124, 0.8773}, {0.8581, 0.9097}, {0.9002, 0.9375}, {0.9399, 0.963},  {0.9976, 0.9977}});
    }
    if (!slat) return;
    foil.liftDeltaCurve = Curve({{0.0125, 0.0063},
                                 {0.025, 0.0101},
                                 {0.0412, 0.0132},
                                 {0.0587, 0.016},
                                 {0.0774, 0.0182},
                                 {0.0961, 0.0207},
                                 {0.1173, 0.0227},
                                 {0.1398, 0.0244},
                                 {0.1672, 0.026},
                                 {0.1984, 0.0279},
                                 {0.2296, 0.0294},
                                 {0.259, 0.0306},
                                 {0.2883, 0.0316},
                                 {0.3183, 0.0324},
                                 {0.3482, 0.0331},
                                 {0.3757, 0.0337},
                                 {0.3994, 0.034}});
    // This table rises to 1.705 at 0.0902 and falls again after it, so one output can belong to
    // two inputs.
    foil.nMaxCurve =
        Curve({{0, 0.675},      {0.0063, 0.765}, {0.0139, 0.88},  {0.0215, 0.985}, {0.0293, 1.105}, {0.0382, 1.23},
               {0.0454, 1.34},  {0.053, 1.45},   {0.0618, 1.565}, {0.07, 1.65},    {0.0795, 1.7},   {0.0902, 1.705},
               {0.1022, 1.675}, {0.1158, 1.595}, {0.1271, 1.485}, {0.1394, 1.375}, {0.1502, 1.275}, {0.1603, 1.18},
               {0.1691, 1.1},   {0.1804, 1},     {0.2003, 0.815}});
    // The first key lies slightly below zero, so a lookup at 0 falls between two keys.
    foil.nDeltaCurve = Curve({{-0.0482, 0.9988},
                              {5.0513, 0.9953},
                              {9.9183, 1.0059},
                              {14.844, 1.0024},
                              {19.0775, 0.9318},
                              {22.3273, 0.8329},
                              {25.6939, 0.7165},
                              {29.4085, 0.5929},
                              {32.0784, 0.5012},
                              {34.8647, 0.4024}});
}

// Shares its name with the function that plots a foil's efficiency, but takes no foil and returns
// a fixed curve, falling from 0.8 at 0 to 0.338 at 69.71.
engine::AnimationCurve AerofoilDesign::PlotControlEffectiveness() {
    return Curve({{0, 0.8},
                  {9.862, 0.803},
                  {14.315, 0.769},
                  {18.244, 0.717},
                  {20.94, 0.652},
                  {24.246, 0.584},
                  {29.343, 0.527},
                  {34.509, 0.485},
                  {40.916, 0.446},
                  {46.608, 0.418},
                  {54.252, 0.385},
                  {60.65, 0.364},
                  {69.71, 0.338}});
}

// Brings a loaded foil into a consistent state in one call. The order matters because each step
// reads what the one before stored on the cells.
void AerofoilDesign::AnalyseAtLoad(Foil& foil) {
    // One cell is added or removed per pass.
    for (int guard = 0; guard < 1024 && !AnalyseCell(foil); ++guard)
        if (foil.subdivision < 1) return;  // no cells: nothing to analyse (the division said why)
    // The loop above also ends after 1024 passes, so the count may still be wrong here; later
    // steps would then work on a half-finished division.
    if (static_cast<int>(foil.m_cells.size()) != foil.subdivision) return;
    AnalyseDimension(foil);
    // The second pass reads this pass's aspect ratio and wetted areas; it runs before the section layout, which
    // would otherwise lose the chord ratios that a dimension pass clears.
    AnalyseDimension(foil);
    AnalyseCellControl(foil);
    // Curves that came with the content are kept; only missing ones are plotted.
    const auto control = foil._controlEfficiencyCurve;
    const auto flap = foil._flapEfficiencyCurve;
    PlotControlEffectiveness(foil);
    if (control.length() > 0) foil._controlEfficiencyCurve = control;
    if (flap.length() > 0) foil._flapEfficiencyCurve = flap;
}

// Gives the cell's four corners in world space for the transform's present pose. They come from
// the last AnalyseCell, so that must have run before.
AerofoilDesign::CellPoints AerofoilDesign::_cellPoints(const Foil& foil, const Cell& cell) {
    // TransformPoint four times, with the matrix fetched once.
    const engine::Matrix4x4& m = foil.transform()->localToWorldMatrix();
    return {m.MultiplyPoint3x4(cell.m_leading_rootLocal), m.MultiplyPoint3x4(cell.m_trailing_rootLocal),
            m.MultiplyPoint3x4(cell.m_leading_tipLocal), m.MultiplyPoint3x4(cell.m_trailing_tipLocal)};
}

AerofoilDesign::ControlCell AerofoilDesign::_controlCell(const Foil& foil, const Cell& cell, double deflection,
                                                         double rootPercent, double tipPercent) {
    const CellPoints p = _cellPoints(foil, cell);
    // The same points serve as corners and as stored points here; the overload keeps them apart
    // for callers that have two sets.
    return _controlCell(foil, p, p, deflection, rootPercent, tipPercent);
}

// The hinge line is laid through corners, while the trailing root corner that gets turned is taken
// from stored.
AerofoilDesign::ControlCell AerofoilDesign::_controlCell(const Foil& foil, const CellPoints& corners,
                                                         const CellPoints& stored, double deflection,
                                                         double rootPercent, double tipPercent) {
    return _controlCell(corners, stored, HingeTurnOf(foil, deflection), rootPercent, tipPercent);
}

// The result depends on the foil's side and the deflection, not on a cell, so one sine and cosine
// can serve all cells. With m_section 1 and 20 degrees the half angle is -10 degrees; the other
// side turns the opposite way.
AerofoilDesign::HingeTurn AerofoilDesign::HingeTurnOf(const Foil& foil, double deflection) {
    // Quaternion::AngleAxis's half angle, in its float steps.
    const float half = static_cast<float>(-(foil.m_section * deflection)) * engine::Mathf::Deg2Rad * 0.5f;
    return {std::sin(half), std::cos(half)};
}

AerofoilDesign::ControlCell AerofoilDesign::_controlCell(const CellPoints& corners, const CellPoints& stored,
                                                         const HingeTurn& turn, double rootPercent, double tipPercent) {
    return TurnAbout(HingeLineOf(corners, rootPercent, tipPercent), stored, turn);
}

SkyralisAerofoil::HingeLine AerofoilDesign::HingeLineOf(const CellPoints& corners, double rootPercent,
                                                        double tipPercent) {
    SkyralisAerofoil::HingeLine h;
    // Both percentages count from the trailing edge toward the leading edge, as for the fixed
    // trailing-edge surfaces in AnalyseSurface.
    h.root = MathBase::EstimateSectionPosition(corners.RT, corners.RL, rootPercent / 100);
    h.tip = MathBase::EstimateSectionPosition(corners.TT, corners.TL, tipPercent / 100);
    h.axis = h.tip - h.root;
    h.length = h.axis.magnitude();
    return h;
}

AerofoilDesign::ControlCell AerofoilDesign::TurnAbout(const SkyralisAerofoil::HingeLine& hinge,
                                                      const CellPoints& stored, const HingeTurn& turn) {
    // Quaternion::AngleAxis about the hinge line with the shared half-angle terms.
    Quaternion q = Quaternion::identity();
    // A hinge line of almost no length has no direction to turn about, and dividing by it would
    // spoil the result; the identity leaves the corner unturned.
    if (!(hinge.length < Vector3::kNormalizeEpsilon)) {
        // The axis is not normalised, so its length is divided out together with the sine to give
        // a unit quaternion.
        const float s = turn.sinHalf / hinge.length;
        q = Quaternion(hinge.axis.x * s, hinge.axis.y * s, hinge.axis.z * s, turn.cosHalf);
    }
    // The third value is an offset from the hinge root, not a position; add hinge.root to get the
    // turned corner in the space of the input points.
    return {hinge.root, hinge.tip, q * (stored.RT - hinge.root)};
}

Vector3 AerofoilDesign::EstimateGeometricCenter(const CellPoints& p) {
    // r is the tip chord over the root chord, so the root chord must not be zero. Equal chords
    // give f = 1 - 3 / 12 = 0.75, and a pointed tip gives about 0.833, both counted from the
    // trailing edge.
    const double r = Vector3::Distance(p.TL, p.TT) / Vector3::Distance(p.RL, p.RT);
    const double f = 1.0 - (1.0 + 2.0 * r) / (6.0 * (1.0 + r));
    return (MathBase::EstimateSectionPosition(p.RT, p.RL, f) + MathBase::EstimateSectionPosition(p.TT, p.TL, f)) * 0.5f;
}

// Builds the cutoff base from chord and k before handing over. A caller that repeats the estimate
// with the same chord and k can compute that base once and call EstimateReFromBase.
double AerofoilDesign::EstimateRe(double speed, double chord, double ρ, double μ, double mach, double k) {
    return EstimateReFromBase(speed, chord, ρ, μ, mach, EstimateReCutoffBase(chord, k));
}

double AerofoilDesign::EstimateReCutoffBase(double chord, double k) {
    // k must be above zero, as it is a divisor. A chord of 1 and a k of 1 give 328000 to the power
    // 1.053, about 643000.
    return std::pow(3.28 * chord / (k / 100000.0), 1.053);
}

double AerofoilDesign::EstimateReFromBase(double speed, double chord, double ρ, double μ, double mach, double base) {
    return EstimateReFromBase(speed, chord, ρ, μ, mach, base, ReCutoffMachPower(mach));
}

double AerofoilDesign::ReCutoffMachPower(double mach) {
    // Below Mach 0.9 the factor is exactly 1 and the power is skipped; at Mach 2 it is about 2.23.
    return mach < 0.9 ? 1.0 : std::pow(mach, 1.16);
}

double AerofoilDesign::EstimateSkinDragCoefficient(double rootChord, double tipChord, double speed, double ρ, double μ,
                                                   double mach, double k) {
    return EstimateSkinDragFromRe(EstimateRe(speed, rootChord, ρ, μ, mach, k),
                                  EstimateRe(speed, tipChord, ρ, μ, mach, k));
}

double AerofoilDesign::EstimateSkinDragFromRe(double reR, double reT) {
    // The root and tip Reynolds numbers go separately through their own terms, so swapping the
    // arguments changes the result for a tapered cell.
    return SkinDragFromTerms(EstimateRootSkinDragTerm(reR), EstimateSkinDragTerms(reT));
}

// The terms are 0.074 re^-0.2 (13.5054 re^-0.375 + 0.8)^0.8 and 0.074 re^-0.2 (8.7453 re^-0.375 + 0.9)^0.8, worked
// out in logarithms: both powers of re from one logarithm of it, each term one exponential of its logarithm. Six
// calls of exp and log for the two terms in place of four of pow, about a third fewer instructions, within 4e-15 of
// the powers written out. The root term alone is the first of them worked out the same way, so that a cell's root
// can take its inboard neighbour's tip terms bit for bit.
namespace {
struct SkinDragLogs {
    double power;  // re^-0.375
    double base;   // log(0.074 re^-0.2)
};
SkinDragLogs SkinDragLogsOf(double re) {
    // re has to be above zero, since the logarithm is infinite at 0 and undefined below it.
    const double l = std::log(re);
    return {std::exp(-0.375 * l), -2.6036901857779675 - 0.2 * l};  // log(0.074)
}
}  // namespace

// A Reynolds number of ten million gives about 0.00254. The expression must stay identical to the
// first one in EstimateSkinDragTerms, so change both together.
double AerofoilDesign::EstimateRootSkinDragTerm(double re) {
    const SkinDragLogs g = SkinDragLogsOf(re);
    return std::exp(g.base + 0.8 * std::log(13.5054 * g.power + 0.8));
}

AerofoilDesign::SkinDragTerms AerofoilDesign::EstimateSkinDragTerms(double re) {
    const SkinDragLogs g = SkinDragLogsOf(re);
    // For the same ten million the second term is about 0.00276.
    return {std::exp(g.base + 0.8 * std::log(13.5054 * g.power + 0.8)),
            std::exp(g.base + 0.8 * std::log(8.7453 * g.power + 0.9))};
}

double AerofoilDesign::CDf(int kind, double chordRatio, double areaRatio, double δ) {
    // Kinds other than 1 and 2 fall back to a factor of 1.
    const double K = kind == 1 ? 0.9 : kind == 2 ? 1.7 : 1.0;
    const double s = std::sin(δ * kRad);
    // The squared sine makes the drag equal for deflections up and down and zero without one. A
    // chord ratio of 0.25, an area ratio of 0.5, 30 degrees and a factor of 1 give about 0.0185.
    return K * std::pow(chordRatio, 1.38) * areaRatio * s * s;
}

double AerofoilDesign::EstimateGroundEffectFactor(double h, double span) {
    // The factor nears 1 with height: about 0.933 one span up and 0.677 at a tenth of the span. h
    // must be above zero, because the logarithm grows without limit as h falls to 0.
    return 1.0 - 0.20258982 * std::log(1.0 + 3.142 / (8.0 * h / span));
}

}  // namespace sortie
