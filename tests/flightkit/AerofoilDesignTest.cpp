/*
 * Checks what AerofoilDesign works out for a wing or tail surface (cell geometry, control flags
 * and chords, efficiency curves, drag terms) against values computed by hand. Most cases build a
 * surface with the fixture's helper, which sets the inputs, runs the structure analysis and then
 * the load-time analysis; the test then reads results back from the surface and its cells. Inputs
 * must be in place before those analyses, since a later edit reaches the cells when an analysis
 * runs again. The plain TEST cases need no surface and call the formulas directly. Tolerances near
 * 1e-4 suit values that pass through float vectors, tighter ones those held in double.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/flightkit/AerofoilDesign.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Vector3;
using Foil = SkyralisAerofoil;

// Builds analysed surfaces that share one simple section. GoogleTest constructs a new fixture for
// each test, so a change to the section or the log cannot carry over into the next one.
class AerofoilDesignTest : public engine::test::EngineTest {
protected:
    // A surface of the given span and root chord, analysed as at load time.
    Foil* Surface(double span, double chord, int cells, double taper = 0.0, void (*setup)(Foil&) = nullptr) {
        // Span and chord reach the analysis through the transform's scale, x for span and z for
        // chord, so the scale has to be set before AnalyseStructure.
        auto* foil = Make("Surface")->AddComponent<Foil>();
        foil->transform()->SetLocalScale(Vector3(static_cast<float>(span), 0.1f, static_cast<float>(chord)));
        foil->subdivision = cells;
        foil->m_taper = taper;
        foil->rootAirfoil = section;
        foil->tipAirfoil = section;
        // Runs after the defaults and before both analyses, so a setup can override any default
        // and its values count as loaded content. It is a plain function pointer, so the lambdas
        // passed here cannot capture.
        if (setup != nullptr) setup(*foil);
        foil->AnalyseStructure();
        AerofoilDesign::AnalyseAtLoad(*foil);
        return foil;
    }

    // The lift slope of 6.0 differs from the 5.73 used when a surface has no sections, so a test
    // can tell which of the two was applied.
    std::shared_ptr<SkyralisAirfoil> section = [] {
        auto s = std::make_shared<SkyralisAirfoil>();
        s->maximumThickness = 0.1;
        s->centerLiftSlope = 6.0;
        s->stallAngle = 14.0;
        return s;
    }();
};

TEST_F(AerofoilDesignTest, TaperedSurfaceChordsStepFromRootToTip) {
    Foil* foil = Surface(10.0, 4.0, 4, 50.0);
    ASSERT_EQ(foil->m_cells.size(), 4u);
    // A 50 % taper brings the 4.0 root chord down to 2.0 at the tip. Over four equal cells that is
    // 0.5 a cell: 4.0 - 0.5 × (i + 1).
    const double tips[] = {3.5, 3.0, 2.5, 2.0};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& c = foil->m_cells[i];
        EXPECT_NEAR(c.m_tipChord, tips[i], 1e-9) << i;
        EXPECT_NEAR(c.m_rootChord, i == 0 ? 4.0 : foil->m_cells[i - 1].m_tipChord, 1e-9) << i;
        EXPECT_NEAR(c.m_span, 2.5, 1e-9);
        const auto p = AerofoilDesign::_cellPoints(*foil, c);
        EXPECT_NEAR(Vector3::Distance(p.TL, p.TT), tips[i], 1e-4) << i;
        // The middle of the cell as a fraction of the whole span: 0.125, 0.375, 0.625 and 0.875.
        EXPECT_NEAR(c._mfx, (i + 0.5) / 4, 1e-12);
        // Measured against the surface's root chord, not the cell's own: cell 1 gives 3.0 / 4.0 =
        // 0.75, where its own root chord of 3.5 would give 0.857.
        EXPECT_NEAR(c.λ, tips[i] / 4.0, 1e-9);
    }
    // Neighbouring cells share their corners.
    const auto a = AerofoilDesign::_cellPoints(*foil, foil->m_cells[1]);
    // Cell 1's tip corners are compared with cell 2's root corners; a gap here would mean that the
    // cells no longer cover the surface without a break.
    const auto b = AerofoilDesign::_cellPoints(*foil, foil->m_cells[2]);
    EXPECT_TRUE(engine::test::VectorNear(a.TL, b.RL, 1e-4f));
    EXPECT_TRUE(engine::test::VectorNear(a.TT, b.RT, 1e-4f));
}

TEST_F(AerofoilDesignTest, RectangularCellConstants) {
    Foil* foil = Surface(2.0, 1.0, 1);
    const auto& c = foil->m_cells[0];
    EXPECT_NEAR(c.m_area, 2.0, 1e-5);
    // The mean chord comes out five millionths above the true chord of 1. The tolerance of 1e-9
    // pins that factor, which appears again in the control, slat and spoiler chord checks.
    EXPECT_NEAR(c.m_meanChord, 1.000005, 1e-9);
    EXPECT_NEAR(c.ᴧLE, 0.0, 1e-6);
    EXPECT_NEAR(c.m_Kθ, 1.0, 1e-9);
    EXPECT_NEAR(c.m_effectiveThickness, 0.1, 1e-12);
    // 2.0 × 2.029 = 4.058, slightly more than the two flat faces of area 2 each.
    EXPECT_NEAR(c.m_wettedArea, 2.0 * (1.977 + 0.052), 1e-4);
    EXPECT_DOUBLE_EQ(c.m_liftSlope, 6.0);
    EXPECT_NEAR(foil->m_area, 2.0, 1e-5);
    // Span squared over area: 4 / 2 = 2.
    EXPECT_NEAR(foil->m_aspectRatio, 2.0, 1e-5);
    EXPECT_DOUBLE_EQ(foil->m_stallAngle, 14.0);
}

TEST_F(AerofoilDesignTest, SpanEfficiencySettlesOnTheSecondPass) {
    Foil* foil = Surface(8.0, 1.0, 1);
    EXPECT_NEAR(foil->m_aspectRatio, 8.0, 1e-4);
    // The square root holds 4 + 8², so e = 2 / (2 - 8 + 8.246) = 0.890. It depends on the aspect
    // ratio, which is known once the cell areas have been summed; the same formula with a ratio
    // still at zero would give 0.5.
    EXPECT_NEAR(foil->m_cells[0].m_e, 2.0 / (2.0 - 8.0 + std::sqrt(68.0)), 1e-5);
    EXPECT_NEAR(foil->m_cells[0].m_e, 0.890, 1e-3);
    EXPECT_NEAR(foil->m_cells[0].m_ARf, 0.769, 1e-3);
}

TEST_F(AerofoilDesignTest, SweepCorrectionMethods) {
    struct Case {
        Foil::SweepCorrection method;
        double expected;
    };
    const double c30 = std::cos(30.0 * M_PI / 180.0);
    // The expected factors are about 0.8660, 0.8439 and 1.0, far enough apart for the 1e-4
    // tolerance to tell the methods from one another.
    const std::vector<Case> cases{{Foil::SweepCorrection::YoungLE, c30},
                                  {Foil::SweepCorrection::DATCOM, std::pow(c30, 0.75) * (1 - 0.08 * c30 * c30)},
                                  {Foil::SweepCorrection::None, 1.0}};
    for (const Case& k : cases) {
        // The setup lambda cannot capture, but it can name a static local. The value is assigned
        // on its own line because a static's initialiser runs once, which would leave every pass
        // with the first method.
        static Foil::SweepCorrection method;
        method = k.method;
        Foil* foil = Surface(4.0, 1.0, 2, 0.0, [](Foil& f) {
            f.m_sweep = 30.0;
            f.sweepDirection = Foil::SweepDirection::Backward;
            f.sweepCorrectionMethod = method;
        });
        for (const auto& c : foil->m_cells) {
            // With no taper the chord is constant, so the leading edge and the quarter-chord line
            // run parallel and both show the full 30 degrees.
            EXPECT_NEAR(c.ᴧLE, 30.0, 1e-3);
            EXPECT_NEAR(c.ᴧQT, 30.0, 1e-3);
            EXPECT_NEAR(c.m_Kθ, k.expected, 1e-4) << static_cast<int>(k.method);
        }
        // Swept back: the tip sits behind the root.
        const auto p = AerofoilDesign::_cellPoints(*foil, foil->m_cells[1]);
        // The root's leading edge is half a chord ahead of the origin, at 0.5; four units of span
        // at 30 degrees carry the tip's back by 2.309, to about -1.809.
        EXPECT_NEAR(p.TL.z, 0.5f - 4.0f * static_cast<float>(std::tan(M_PI / 6)), 1e-3f);
    }
}

TEST_F(AerofoilDesignTest, LeftSurfaceMirrorsItsCells) {
    // The scale stays positive for a left surface. The side enters through m_section, which
    // multiplies the spanwise direction.
    Foil* left = Surface(3.0, 1.0, 3, 20.0, [](Foil& f) { f.m_position = Foil::Position::Left; });
    EXPECT_FLOAT_EQ(left->m_section, -1.0f);
    const auto p = AerofoilDesign::_cellPoints(*left, left->m_cells.back());
    EXPECT_NEAR(p.TL.x, -3.0f, 1e-4f);
    EXPECT_NEAR(p.TL.z, 0.4f, 1e-4f);  // leading edge ahead: tip chord 0.8
    // Mirroring turns the corners' winding round, so the area must not take its sign from the
    // side.
    EXPECT_GT(left->m_area, 0.0);
}

TEST_F(AerofoilDesignTest, ControlFlagsFollowTheMarks) {
    Foil* foil = Surface(8.0, 2.0, 4, 0.0, [](Foil& f) {
        f.controlState = Foil::ControlType::Controllable;
        f.m_controlSections = {false, true, true, false};
    });
    std::vector<bool> flags;
    for (const auto& c : foil->m_cells)
        flags.push_back(c.m_controlActive);
    EXPECT_EQ(flags, (std::vector<bool>{false, true, true, false}));
    // The control's wetted area sums whole marked cells, here the two in the middle, and not just
    // the part behind the hinge.
    EXPECT_NEAR(foil->SWc, foil->m_cells[1].m_wettedArea + foil->m_cells[2].m_wettedArea, 1e-9);

    // The cells hold their own copy of the marks, so an edit to the list shows in them after the
    // dimensions are analysed again.
    foil->m_controlSections[1] = false;
    AerofoilDesign::AnalyseDimension(*foil);
    EXPECT_FALSE(foil->m_cells[1].m_controlActive);
    EXPECT_TRUE(foil->m_cells[2].m_controlActive);
}

TEST_F(AerofoilDesignTest, ControlFlagsNeedThreeCellsAndAGeometricAnalysis) {
    struct Case {
        int cells;
        Foil::AnalysisMethod analysis;
        Foil::SurfaceType type;
        Foil::ControlType control;
        bool active;
    };
    // The first two rows meet every condition. Each of the others has one setting that rules the
    // control out: two cells instead of three, a numeric-only analysis, an inactive surface type,
    // or a stationary surface.
    const std::vector<Case> cases{
        {3, Foil::AnalysisMethod::GeometricOnly, Foil::SurfaceType::Aileron, Foil::ControlType::Controllable, true},
        {3, Foil::AnalysisMethod::Combined, Foil::SurfaceType::Elevator, Foil::ControlType::Controllable, true},
        {2, Foil::AnalysisMethod::GeometricOnly, Foil::SurfaceType::Aileron, Foil::ControlType::Controllable, false},
        {3, Foil::AnalysisMethod::NumericOnly, Foil::SurfaceType::Aileron, Foil::ControlType::Controllable, false},
        {3, Foil::AnalysisMethod::Combined, Foil::SurfaceType::Inactive, Foil::ControlType::Controllable, false},
        {3, Foil::AnalysisMethod::Combined, Foil::SurfaceType::Aileron, Foil::ControlType::Stationary, false},
    };
    for (const Case& k : cases) {
        // Static for the captureless setup lambda, and assigned anew on each pass.
        static Case current;
        current = k;
        Foil* foil = Surface(6.0, 2.0, k.cells, 0.0, [](Foil& f) {
            f.controlState = current.control;
            f.controlAnalysis = current.analysis;
            f.surfaceType = current.type;
            // The list is as long as the cell count and fully marked, so an inactive flag comes
            // from the condition under test and not from a list of the wrong length.
            f.m_controlSections.assign(static_cast<std::size_t>(current.cells), true);
        });
        EXPECT_EQ(foil->m_cells[0].m_controlActive, k.active) << k.cells << " " << static_cast<int>(k.analysis);
    }
}

TEST_F(AerofoilDesignTest, WingWithoutSlatsKeepsItsFlapFlags) {
    // The slat state is left unset, while the slat marks are complete. Processing the slats must
    // neither raise slat flags nor disturb the flap flags set for the same cells.
    Foil* foil = Surface(6.0, 2.0, 3, 0.0, [](Foil& f) {
        f.controlState = Foil::ControlType::Controllable;
        f.availableControls = Foil::AvailableControls::PrimaryPlusSecondary;
        f.flapState = Foil::ControlState::Active;
        f.m_flapSections = {true, true, false};
        f.m_slatSections = {true, true, true};  // marked, but the wing has no slats
    });
    EXPECT_TRUE(foil->m_cells[0].m_flapActive);
    EXPECT_TRUE(foil->m_cells[1].m_flapActive);
    EXPECT_FALSE(foil->m_cells[2].m_flapActive);
    for (const auto& c : foil->m_cells)
        EXPECT_FALSE(c.m_slatActive);
    EXPECT_GT(foil->SWf, 0.0);
    EXPECT_GT(foil->m_cells[0].m_flapChord, 0.0);
}

TEST_F(AerofoilDesignTest, ChordRatiosFromTheHingeLine) {
    Foil* foil = Surface(8.0, 2.0, 4, 50.0, [](Foil& f) {
        f.controlState = Foil::ControlType::Controllable;
        f.m_controlRootChord = 25.0;
        f.m_controlTipChord = 25.0;
        f.m_controlSections = {true, true, true, true};
        // The cells are created before the analysis so that there is something to hold the
        // corrections; indexing the empty list would be undefined. The load analysis finds the
        // expected count and keeps these cells with their corrections.
        f.m_cells.resize(4);
        f.m_cells[2].m_controlRootCorrection = 5.0;   // the cell before it adds its tip correction too (0)
        f.m_cells[3].m_controlTipCorrection = 500.0;  // clamped to the whole chord
    });
    const auto& c0 = foil->m_cells[0];
    EXPECT_NEAR(c0._controlRootChord, 25.0, 1e-3);
    EXPECT_NEAR(c0._controlTipChord, 25.0, 1e-3);
    // A fraction of the chord, not a length: the result is 0.25 although the surface's root chord
    // is 2.
    EXPECT_NEAR(c0.m_controlChord, 0.25 * 1.000005, 1e-5);
    // 25 from the surface, 5 from this cell's root correction and 0 from cell 1's tip correction
    // make 30. Cell 1's tip reaches the same 30, so the hinge line stays joined where the two
    // cells meet.
    EXPECT_NEAR(foil->m_cells[2]._controlRootChord, 30.0, 1e-3);
    EXPECT_NEAR(foil->m_cells[1]._controlTipChord, 30.0, 1e-3);  // middle cell: plus the next root correction
    // 25 + 500 = 525 per cent, limited to 100. As the last cell it has no following root
    // correction to add.
    EXPECT_NEAR(foil->m_cells[3]._controlTipChord, 100.0, 1e-3);
}

TEST_F(AerofoilDesignTest, SlatAndSpoilerChords) {
    Foil* foil = Surface(6.0, 2.0, 3, 0.0, [](Foil& f) {
        f.controlState = Foil::ControlType::Controllable;
        f.availableControls = Foil::AvailableControls::PrimaryPlusSecondary;
        f.slatState = Foil::ControlState::Active;
        f.spoilerState = Foil::ControlState::Active;
        f.m_slatRootChord = f.m_slatTipChord = 15.0;
        // The hinge is measured from the leading edge, while the panel's chord is a share of what
        // lies behind the hinge: 50 % of the remaining 40 % makes 20 % of the cell's chord.
        f.m_spoilerHinge = 60.0;
        f.m_spoilerChord = 50.0;
        f.m_slatSections = {true, true, true};
        f.m_spoilerSections = {false, true, false};
    });
    // A 15 % slat: the part ahead of its hinge, not the 85 % behind it (beyond the slat lift table's 40 %).
    EXPECT_NEAR(foil->m_cells[0].m_slatChord, 0.15 * 1.000005, 1e-5);
    EXPECT_TRUE(foil->m_cells[0].m_slatActive);
    // Hinge at 60 % from the leading edge, panel over half of the remaining 40 %.
    EXPECT_NEAR(foil->m_cells[1].m_spoilerChord, 0.2 * 1.000005, 1e-5);
    // Cell 0 carries no spoiler mark, so its spoiler chord stays zero though the surface's
    // spoilers are active.
    EXPECT_DOUBLE_EQ(foil->m_cells[0].m_spoilerChord, 0.0);
}

TEST_F(AerofoilDesignTest, PrimaryOnlyEmptiesTheSecondarySections) {
    Foil* foil = Surface(6.0, 2.0, 3, 0.0, [](Foil& f) {
        f.controlState = Foil::ControlType::Controllable;
        f.flapState = Foil::ControlState::Active;
        f.m_flapSections = {true, true, true};
        f.m_controlSections = {true};  // wrong length: replaced by an empty list
    });
    // The flap list had the right length and an active flap state, yet its marks are cleared
    // because the surface offers primary controls alone. The list keeps one entry per cell, so
    // code that indexes it by cell still works.
    EXPECT_EQ(foil->m_flapSections, (std::vector<bool>{false, false, false}));
    // The single true is not carried over to cell 0: a list of the wrong length is replaced as a
    // whole by one false per cell.
    EXPECT_EQ(foil->m_controlSections, (std::vector<bool>{false, false, false}));
}

TEST_F(AerofoilDesignTest, ControlEfficiencyByAirspeed) {
    Foil* foil = Surface(4.0, 1.0, 1, 0.0, [](Foil& f) {
        f.controlState = Foil::ControlType::Controllable;
        f.m_controlArea = 1.0;
        f._maximumControlTorque = 5000.0;
        f.m_flapArea = 1.0;  // flaps absent: no flap curve
    });
    const auto& keys = foil->_controlEfficiencyCurve.keys();
    ASSERT_EQ(keys.size(), 10u);
    // The speed at which the available torque just balances one degree of deflection: 5000 / sin
    // 1° = 286,493, whose root is 535.25. The lock point below does the same for a tenth of a
    // degree, about 1692.6.
    EXPECT_NEAR(foil->_controlFullPoint, std::sqrt(5000.0 / std::sin(M_PI / 180.0)), 1e-6);
    EXPECT_NEAR(foil->_controlFullPoint, 535.3, 0.05);
    EXPECT_NEAR(foil->_controlLockPoint, std::sqrt(5000.0 / std::sin(0.1 * M_PI / 180.0)), 1e-3);
    // The curve's times are in knots: 535.25 × 1.944 = 1040.5. At this first key the control still
    // has its full 100 per cent.
    EXPECT_NEAR(keys.front().time, 1040.5, 0.1);
    EXPECT_NEAR(keys.front().value, 100.0, 1e-3);
    EXPECT_NEAR(keys.back().time, 1915.3, 0.1);
    // 1915.3 knots is 985.2 m/s. There the torque holds an angle whose sine is 5000 / 985.2² =
    // 0.00515, that is 0.295 degrees, or 29.5 per cent of the one degree at the full point.
    EXPECT_NEAR(keys.back().value, 29.5, 0.05);
    EXPECT_EQ(foil->_flapEfficiencyCurve.length(), 0);

    // A curve that comes with the content is kept.
    Foil* stored = Surface(4.0, 1.0, 1, 0.0, [](Foil& f) {
        f.controlState = Foil::ControlType::Controllable;
        f.m_controlArea = 1.0;
        f._controlEfficiencyCurve = engine::AnimationCurve::Constant(0, 100, 80);
    });
    // A constant curve has two keys and a computed one ten, so the length shows that the stored
    // curve was not replaced.
    EXPECT_EQ(stored->_controlEfficiencyCurve.length(), 2);
    EXPECT_FLOAT_EQ(stored->_controlEfficiencyCurve.Evaluate(50), 80.0f);
}

TEST_F(AerofoilDesignTest, NumericChartsOnlyForControllableSurfaces) {
    Foil* foil = Make("Chart")->AddComponent<Foil>();
    // A new component is not controllable by default, so this first call must leave the charts
    // empty.
    AerofoilDesign::PlotControlCurves(*foil, false);
    EXPECT_EQ(foil->clBaseCurve.length(), 0);
    foil->controlState = Foil::ControlType::Controllable;
    AerofoilDesign::PlotControlCurves(*foil, false);
    EXPECT_EQ(foil->clBaseCurve.length(), 26);
    EXPECT_EQ(foil->k1Curve.length(), 25);
    EXPECT_EQ(foil->k2Curve.length(), 25);
    EXPECT_EQ(foil->k3Curve.length(), 25);
    // The lift and hinge-moment style increments in the second group of charts stay empty until
    // the flag passed to PlotControlCurves is true.
    EXPECT_EQ(foil->liftDeltaCurve.length(), 0);
    EXPECT_FLOAT_EQ(foil->clBaseCurve.Evaluate(10.491f), 0.828f);
    EXPECT_FLOAT_EQ(foil->k2Curve.Evaluate(90.0f), 1.0014f);  // held past the last key
    AerofoilDesign::PlotControlCurves(*foil, true);
    EXPECT_EQ(foil->liftDeltaCurve.length(), 17);
    EXPECT_EQ(foil->nMaxCurve.length(), 21);
    EXPECT_EQ(foil->nDeltaCurve.length(), 10);
    EXPECT_FLOAT_EQ(foil->nMaxCurve.Evaluate(0.0902f), 1.705f);

    Foil* balance = Make("Balance")->AddComponent<Foil>();
    balance->controlState = Foil::ControlType::Controllable;
    // Being controllable is not enough: a balance surface gets no charts either.
    balance->m_foilType = Foil::AerofoilType::Balance;
    AerofoilDesign::PlotControlCurves(*balance, false);
    EXPECT_EQ(balance->clBaseCurve.length(), 0);

    const auto effectiveness = AerofoilDesign::PlotControlEffectiveness();
    EXPECT_EQ(effectiveness.length(), 13);
    EXPECT_FLOAT_EQ(effectiveness.Evaluate(0.0f), 0.8f);
    EXPECT_FLOAT_EQ(effectiveness.Evaluate(80.0f), 0.338f);
}

TEST_F(AerofoilDesignTest, CellDivisionAddsOneCellPerPass) {
    Foil* foil = Make("Grow")->AddComponent<Foil>();
    foil->transform()->SetLocalScale(Vector3(6, 0.1f, 2));
    foil->subdivision = 3;
    foil->AnalyseStructure();
    // Each call adds one cell and returns true once the count matches the subdivision. The counts
    // here go 1, 2, 3, so the first two calls return false; callers have to repeat the call until
    // it succeeds.
    EXPECT_FALSE(AerofoilDesign::AnalyseCell(*foil));
    AerofoilDesign::AnalyseDimension(*foil);  // count still wrong: nothing happens
    // Still the initial zero. With one cell out of three, AnalyseDimension must return before it
    // writes a total for an incomplete surface.
    EXPECT_DOUBLE_EQ(foil->m_area, 0.0);
    EXPECT_FALSE(AerofoilDesign::AnalyseCell(*foil));
    EXPECT_TRUE(AerofoilDesign::AnalyseCell(*foil));
    EXPECT_EQ(foil->m_cells.size(), 3u);
    foil->m_cells[1].m_taper = 40.0;
    AerofoilDesign::ResetCells(*foil);
    AerofoilDesign::AnalyseCell(*foil);
    EXPECT_DOUBLE_EQ(foil->m_cells[1].m_taper, 0.0);  // the reset clears the designer's adjustments
    // Going from three cells to two takes a single pass, which already reports success.
    foil->subdivision = 2;
    EXPECT_TRUE(AerofoilDesign::AnalyseCell(*foil));
    EXPECT_EQ(foil->m_cells.size(), 2u);
    // Without sections the lift slope falls back to 5.73.
    AerofoilDesign::AnalyseDimension(*foil);
    EXPECT_DOUBLE_EQ(foil->m_cells[0].m_liftSlope, 5.73);
}

// A subdivision below one used to pop a cell from an empty list; now the surface has no cells and is not analysed.
TEST_F(AerofoilDesignTest, ASubdivisionBelowOneLeavesNoCellsAndStopsTheAnalyses) {
    for (int cells : {0, -1, -7}) {
        SCOPED_TRACE(cells);
        // The count of one error below is per subdivision, so messages from the previous pass must
        // be gone first.
        log.Clear();
        Foil* fresh = Surface(6.0, 2.0, cells, 0.0, [](Foil& f) {
            f.controlState = Foil::ControlType::Controllable;
            f.m_controlSections = {true, true, true};
        });
        EXPECT_TRUE(fresh->m_cells.empty());
        EXPECT_DOUBLE_EQ(fresh->m_area, 0.0);
        // Three marks do not match zero cells, yet they are not replaced as a wrong-length list
        // otherwise is: the analysis stops before it reaches the lists, and the marks survive
        // until the subdivision is corrected.
        EXPECT_EQ(fresh->m_controlSections, (std::vector<bool>{true, true, true}));  // the marks are kept
        // Exactly one message, although the helper runs more than one analysis on the surface.
        EXPECT_EQ(
            log.Count(engine::LogLevel::Error, "Aerofoil Surface has a subdivision of " + std::to_string(cells) +
                                                   ": it needs at least one cell, so it has none and is not analysed"),
            1)
            << log.Dump();

        // A surface that had cells loses them when its subdivision drops below one.
        Foil* analysed = Surface(6.0, 2.0, 3);
        ASSERT_EQ(analysed->m_cells.size(), 3u);
        analysed->subdivision = cells;
        EXPECT_FALSE(AerofoilDesign::AnalyseCell(*analysed));
        EXPECT_TRUE(analysed->m_cells.empty());
        // Taken after the cells are gone and before the two analyses, so the comparison shows that
        // neither of them clears or recomputes the total.
        const double area = analysed->m_area;
        AerofoilDesign::AnalyseDimension(*analysed);
        AerofoilDesign::AnalyseCellControl(*analysed);
        EXPECT_DOUBLE_EQ(analysed->m_area, area);  // stopped: the last results stay as they were
    }
}

TEST_F(AerofoilDesignTest, TurnedControlSectionOffset) {
    Foil* right = Surface(2.0, 1.0, 1);
    const auto& cell = right->m_cells[0];
    // The offset runs from the hinge to the trailing corner at the root. With a chord of 1 the
    // trailing edge lies at z = -0.5; a 25 % control puts its hinge at -0.25, leaving an offset of
    // -0.25 along z.
    const auto flat = AerofoilDesign::_controlCell(*right, cell, 0.0, 25.0, 25.0);
    EXPECT_TRUE(engine::test::VectorNear(flat.offset, Vector3(0, 0, -0.25f), 1e-5f));
    EXPECT_TRUE(engine::test::VectorNear(flat.hingeRoot, Vector3(0, 0, -0.25f), 1e-5f));
    const auto down = AerofoilDesign::_controlCell(*right, cell, 90.0, 25.0, 25.0);
    // A quarter turn swings the whole 0.25 out of z and into y. The size is checked here; the
    // direction is checked by comparing the two sides below.
    EXPECT_NEAR(std::abs(down.offset.y), 0.25f, 1e-5f);
    EXPECT_NEAR(down.offset.z, 0.0f, 1e-5f);
    Foil* left = Surface(2.0, 1.0, 1, 0.0, [](Foil& f) { f.m_position = Foil::Position::Left; });
    const auto leftDown = AerofoilDesign::_controlCell(*left, left->m_cells[0], 90.0, 25.0, 25.0);
    // Mirrored hinge axis and mirrored side: the same deflection turns the trailing edge the same way.
    EXPECT_NEAR(leftDown.offset.y, down.offset.y, 1e-5f);
}

// The force analysis works out a turn's half-angle terms once per surface and step; the turned corner must be
// the one a turn built by Quaternion::AngleAxis gives, bit for bit, on both sides and at any deflection.
TEST_F(AerofoilDesignTest, SharedHingeTurnMatchesAngleAxis) {
    // Taper, a tilted right surface and a displaced left one give hinge lines that are not aligned
    // with the world axes, so each component of the turn takes part in the comparison.
    Foil* right = Surface(3.0, 1.5, 2, 30.0);
    Foil* left = Surface(3.0, 1.5, 2, 30.0, [](Foil& f) { f.m_position = Foil::Position::Left; });
    right->transform()->SetRotation(engine::Quaternion::Euler(7.0f, -20.0f, 35.0f));
    left->transform()->SetPosition(Vector3(-4.0f, 1.0f, 2.0f));
    const double deflections[] = {0.0, 0.5, -3.25, 17.0, -30.0, 90.0, 181.5};
    // Compares bit patterns because == treats 0.0 and -0.0 as equal and would let a change of sign
    // through.
    const auto same = [](const Vector3& a, const Vector3& b) {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
               std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
    };
    for (Foil* foil : {right, left}) {
        for (const auto& cell : foil->m_cells) {
            const auto p = AerofoilDesign::_cellPoints(*foil, cell);
            for (double δ : deflections) {
                const auto shared =
                    AerofoilDesign::_controlCell(p, p, AerofoilDesign::HingeTurnOf(*foil, δ), 20.0, 35.0);
                // The chord shares of 20 and 35 per cent are measured forward from the trailing
                // edge, hence the trailing point comes first and the fractions are 0.2 and 0.35.
                const Vector3 hingeRoot = MathBase::EstimateSectionPosition(p.RT, p.RL, 0.2);
                const Vector3 hingeTip = MathBase::EstimateSectionPosition(p.TT, p.TL, 0.35);
                // The axis runs from root to tip and so points the opposite way on the left. The
                // factor m_section reverses the angle to match: 17 degrees becomes -17 on the
                // right and +17 on the left, which is the same turn.
                const engine::Quaternion turn =
                    engine::Quaternion::AngleAxis(static_cast<float>(-(foil->m_section * δ)), hingeTip - hingeRoot);
                EXPECT_TRUE(same(shared.hingeRoot, hingeRoot)) << δ;
                EXPECT_TRUE(same(shared.hingeTip, hingeTip)) << δ;
                EXPECT_TRUE(same(shared.offset, turn * (p.RT - hingeRoot))) << foil->m_section << " " << δ;
            }
        }
    }
    // A hinge line too short to give an axis leaves the corner where it was, as AngleAxis's identity does.
    const AerofoilDesign::CellPoints point{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
    // All four corners coincide, so the hinge has zero length. Dividing by that length would yield
    // NaN, which the bitwise comparison with zero would reject.
    const auto still =
        AerofoilDesign::_controlCell(point, point, AerofoilDesign::HingeTurnOf(*right, 40.0), 25.0, 25.0);
    EXPECT_TRUE(same(still.offset, Vector3::zero()));
}

TEST(AerofoilFormulas, ForcePointGroundEffectAndDrag) {
    using Points = AerofoilDesign::CellPoints;
    const Points rect{{0, 0, 1}, {0, 0, 0}, {2, 0, 1}, {2, 0, 0}};
    // For equal chords the point lies at mid-span and a quarter chord behind the leading edge: z =
    // 1 - 0.25.
    EXPECT_TRUE(engine::test::VectorNear(AerofoilDesign::EstimateGeometricCenter(rect), Vector3(1, 0, 0.75f), 1e-6f));
    const Points tapered{{0, 0, 1}, {0, 0, 0}, {2, 0, 1}, {2, 0, 0.5f}};  // r = 0.5: f = 1 - 2/9
    // The same fraction f = 7/9 up from the trailing edge is taken at each end: 0.778 at the root
    // and 0.5 + 0.5 × 7/9 = 0.889 at the tip. Their mean is 0.833.
    EXPECT_NEAR(AerofoilDesign::EstimateGeometricCenter(tapered).z, (7.0f / 9.0f + (0.5f + 0.5f * 7.0f / 9.0f)) / 2,
                1e-5f);

    struct Ground {
        double h, span, φ;
    };
    // The term in the logarithm is 3.142 × span / (8 × height). Half a span up the factor is about
    // 0.883, and at a tenth of a span 0.677. At a height of 1e6 the reduction is about 8e-7,
    // inside the tolerance of 1.
    for (const Ground& g : std::vector<Ground>{{5, 10, 1 - 0.20258982 * std::log(1 + 3.142 / 4)},
                                               {1, 10, 1 - 0.20258982 * std::log(1 + 3.142 * 10 / 8)},
                                               {1e6, 10, 1.0}}) {
        EXPECT_NEAR(AerofoilDesign::EstimateGroundEffectFactor(g.h, g.span), g.φ, 1e-6) << g.h;
    }

    struct Flap {
        int kind;
        double K;
    };
    // Kinds 1 and 2 have their own factors; 0 and the unknown 7 fall back to 1.0. The closing 0.25
    // is sin² 30°, not the chord ratio of the same value.
    for (const Flap& f : std::vector<Flap>{{1, 0.9}, {2, 1.7}, {0, 1.0}, {7, 1.0}})
        EXPECT_NEAR(AerofoilDesign::CDf(f.kind, 0.25, 0.4, 30.0), f.K * std::pow(0.25, 1.38) * 0.4 * 0.25, 1e-12);

    // The Reynolds number is cut off by the roughness; beyond Mach 0.9 the cut-off grows with Mach.
    const double rough = 38.21 * std::pow(3.28 * 2.0 / (3.33 / 100000.0), 1.053);
    // At speed 1000 the plain Reynolds number would be about 1.37e8, above the roughness limit of
    // about 1.44e7, so the limit is returned. At speed 10 it is about 1.37e6 and passes unchanged.
    EXPECT_NEAR(AerofoilDesign::EstimateRe(1000.0, 2.0, 1.225, 1.79e-5, 0.5, 3.33), rough, rough * 1e-12);
    EXPECT_NEAR(AerofoilDesign::EstimateRe(10.0, 2.0, 1.225, 1.79e-5, 0.5, 3.33), 1.225 * 20 / 1.79e-5, 1e-3);
    EXPECT_GT(AerofoilDesign::EstimateRe(1000.0, 2.0, 1.225, 1.79e-5, 1.5, 3.33), rough);
    const double slow = AerofoilDesign::EstimateSkinDragCoefficient(3, 2, 50, 1.225, 1.79e-5, 0.2, 3.33);
    const double fast = AerofoilDesign::EstimateSkinDragCoefficient(3, 2, 200, 1.225, 1.79e-5, 0.6, 3.33);
    // Friction falls as the Reynolds number rises, so the slower flow has the larger coefficient.
    EXPECT_GT(slow, fast);
    EXPECT_GT(fast, 0.001);
    EXPECT_LT(slow, 0.01);
}

// The skin-friction terms are worked out in logarithms; against the powers written out they stay within a few parts
// in 1e15 over the flight states the cells meet (through the cut-off and below it, from a taxi to Mach 2) and a
// sweep of Reynolds numbers beyond them. A root term is the tip terms' first, bit for bit, as the cells share them.
TEST(AerofoilFormulas, SkinFrictionTermsStayWithinTheirBoundOfThePowers) {
    // The reference form with the powers written out, kept apart from the production code so that
    // the two can be compared.
    auto written = [](double re) {
        const double base = 0.074 / std::pow(re, 0.2), power = std::pow(re, -0.375);
        return AerofoilDesign::SkinDragTerms{base * std::pow(13.5054 * power + 0.8, 0.8),
                                             base * std::pow(8.7453 * power + 0.9, 0.8)};
    };
    // A relative bound of about 18 times the double epsilon, which leaves room for the rounding of
    // several pow, log and exp calls.
    constexpr double kBound = 4e-15;
    auto check = [&](double re) {
        const AerofoilDesign::SkinDragTerms got = AerofoilDesign::EstimateSkinDragTerms(re), want = written(re);
        EXPECT_LE(std::abs(got.root - want.root), kBound * want.root) << "Re " << re;
        EXPECT_LE(std::abs(got.tip - want.tip), kBound * want.tip) << "Re " << re;
        const double root = AerofoilDesign::EstimateRootSkinDragTerm(re);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(root), std::bit_cast<std::uint64_t>(got.root)) << "Re " << re;
        // Hands back the reference terms, from which the coefficient of a whole cell is built
        // below.
        return want;
    };
    struct State {
        const char* name;
        double speed, ρ, μ, mach;  // m/s, kg/m³, Pa s
        double rootChord, tipChord, k;
    } states[] = {
        {"taxi", 5, 1.225, 1.79e-5, 0.015, 3, 2, 3.33},
        {"approach", 70, 1.225, 1.79e-5, 0.2, 3, 2, 3.33},
        {"cruise at 10 km", 250, 0.41, 1.46e-5, 0.85, 3, 2, 3.33},
        {"transonic", 280, 0.41, 1.46e-5, 0.95, 4.5, 1.2, 3.33},
        {"Mach 2 at 15 km", 590, 0.19, 1.42e-5, 2.0, 3, 2, 3.33},
        {"a fin's small chord", 200, 0.9, 1.7e-5, 0.6, 0.4, 0.2, 3.33},
        {"polished, low and fast", 300, 1.225, 1.79e-5, 0.9, 6, 3, 0.5},
        {"a rough finish", 150, 1.0, 1.75e-5, 0.45, 3, 2, 10},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        const double knots = s.speed * 1.945;
        const double reR = AerofoilDesign::EstimateRe(knots, s.rootChord, s.ρ, s.μ, s.mach, s.k);
        const double reT = AerofoilDesign::EstimateRe(knots, s.tipChord, s.ρ, s.μ, s.mach, s.k);
        const AerofoilDesign::SkinDragTerms rootEnd = check(reR), tipEnd = check(reT);
        // The root end counts for one half and the tip end's two terms for a quarter each. The
        // weights are positive and sum to one, so averaging does not enlarge the terms' relative
        // error.
        const double want = 0.5 * (rootEnd.root + 0.5 * (tipEnd.root + tipEnd.tip));
        const double got = AerofoilDesign::EstimateSkinDragFromRe(reR, reT);
        EXPECT_LE(std::abs(got - want), kBound * want);
        // Exact equality: the full function has to take the same route, a Reynolds number for each
        // end and then EstimateSkinDragFromRe. Callers that keep the Reynolds numbers thus get the
        // same result as those that do not.
        EXPECT_EQ(got, AerofoilDesign::EstimateSkinDragCoefficient(s.rootChord, s.tipChord, knots, s.ρ, s.μ, s.mach,
                                                                   s.k));
    }
    // Steps of 7 per cent spread about 240 samples evenly on a logarithmic scale over seven
    // decades.
    for (double re = 1e3; re < 1e10; re *= 1.07)
        check(re);
    // Where the powers give no number the logarithms give the same: none at all, no flow, and no end to it.
    for (const double re : {std::numeric_limits<double>::quiet_NaN(), -1.0, 0.0, std::numeric_limits<double>::infinity()}) {
        const AerofoilDesign::SkinDragTerms got = AerofoilDesign::EstimateSkinDragTerms(re), want = written(re);
        // NaN is unequal even to itself, so whether there is a number is compared first. The
        // powers give NaN for NaN and -1, infinity for 0 and zero for infinity; these are compared
        // exactly, since a relative bound means nothing at infinity or zero.
        EXPECT_EQ(std::isnan(got.root), std::isnan(want.root)) << re;
        if (!std::isnan(want.root)) {
            EXPECT_EQ(got.root, want.root) << re;
            EXPECT_EQ(got.tip, want.tip) << re;
        }
    }
}

TEST(AerofoilSection, CriticalMachFallsWithLiftAndThickness) {
    SkyralisAirfoil s;
    s.k = 0.95;
    s.maximumThickness = 0.1;
    // With no lift the result is k less the thickness of 0.1 and a further 0.108: 0.742.
    EXPECT_NEAR(s.AnalyseCriticalMachNumber(0.0, 0.0), 0.95 - 0.108 - 0.1, 1e-12);
    EXPECT_LT(s.AnalyseCriticalMachNumber(0.0, 0.5), s.AnalyseCriticalMachNumber(0.0, 0.0));
}

}  // namespace
}  // namespace sortie
