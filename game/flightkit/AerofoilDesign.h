#pragma once

#include <algorithm>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "game/flightkit/SkyralisAerofoil.h"

namespace sortie {

// Static design analysis of a lifting surface: cell division, section constants, control-section layout,
// efficiency by airspeed and the numeric flap charts, plus the surface formulas the force analysis uses.
class AerofoilDesign {
public:
    enum class SurfaceType { leadingEdge = 0, trailingEdge = 1 };
    enum class SurfaceMode { _fixed = 0, _floating = 1 };
    enum class Surface { Control = 0, Flap = 1, Slat = 2, Spoiler = 3 };

    // The four world corners of a cell.
    struct CellPoints {
        engine::Vector3 RL, RT, TL, TT;  // root leading, root trailing, tip leading, tip trailing
    };
    // A control section turned about its hinge line: hinge points and the turned root trailing offset.
    struct ControlCell {
        engine::Vector3 hingeRoot, hingeTip, offset;
    };
    // The half-angle terms of a section's turn, the same for every cell of the surface within a step.
    struct HingeTurn {
        float sinHalf = 0.0f, cosHalf = 1.0f;
    };

    // One step of the cell division; false while the cell count still differs from the subdivision, and for a
    // subdivision below one (the surface then has no cells).
    static bool AnalyseCell(SkyralisAerofoil& foil);
    // Section constants; nothing happens until the cell count matches.
    static void AnalyseDimension(SkyralisAerofoil& foil);
    static void AnalyseCellControl(SkyralisAerofoil& foil, bool draw = false);
    // Control and flap efficiency by airspeed (design results).
    static void PlotControlEffectiveness(SkyralisAerofoil& foil);
    static void ResetCells(SkyralisAerofoil& foil);
    // The numeric flap charts; the slat charts too when slat is true.
    static void PlotControlCurves(SkyralisAerofoil& foil, bool slat);
    // Flap effectiveness by |deflection| in degrees.
    static engine::AnimationCurve PlotControlEffectiveness();
    // The whole analysis as a surface without a design editor runs it at load: cells until the count matches,
    // dimensions twice (aspect ratio and wetted areas settle on the second pass), sections, and the efficiency
    // curves that the content has not stored.
    static void AnalyseAtLoad(SkyralisAerofoil& foil);

    static CellPoints _cellPoints(const SkyralisAerofoil& foil, const SkyralisAerofoil::Cell& cell);
    static ControlCell _controlCell(const SkyralisAerofoil& foil, const SkyralisAerofoil::Cell& cell, double deflection,
                                    double rootPercent, double tipPercent);
    // The same from corners that an earlier section may already have turned.
    static ControlCell _controlCell(const SkyralisAerofoil& foil, const CellPoints& corners, const CellPoints& stored,
                                    double deflection, double rootPercent, double tipPercent);
    // The same with the turn's half-angle terms worked out once (HingeTurnOf) for all the surface's cells.
    static HingeTurn HingeTurnOf(const SkyralisAerofoil& foil, double deflection);
    static ControlCell _controlCell(const CellPoints& corners, const CellPoints& stored, const HingeTurn& turn,
                                    double rootPercent, double tipPercent);
    // The two halves of that: the hinge line, which only moves with the corners and the section chords, and the
    // turn about it.
    static SkyralisAerofoil::HingeLine HingeLineOf(const CellPoints& corners, double rootPercent, double tipPercent);
    static ControlCell TurnAbout(const SkyralisAerofoil::HingeLine& hinge, const CellPoints& stored,
                                 const HingeTurn& turn);

    // Surface formulas.
    static engine::Vector3 EstimateGeometricCenter(const CellPoints& p);
    static double EstimateRe(double speed, double chord, double ρ, double μ, double mach, double k);
    // The two halves of EstimateRe: the cut-off's chord and roughness term, which only changes with the geometry,
    // and the Reynolds number from it.
    static double EstimateReCutoffBase(double chord, double k);
    static double EstimateReFromBase(double speed, double chord, double ρ, double μ, double mach, double base);
    // The same with the cut-off's Mach term given (ReCutoffMachPower(mach)), so the cells of a surface and both
    // ends of a cell compute it once.
    static double ReCutoffMachPower(double mach);
    static double EstimateReFromBase(double speed, double chord, double ρ, double μ, double mach, double base,
                                     double machPower) {
        const double cutoff = mach < 0.9 ? 38.21 * base : 44.62 * base * machPower;
        return std::min(ρ * speed * chord / μ, cutoff);
    }
    static double EstimateSkinDragCoefficient(double rootChord, double tipChord, double speed, double ρ, double μ,
                                              double mach, double k);
    // The skin-friction coefficient from the root and tip Reynolds numbers.
    static double EstimateSkinDragFromRe(double reR, double reT);
    // The two terms of that coefficient at one end's Reynolds number: `root` is the root's whole share and the
    // tip's first term, `tip` the tip's second. A cell's tip is its outboard neighbour's root, so the terms of one
    // end serve both cells.
    struct SkinDragTerms {
        double root = 0.0, tip = 0.0;
    };
    static SkinDragTerms EstimateSkinDragTerms(double re);
    static double EstimateRootSkinDragTerm(double re);
    static double SkinDragFromTerms(double rootTerm, const SkinDragTerms& tip) {
        return 0.5 * (rootTerm + 0.5 * (tip.root + tip.tip));
    }
    static double CDf(int kind, double chordRatio, double areaRatio, double δ);
    // Lift divides by √φ and drag multiplies by it; h is the distance to the ground.
    static double EstimateGroundEffectFactor(double h, double span);
};

}  // namespace sortie
