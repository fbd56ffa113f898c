#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/AerofoilDesign.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/Superfoil.h"
#include "tests/flightkit/AerofoilRig.h"

namespace sortie {
namespace {

using engine::AnimationCurve;
using engine::Quaternion;
using engine::Vector3;
using Foil = SkyralisAerofoil;

class AerofoilSurfaceTest : public AerofoilRig {
protected:
    // What a surface's analysis gives: its coefficients and what it put on its body.
    struct Forces {
        double lift, drag, moment;
        Vector3 force, torque;
    };
    static Forces ForcesOf(const Foil& f, const engine::Rigidbody& on) {
        const auto& acc = on.accumulated();
        return Forces{f.Lift, f.Drag, f.Moment, acc.force, acc.torque};
    }
    static void ExpectSameForces(const Forces& a, const Forces& b) {
        EXPECT_EQ(a.lift, b.lift);
        EXPECT_EQ(a.drag, b.drag);
        EXPECT_EQ(a.moment, b.moment);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(a.force[i], b.force[i]) << i;
            EXPECT_EQ(a.torque[i], b.torque[i]) << i;
        }
    }

    void SetUp() override {
        MakeJet();
        core->AGL = 1000.0f;
    }

    Foil* Surface(const std::string& name, float x, Foil::Position side,
                  const std::function<void(Foil&)>& setup = nullptr) {
        auto* foil = Make(name, root)->AddComponent<Foil>();
        foil->transform()->SetLocalPosition(Vector3(x, 0, 0));
        foil->transform()->SetLocalScale(Vector3(4, 0.1f, 1));
        foil->m_position = side;
        foil->_aircraft = aircraft;
        foil->_core = core;
        foil->rootAirfoil = section;
        foil->tipAirfoil = section;
        if (setup) setup(*foil);
        foil->Initialize();
        return foil;
    }

    // Flying north at V with the airflow meeting the wing at α degrees (the body's attitude stays level).
    void Airflow(double V, double α) {
        const double a = α * M_PI / 180.0;
        body->SetVelocity(Vector3(0, static_cast<float>(-V * std::sin(a)), static_cast<float>(V * std::cos(a))));
        body->accumulated() = {};
    }
};

TEST_F(AerofoilSurfaceTest, PrerequisitesAreTestedInOrder) {
    struct Case {
        bool aircraft, core, rootSection, tipSection;
        const char* line;
    };
    const std::vector<Case> cases{
        {false, true, true, true, "Prerequisites not met on Wing Surface....Aircraft controller not assigned"},
        {true, false, true, true, "Prerequisites not met on Wing Surface....Core system not assigned"},
        {true, true, false, true, "Prerequisites not met on Wing Surface....Root airfoil has not been assigned"},
        {true, true, true, false, "Prerequisites not met on Wing Surface....Tip airfoil has not been assigned"},
    };
    for (const Case& c : cases) {
        auto* foil = Make("Surface", root)->AddComponent<Foil>();
        if (c.aircraft) foil->_aircraft = aircraft;
        if (c.core) foil->_core = core;
        if (c.rootSection) foil->rootAirfoil = section;
        if (c.tipSection) foil->tipAirfoil = section;
        foil->Initialize();
        EXPECT_FALSE(foil->allOk);
        EXPECT_TRUE(log.Contains(c.line)) << c.line << "\n" << log.Dump();
        Airflow(100, 5);
        foil->Compute(0.02f);
        EXPECT_DOUBLE_EQ(foil->Lift, 0.0);
    }
}

TEST_F(AerofoilSurfaceTest, ZeroAngleGivesDragAlongTheFlowOnly) {
    Foil* wing = Surface("Wing", 0, Foil::Position::Right);
    ASSERT_TRUE(wing->allOk);
    Airflow(100, 0);
    wing->Compute(0.02f);
    EXPECT_NEAR(wing->m_cells[0].α, 0.0, 1e-3);
    EXPECT_NEAR(wing->Lift, 0.0, 1e-3);
    EXPECT_GT(wing->Drag, 0.0);
    const Vector3 f = body->accumulated().force;
    EXPECT_NEAR(f.x, 0.0f, 1e-2f);
    EXPECT_NEAR(f.y, 0.0f, 1e-2f);
    EXPECT_NEAR(f.z, -static_cast<float>(wing->Drag), 1e-2f);
    EXPECT_NEAR(wing->m_cells[0].m_Qdyn, 0.5 * core->ρ * 100 * 100, 1.0);
}

TEST_F(AerofoilSurfaceTest, LiftAlongTheNormalAndMomentFollowsItsSign) {
    Foil* right = Surface("Right", 0, Foil::Position::Right);
    Foil* left = Surface("Left", 0, Foil::Position::Left);
    std::vector<double> torques;
    for (double α : {5.0, -5.0}) {
        Airflow(100, α);
        right->Compute(0.02f);
        EXPECT_NEAR(right->m_cells[0].α, α, 0.05);
        EXPECT_NEAR(right->m_maximumAOA, α, 0.05);
        EXPECT_EQ(body->accumulated().force.y > 0, α > 0) << α;
        torques.push_back(body->accumulated().torque.x);
        Airflow(100, α);
        left->Compute(0.02f);
        EXPECT_NEAR(left->m_cells[0].α, α, 0.05);  // the left surface's normal points up too
        EXPECT_EQ(body->accumulated().force.y > 0, α > 0) << α;
    }
    ASSERT_EQ(torques.size(), 2u);
    EXPECT_LT(torques[0] * torques[1], 0.0);  // negative lift turns the section moment around
}

// The surface reports its force in its own frame (forward, right, down): the force it put on the body turned out
// of the world by the surface's world rotation, however the surface sits in the body and the body in the world.
TEST_F(AerofoilSurfaceTest, TheReportedForceIsTheBodysForceInTheSurfacesFrame) {
    struct Case {
        const char* name;
        Vector3 surfaceTurn, bodyTurn;  // Euler angles, degrees
        double α;
    } cases[] = {
        {"level", {}, {}, 4},
        {"a fin", {0, 0, 90}, {}, 6},
        {"a dihedral wing in a banked body", {0, 0, -8}, {0, 0, 35}, 5},
        {"swept and twisted, the body climbing and turning", {3, 25, 0}, {-15, 40, 10}, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->transform()->SetRotation(Quaternion::Euler(c.bodyTurn));
        Foil* wing = Surface(c.name, 0, Foil::Position::Right);
        wing->transform()->SetLocalRotation(Quaternion::Euler(c.surfaceTurn));
        const double a = c.α * M_PI / 180.0;
        const Vector3 air(0, static_cast<float>(-100 * std::sin(a)), static_cast<float>(100 * std::cos(a)));
        body->SetVelocity(root->transform()->rotation() * air);
        body->accumulated() = {};
        wing->Compute(0.02f);
        const Vector3 inSurface = Quaternion::Inverse(wing->transform()->rotation()) * body->accumulated().force;
        const Vector want(inSurface.z, inSurface.x, -inSurface.y);
        const double size = std::max({std::abs(want.x), std::abs(want.y), std::abs(want.z)});
        ASSERT_GT(size, 1.0);
        EXPECT_NEAR(wing->m_force.x, want.x, 1e-5 * size);
        EXPECT_NEAR(wing->m_force.y, want.y, 1e-5 * size);
        EXPECT_NEAR(wing->m_force.z, want.z, 1e-5 * size);
        wing->gameObject()->SetActive(false);
    }
}

// A cell whose lift, drag and moment are not finite adds nothing to the body's force and torque, and the other
// cells add exactly what they add without it. Flown in a sideslipping, rolling flow so that every component of the
// force and torque is in play.
TEST_F(AerofoilSurfaceTest, ACellWithoutFiniteForcesLeavesTheOthersSums) {
    const double kInf = std::numeric_limits<double>::infinity(), kNaN = std::numeric_limits<double>::quiet_NaN();
    auto fourCells = [](Foil& f) {
        f.subdivision = 4;
        f.m_taper = 30;
        f.m_sweep = 20;
        f.sweepDirection = Foil::SweepDirection::Backward;
    };
    struct Case {
        const char* name;
        std::size_t cell;
        double area;
    } cases[] = {
        {"an infinite inboard area", 0, kInf},
        {"a NaN area inside", 1, kNaN},
        {"an infinite outboard area", 3, kInf},
    };
    const Quaternion attitude = Quaternion::Euler(4, 15, -6);
    root->transform()->SetRotation(attitude);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Foil* broken = Surface("Broken", 0, Foil::Position::Right, fourCells);
        Foil* without = Surface("Without", 0, Foil::Position::Right, fourCells);
        ASSERT_EQ(broken->m_cells.size(), 4u);
        broken->m_cells[c.cell].m_area = c.area;
        without->m_cells.erase(without->m_cells.begin() + static_cast<std::ptrdiff_t>(c.cell));
        auto fly = [&](Foil* f) {
            body->SetVelocity(attitude * Vector3(12, -9, 140));
            body->SetAngularVelocity(attitude * Vector3(0.3f, -0.2f, 0.8f));
            body->accumulated() = {};
            f->AnalyseForces();
            return std::pair{body->accumulated().force, body->accumulated().torque};
        };
        const auto [force, torque] = fly(broken);
        const auto [wantForce, wantTorque] = fly(without);
        EXPECT_FALSE(std::isfinite(broken->m_cells[c.cell].m_lift));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(force[k], wantForce[k]) << k;
            EXPECT_EQ(torque[k], wantTorque[k]) << k;
            EXPECT_NE(wantForce[k], 0.0f) << k;
            EXPECT_NE(wantTorque[k], 0.0f) << k;
        }
    }
}

TEST_F(AerofoilSurfaceTest, ASectionReplacedBetweenStepsIsReadAtTheNextStep) {
    // A surface whose ends share one section reads its curves once; a new tip section must be read again, and a
    // copy with the same curves must give what the shared section gave.
    auto same = std::make_shared<SkyralisAirfoil>(*section);
    auto stronger = std::make_shared<SkyralisAirfoil>(*section);
    stronger->liftCurve = AnimationCurve({{-90, -0.2f}, {-10, -2.0f}, {0, 0}, {10, 2.0f}, {90, 0.2f}});
    Foil* wing = Surface("Wing", 0, Foil::Position::Right);
    Airflow(100, 5);
    wing->Compute(0.02f);
    const double shared = wing->Lift;
    ASSERT_GT(shared, 0.0);
    struct Case {
        std::shared_ptr<SkyralisAirfoil> tip;
        bool sameLift;
    } cases[] = {{same, true}, {stronger, false}, {same, true}};
    for (const Case& c : cases) {
        wing->tipAirfoil = c.tip;
        Foil* fresh = Surface("Fresh", 0, Foil::Position::Right, [&](Foil& f) { f.tipAirfoil = c.tip; });
        Airflow(100, 5);
        wing->Compute(0.02f);
        fresh->Compute(0.02f);
        EXPECT_DOUBLE_EQ(wing->Lift, fresh->Lift);
        EXPECT_EQ(wing->Lift == shared, c.sameLift) << wing->Lift;
    }
}

TEST_F(AerofoilSurfaceTest, AnAdvancedSurfaceReadsItsLiftAndDragByMach) {
    // The plain section's lift is 1 at every angle; the Mach table gives 1 up to Mach 0.2 and 0.5 from Mach 0.8.
    section->liftCurve = AnimationCurve::Constant(-90, 90, 1.0f);
    auto table = std::make_shared<Superfoil>();
    table->m_CL.mach = {0.2f, 0.8f};
    table->m_CL.curves = {AnimationCurve::Constant(-90, 90, 1.0f), AnimationCurve::Constant(-90, 90, 0.5f)};
    table->m_CD.mach = {0.2f};
    table->m_CD.curves = {AnimationCurve::Constant(-90, 90, 0.01f)};
    Foil* plain = Surface("Plain", 0, Foil::Position::Right);
    Foil* advanced = Surface("Advanced", 0, Foil::Position::Right, [&](Foil& f) {
        f.foilType = Foil::FoilType::Advanced;
        f.m_rootSuperfoil = table;
        f.m_tipSuperfoil = table;
    });
    Foil* empty = Surface("NoTables", 0, Foil::Position::Right, [](Foil& f) { f.foilType = Foil::FoilType::Advanced; });
    const double a = core->m_atmosphere.a;
    struct Case {
        double mach, ratio;
    } cases[] = {{0.15, 1.0}, {0.5, 0.75}, {0.85, 0.5}};
    for (const Case& c : cases) {
        for (Foil* f : {plain, advanced, empty}) {
            Airflow(c.mach * a, 5.0);
            f->Compute(0.02f);
        }
        ASSERT_GT(plain->Lift, 0.0);
        EXPECT_NEAR(advanced->m_cells[0].m_Mach, c.mach, 0.01);
        EXPECT_NEAR(advanced->Lift / plain->Lift, c.ratio, 0.03) << "Mach " << c.mach;
        EXPECT_NEAR(empty->Lift, 0.0, 1e-6) << "no tables read as empty ones";
    }
}

// An Advanced surface of two cells whose ends read the given tables.
std::function<void(Foil&)> AdvancedEnds(const SuperfoilRef& root, const SuperfoilRef& tip) {
    return [root, tip](Foil& f) {
        f.subdivision = 2;
        f.foilType = Foil::FoilType::Advanced;
        f.m_rootSuperfoil = root;
        f.m_tipSuperfoil = tip;
    };
}

// Ends that share one table read it once; ends with tables of their own must still blend the two.
TEST_F(AerofoilSurfaceTest, EndsWithTheirOwnTablesBlendThem) {
    auto table = [](float cl) {
        auto t = std::make_shared<Superfoil>();
        t->m_CL.mach = t->m_CD.mach = {0.2f};
        t->m_CL.curves = {AnimationCurve::Constant(-90, 90, cl)};
        t->m_CD.curves = {AnimationCurve::Constant(-90, 90, 0.01f * cl)};
        return t;
    };
    const auto strong = table(1.0f), weak = table(0.5f);
    Foil* strongEnds = Surface("Strong", 0, Foil::Position::Right, AdvancedEnds(strong, strong));
    Foil* weakEnds = Surface("Weak", 0, Foil::Position::Right, AdvancedEnds(weak, weak));
    Foil* blended = Surface("Blended", 0, Foil::Position::Right, AdvancedEnds(strong, weak));
    for (Foil* f : {strongEnds, weakEnds, blended}) {
        Airflow(100, 4);
        f->AnalyseForces();
    }
    for (std::size_t i = 0; i < blended->m_cells.size(); ++i) {
        EXPECT_LT(blended->m_cells[i].CL, strongEnds->m_cells[i].CL) << i;
        EXPECT_GT(blended->m_cells[i].CL, weakEnds->m_cells[i].CL) << i;
        EXPECT_LT(blended->m_cells[i].CD, strongEnds->m_cells[i].CD) << i;
        EXPECT_GT(blended->m_cells[i].CD, weakEnds->m_cells[i].CD) << i;
    }
}

// Ends that name one table get copies of it, read once like a shared table; a tip table replaced between steps, or
// one that differs only in its Mach columns, must be read again at the next step.
TEST_F(AerofoilSurfaceTest, ATipTableReplacedBetweenStepsIsReadAtTheNextStep) {
    auto table = [](std::vector<float> mach, float high) {
        auto t = std::make_shared<Superfoil>();
        t->m_CL.mach = t->m_CD.mach = std::move(mach);
        t->m_CL.curves = {AnimationCurve::Constant(-90, 90, 1.0f), AnimationCurve::Constant(-90, 90, high)};
        t->m_CD.curves = {AnimationCurve::Constant(-90, 90, 0.01f), AnimationCurve::Constant(-90, 90, 0.01f * high)};
        return t;
    };
    const auto shared = table({0.2f, 0.8f}, 0.5f);
    const auto copy = std::make_shared<Superfoil>(*shared);
    const auto otherColumns = table({0.2f, 0.5f}, 0.5f);
    const auto otherCurves = table({0.2f, 0.8f}, 0.25f);
    Foil* wing = Surface("Wing", 0, Foil::Position::Right, AdvancedEnds(shared, shared));
    const double V = 0.4 * core->m_atmosphere.a;  // between the columns, where they differ
    Airflow(V, 4);
    wing->AnalyseForces();
    const double sharedLift = wing->Lift, sharedDrag = wing->Drag;
    ASSERT_GT(sharedLift, 0.0);
    struct Case {
        const char* name;
        SuperfoilRef tip;
        bool asShared;
    } cases[] = {{"copy", copy, true},
                 {"other columns", otherColumns, false},
                 {"copy again", copy, true},
                 {"other curves", otherCurves, false},
                 {"shared again", shared, true}};
    for (const Case& c : cases) {
        wing->m_tipSuperfoil = c.tip;
        Foil* fresh = Surface("Fresh", 0, Foil::Position::Right, AdvancedEnds(shared, c.tip));
        Airflow(V, 4);
        wing->AnalyseForces();
        fresh->AnalyseForces();
        EXPECT_DOUBLE_EQ(wing->Lift, fresh->Lift) << c.name;
        EXPECT_DOUBLE_EQ(wing->Drag, fresh->Drag) << c.name;
        EXPECT_EQ(wing->Lift == sharedLift && wing->Drag == sharedDrag, c.asShared) << c.name << " " << wing->Lift;
    }
}

// The skin friction is shared between neighbouring cells and kept from step to step; each cell must still read what
// the formula gives for its own flow, bit for bit: below Mach 0.9, above it (where the Reynolds number's cut-off moves
// with the Mach number), rolling (each cell meets its own speed), and again at the same flow.
TEST_F(AerofoilSurfaceTest, EachCellsSkinFrictionIsTheFormulasForItsOwnFlow) {
    Foil* wing = Surface("Wing", 0, Foil::Position::Right, [](Foil& f) {
        f.subdivision = 6;
        f.m_taper = 40;
    });
    ASSERT_TRUE(wing->allOk);
    ASSERT_EQ(wing->m_cells.size(), 6u);
    const double a = core->m_atmosphere.a;
    for (double mach : {0.5, 0.95, 1.3, 0.95, 2.0, 0.5}) {
        for (float roll : {0.0f, 0.8f}) {
            for (int pass = 0; pass < 2; ++pass) {
                Airflow(mach * a, 2);
                body->SetAngularVelocity(Vector3(0, 0, roll));
                wing->AnalyseForces();
                for (std::size_t i = 0; i < wing->m_cells.size(); ++i) {
                    const Foil::Cell& c = wing->m_cells[i];
                    const double expected = AerofoilDesign::EstimateSkinDragCoefficient(
                        c.m_rootChord, c.m_tipChord, c.m_V * 1.945, core->ρ, core->m_atmosphere.μ, c.m_Mach, wing->k);
                    EXPECT_EQ(c.ΔCDsfr, expected) << "Mach " << mach << " roll " << roll << " cell " << i;
                    EXPECT_GT(c.ΔCDsfr, 0.0);
                }
            }
        }
    }
}

// The cells' frames are kept in the body's frame from step to step, so whatever moves a cell against the body must be
// read at the next step: a surface that flew before the change must then give exactly what a copy gives that only
// ever saw the changed state, and not what an unchanged copy gives.
TEST_F(AerofoilSurfaceTest, KeptCellFramesFollowWhatMovesTheCells) {
    auto controls = [](Foil& f) {
        f.subdivision = 3;
        f.controlState = Foil::ControlType::Controllable;
        f.surfaceType = Foil::SurfaceType::Aileron;
        // Geometric analysis: a deflection acts through the turned cells alone.
        f.controlAnalysis = f.flapAnalysis = Foil::AnalysisMethod::GeometricOnly;
        f.m_controlSections = {false, true, true};
        f.flapState = Foil::ControlState::Active;
        f.m_flapSections = {true, true, false};
        // Held off centre, so that what the control's hinge and sections are shows in the cells.
        f.m_controlDeflection = 6.0;
    };
    struct Output {
        Forces forces;
        Vector surface;
    };
    auto fly = [&](Foil* f) {
        Airflow(140, 3);
        body->SetAngularVelocity(Vector3(0.3f, -0.2f, 0.4f));
        f->AnalyseForces();
        return Output{ForcesOf(*f, *body), f->m_force};
    };
    engine::GameObject* elsewhere = Make("Elsewhere", root);
    elsewhere->transform()->SetLocalPosition(Vector3(0, 0.5f, -2));
    elsewhere->transform()->SetLocalRotation(Quaternion::Euler(0, 15, 5));
    struct Case {
        const char* name;
        std::function<void(Foil&)> change;
        bool everySurface = false;  // the change moves the unchanged copy too
    } cases[] = {
        {"control deflected", [](Foil& f) { f.m_controlDeflection = 18.0; }},
        {"flap lowered", [](Foil& f) { f.m_flapDeflection = 25.0; }},
        {"pivot swung", [](Foil& f) { f.transform()->parent()->SetLocalRotation(Quaternion::Euler(0, -25, 0)); }},
        {"surface scaled", [](Foil& f) { f.transform()->SetLocalScale(Vector3(5, 0.1f, 1.3f)); }},
        {"surface moved", [](Foil& f) { f.transform()->SetLocalPosition(Vector3(1, 0.2f, -3)); }},
        {"surface tilted", [](Foil& f) { f.transform()->SetLocalRotation(Quaternion::Euler(0, 0, -8)); }},
        {"moved to another parent", [&](Foil& f) { f.transform()->SetParent(elsewhere->transform(), false); }},
        {"taken off the body", [](Foil& f) { f.transform()->SetParent(nullptr, true); }},
        {"body scaled", [&](Foil&) { root->transform()->SetLocalScale(Vector3(1.2f, 1, 0.9f)); }, true},
        {"cells redesigned",
         [](Foil& f) {
             f.m_taper = 35;
             f.AnalyseStructure();
             AerofoilDesign::AnalyseAtLoad(f);
         }},
        // More cells and fewer: the kept frames and the corners and hinge lines they were turned from follow.
        {"cells added",
         [](Foil& f) {
             f.subdivision = 5;
             f.m_controlSections = {false, true, true, true, false};
             f.m_flapSections = {true, true, false, false, true};
             AerofoilDesign::AnalyseAtLoad(f);
         }},
        {"a cell taken away",
         [](Foil& f) {
             f.subdivision = 2;
             f.m_controlSections = {true, true};
             f.m_flapSections = {true, false};
             AerofoilDesign::AnalyseAtLoad(f);
         }},
        // Section marks changed with the deflections held (a flap, even at rest, turns from the stored corners).
        {"control section taken off a control cell",
         [](Foil& f) {
             for (auto& cell : f.m_cells)
                 if (cell.m_controlActive && !cell.m_flapActive) cell.m_controlActive = false;
         }},
        {"flap section put on a control cell",
         [](Foil& f) {
             for (auto& cell : f.m_cells)
                 if (cell.m_controlActive && !cell.m_flapActive) cell.m_flapActive = true;
         }},
        {"hinge lines moved",
         [](Foil& f) {
             f.m_controlRootChord = 40.0;
             f.m_flapTipChord = 35.0;
             f.m_flapDeflection = 12.0;
         }},
        {"control moved while disabled",
         [](Foil& f) {
             f.SetEnabled(false);
             f.m_controlDeflection = -12.0;
             f.SetEnabled(true);
         }},
    };
    // Both ways: the links compared in every step, and compared only after a stamp of something that could move
    // them (the transforms between the surface and its body watched).
    for (const bool watched : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(watched ? "links watched" : "links compared every step");
            Foil::watchFrameLinks = watched;
            root->transform()->SetLocalScale(Vector3::one());
            root->transform()->SetRotation(Quaternion::Euler(5, 30, -10));
            Foil* flown = Surface("Flown", 0, Foil::Position::Right, controls);
            Foil* fresh = Surface("Fresh", 0, Foil::Position::Right, controls);
            Foil* unchanged = Surface("Unchanged", 0, Foil::Position::Right, controls);
            for (Foil* f : {flown, fresh, unchanged}) {
                engine::GameObject* pivot = Make("Pivot", root);
                pivot->transform()->SetLocalPosition(Vector3(0, 0, 1));
                pivot->transform()->SetLocalRotation(Quaternion::Euler(0, 10, 0));
                f->transform()->SetParent(pivot->transform(), false);
            }
            fly(flown);
            fly(unchanged);
            c.change(*flown);
            c.change(*fresh);
            // The body turns too: nothing that stays put against it needs its cells again.
            root->transform()->SetRotation(Quaternion::Euler(8, 35, -6));
            const Output a = fly(flown), b = fly(fresh), old = fly(unchanged);
            ExpectSameForces(a.forces, b.forces);
            EXPECT_EQ(a.surface.x, b.surface.x);
            EXPECT_EQ(a.surface.y, b.surface.y);
            EXPECT_EQ(a.surface.z, b.surface.z);
            if (!c.everySurface) {
                EXPECT_NE(a.forces.torque, old.forces.torque) << "the change must move the cells";
            }
            // Flown again with nothing edited since (the links current, their stamp taken): the same forces.
            ExpectSameForces(fly(flown).forces, a.forces);
            ExpectSameForces(fly(unchanged).forces, old.forces);
        }
    Foil::watchFrameLinks = true;
    root->transform()->SetLocalScale(Vector3::one());
}

// A cell keeps its frame with it, made in its own surface's body frame. Cells copied or moved from another surface
// (placed elsewhere on the body, having made as many frames as this one) are read in the surface they are now in,
// exactly as that surface reads the same cells given to it straight from the design.
// A cell's frame, remade when a section turns it, is the design's geometry of its turned corners: the hinge lines,
// the turns about them and the centre as AerofoilDesign works them out, and the chordwise axis, normal and pitch
// axis from those corners in Vector3's arithmetic, bit for bit. Cells with a flap alone, a control and a flap, and a
// control alone, on both sides, over deflections either way.
TEST_F(AerofoilSurfaceTest, ARemadeFrameIsTheDesignsGeometryOfTheTurnedCorners) {
    auto sections = [](Foil& f) {
        f.subdivision = 3;
        f.m_taper = 25;
        f.m_sweep = 15;
        f.sweepDirection = Foil::SweepDirection::Backward;
        f.m_twist = 3;
        f.twistDirection = Foil::TwistDirection::Downwards;
        f.controlState = Foil::ControlType::Controllable;
        f.surfaceType = Foil::SurfaceType::Aileron;
        f.m_controlSections = {false, true, true};
        f.flapState = Foil::ControlState::Active;
        f.m_flapSections = {true, true, false};
    };
    const struct { double control, flap; } deflections[] = {{0, 0}, {6, 0}, {-18, 25}, {30, -20}, {-0.5, 0.25}};
    for (Foil::Position side : {Foil::Position::Right, Foil::Position::Left}) {
        Foil* foil = Surface("Sections", 0, side, sections);
        ASSERT_EQ(foil->m_cells.size(), 3u);
        for (const auto& d : deflections) {
            SCOPED_TRACE(testing::Message()
                         << "side " << static_cast<int>(side) << ", control " << d.control << ", flap " << d.flap);
            foil->m_controlDeflection = d.control;
            foil->m_flapDeflection = d.flap;
            Airflow(120, 4);
            foil->AnalyseForces();
            for (std::size_t i = 0; i < foil->m_cells.size(); ++i) {
                SCOPED_TRACE(i);
                const Foil::Cell& cell = foil->m_cells[i];
                const Vector3* held = cell._shape.bodyCorners;
                const AerofoilDesign::CellPoints stored{held[0], held[1], held[2], held[3]};
                AerofoilDesign::CellPoints p = stored;
                if (cell.m_controlActive) {
                    const auto turned = AerofoilDesign::TurnAbout(
                        AerofoilDesign::HingeLineOf(stored, foil->m_controlRootChord, foil->m_controlTipChord), stored,
                        AerofoilDesign::HingeTurnOf(*foil, d.control));
                    p.RT = turned.hingeRoot + turned.offset;
                    p.TT = turned.hingeTip + turned.offset;
                }
                if (cell.m_flapActive) {
                    const auto turned = AerofoilDesign::TurnAbout(
                        AerofoilDesign::HingeLineOf(p, foil->m_flapRootChord, foil->m_flapTipChord), stored,
                        AerofoilDesign::HingeTurnOf(*foil, d.flap));
                    p.RT = turned.hingeRoot + turned.offset;
                    p.TT = turned.hingeTip + turned.offset;
                }
                const Vector3 c = ((p.RL + p.TL) * 0.5f - (p.RT + p.TT) * 0.5f).normalized();
                const float g = static_cast<float>(1.0 - (1.0 + 2.0 * cell.λ) / (6.0 * (1.0 + cell.λ)));
                const Vector3 e = ((p.TT + (p.TL - p.TT) * g) - (p.RT + (p.RL - p.RT) * g)).normalized();
                const Vector3 n = (Vector3::Cross(c, e) * foil->m_section).normalized();
                const struct {
                    const char* name;
                    Vector3 got, want;
                } vectors[] = {
                    {"centre", cell._frame.P, AerofoilDesign::EstimateGeometricCenter(p)},
                    {"chordwise axis", cell._frame.c, c},
                    {"normal", cell._frame.n, n},
                    {"pitch axis", cell._frame.pitchAxis, Vector3::Cross(c, n).normalized()},
                };
                for (const auto& v : vectors)
                    for (int k = 0; k < 3; ++k)
                        EXPECT_EQ(std::bit_cast<std::uint32_t>(v.got[k]), std::bit_cast<std::uint32_t>(v.want[k]))
                            << v.name << " " << k;
            }
        }
    }
}

TEST_F(AerofoilSurfaceTest, CellsTakenFromAnotherSurfaceAreReadWhereTheyNowAre) {
    using Cells = std::vector<Foil::Cell>;
    auto setup = [](Foil& f) { f.subdivision = 3; };
    struct Case {
        const char* name;
        std::function<void(Cells& from, Cells& to)> take;
    } cases[] = {
        {"all copied", [](Cells& from, Cells& to) { to = from; }},
        {"all moved, the vector whole", [](Cells& from, Cells& to) { to = std::move(from); }},
        {"swapped", [](Cells& from, Cells& to) { std::swap(from, to); }},
        {"one copied over", [](Cells& from, Cells& to) { to[1] = from[1]; }},
        {"one moved in", [](Cells& from, Cells& to) { to.insert(to.begin(), std::move(from.back())); }},
    };
    auto fly = [&](Foil* f) {
        Airflow(120, 4);
        body->SetAngularVelocity(Vector3(0.2f, 0.3f, -0.1f));
        f->AnalyseForces();
        return ForcesOf(*f, *body);
    };
    root->transform()->SetRotation(Quaternion::Euler(4, 10, -3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Foil* from = Surface("From", -3, Foil::Position::Right, setup);
        from->transform()->SetLocalRotation(Quaternion::Euler(10, 25, 5));
        Foil* to = Surface("To", 2, Foil::Position::Right, setup);
        // The same taken between the cells the design gave, before any frame was made; read by surfaces placed as
        // the two are.
        Cells fromDesign = from->m_cells, toDesign = to->m_cells;
        fly(from);
        fly(to);
        c.take(from->m_cells, to->m_cells);
        c.take(fromDesign, toDesign);
        Foil* freshTo = Surface("FreshTo", 2, Foil::Position::Right, setup);
        Foil* freshFrom = Surface("FreshFrom", -3, Foil::Position::Right, setup);
        freshFrom->transform()->SetLocalRotation(Quaternion::Euler(10, 25, 5));
        freshTo->m_cells = toDesign;
        freshFrom->m_cells = fromDesign;
        ASSERT_FALSE(to->m_cells.empty());
        for (const auto& [flown, fresh] : {std::pair{to, freshTo}, std::pair{from, freshFrom}}) {
            SCOPED_TRACE(flown == to ? "the surface they went to" : "the surface they came from");
            if (flown->m_cells.empty()) continue;
            const Forces a = fly(flown), b = fly(fresh);
            ExpectSameForces(a, b);
        }
    }
}

// A surface keeps terms of its force analysis from step to step and shares others between its cells (frames,
// Reynolds and skin-friction terms, deflection terms, section and table reads). Flown through a sequence of flight
// states, each cell must give exactly what a fresh surface gives that only ever saw the state it is in.
TEST_F(AerofoilSurfaceTest, AFlownSurfaceGivesWhatAFreshOneGivesInEveryFlightState) {
    auto* ground = Make("Ground");
    ground->SetLayer(8);
    ground->AddComponent<engine::BoxCollider>()->size = Vector3(4000, 2, 4000);
    core->groundLayer = 1 << 8;
    Step(1);  // the physics scene picks up the collider
    // The same Mach columns for lift and drag at the root; a tip table of other columns.
    auto rootTable = std::make_shared<Superfoil>();
    for (Superfoil::Table* t : {&rootTable->m_CL, &rootTable->m_CD})
        t->mach = {0.3f, 0.9f, 1.2f, 2.0f};
    for (float m : {1.0f, 1.1f, 0.8f, 0.6f})
        rootTable->m_CL.curves.push_back(AnimationCurve({{-90, -0.1f}, {-12, -m}, {0, 0.05f}, {12, m}, {90, 0.1f}}));
    for (float d : {0.01f, 0.03f, 0.06f, 0.05f})
        rootTable->m_CD.curves.push_back(AnimationCurve({{-90, 1.2f}, {0, d}, {90, 1.2f}}));
    auto tipTable = std::make_shared<Superfoil>(*rootTable);
    tipTable->m_CL.mach = {0.5f, 1.0f, 1.5f, 2.5f};
    tipTable->m_CD.mach = {0.4f, 1.1f, 1.6f, 2.2f};
    auto controls = [](Foil& f) {
        f.subdivision = 4;
        f.m_taper = 30;
        f.m_sweep = 25;
        f.sweepDirection = Foil::SweepDirection::Backward;
        // Twisted, so that no two cells' chords are parallel: a cell's frame then depends on its taper ratio.
        f.m_twist = 4;
        f.twistDirection = Foil::TwistDirection::Downwards;
        f.controlState = Foil::ControlType::Controllable;
        f.surfaceType = Foil::SurfaceType::Aileron;
        f.controlAnalysis = f.flapAnalysis = Foil::AnalysisMethod::Combined;
        f.controlCorrectionMethod = Foil::NumericCorrection::DATCOM;
        f.flapCorrectionMethod = Foil::NumericCorrection::KhanNahon;
        f.m_controlSections = {false, true, true, true};
        f.flapState = Foil::ControlState::Active;
        f.m_flapSections = {true, true, false, false};
        f.spoilerState = Foil::ControlState::Active;
        f.m_spoilerSections = {false, true, true, false};
        f.groundEffect = Foil::GroundEffectState::Consider;
    };
    struct Kind {
        const char* name;
        std::function<void(Foil&)> setup;
    };
    const Kind kinds[] = {
        {"section curves", controls},
        {"one Mach table",
         [&](Foil& f) {
             controls(f);
             f.foilType = Foil::FoilType::Advanced;
             f.m_rootSuperfoil = f.m_tipSuperfoil = rootTable;
         }},
        {"a Mach table at each end",
         [&](Foil& f) {
             controls(f);
             f.foilType = Foil::FoilType::Advanced;
             f.m_rootSuperfoil = rootTable;
             f.m_tipSuperfoil = tipTable;
         }},
    };
    struct State {
        const char* name;
        double mach, α, β;              // flow against the body, degrees
        Vector3 spin;                   // body rates, rad/s
        double control, flap, spoiler;  // deflections, degrees
        bool nearGround = false;
        std::function<void(Foil&)> damage = nullptr;  // kept from this state on
    };
    auto halveCell = [](Foil& f) {
        f.m_cells[2].m_area *= 0.5;
        f.m_cells[2].m_wettedArea *= 0.5;
    };
    auto removeCell = [](Foil& f) { f.m_cells.erase(f.m_cells.begin() + 1); };
    // Cells added after the surface has flown, beyond its last: copies of the outermost cell moved out by its span
    // each, with the memos it kept but none of its flow values (the section increments stay with a cell while its
    // sections are off, so a copy would carry them into a fresh surface's comparison).
    auto addCells = [](Foil& f) {
        for (int i = 0; i < 2; ++i) {
            const Foil::Cell& last = f.m_cells.back();
            Foil::Cell added = last;
            const Vector3 span = last.m_leading_tipLocal - last.m_leading_rootLocal;
            for (Vector3* corner : {&added.m_leading_rootLocal, &added.m_trailing_rootLocal, &added.m_leading_tipLocal,
                                    &added.m_trailing_tipLocal})
                *corner += span;
            const Foil::Cell blank;
            for (double Foil::Cell::*value :
                 {&Foil::Cell::ΔCLδc, &Foil::Cell::ΔCLδf, &Foil::Cell::ΔCLδlf, &Foil::Cell::ΔCLvort, &Foil::Cell::ΔCDδc,
                  &Foil::Cell::ΔCDδf, &Foil::Cell::ΔCDδs, &Foil::Cell::ΔCDvort})
                added.*value = blank.*value;
            added.m_area *= 0.8;
            f.m_cells.push_back(added);
        }
    };
    // What the design sets and a swinging wing or a repair may change later: a trailing corner, the sweeps, the
    // chords and taper ratio, the surface's finish (its roughness).
    auto moveCorner = [](Foil& f) { f.m_cells[1].m_trailing_tipLocal.z -= 0.05f; };
    auto sweepCells = [](Foil& f) {
        for (Foil::Cell& c : f.m_cells) {
            c.ᴧLE += 7.0;
            c.ᴧQT += 5.0;
        }
    };
    auto changeChords = [](Foil& f) {
        f.m_cells[2].m_rootChord *= 1.1;
        f.m_cells[2].m_tipChord *= 0.9;
        f.m_cells[2].λ *= 0.9;
    };
    auto roughen = [](Foil& f) { f.k *= 2.0; };
    // Each of a cell's constants alone: the terms kept by them are looked up together.
    auto sweepLeadingEdge = [](Foil& f) { f.m_cells[0].ᴧLE -= 4.0; };
    auto sweepQuarterChord = [](Foil& f) { f.m_cells[3].ᴧQT += 6.0; };
    auto changeRootChord = [](Foil& f) { f.m_cells[1].m_rootChord *= 1.05; };
    auto changeTipChord = [](Foil& f) { f.m_cells[0].m_tipChord *= 0.95; };
    const State states[] = {
        {"subsonic cruise", 0.6, 3, 0, {}, 0, 0, 0},
        {"subsonic again (everything kept)", 0.6, 3, 0, {}, 0, 0, 0},
        {"transonic", 0.95, 2, 0, {}, 0, 0, 0},
        {"transonic rolling", 0.97, 2, 1, {0, 0, 1.2f}, 5, 0, 0},
        {"supersonic", 1.6, 1, 0, {}, 0, 0, 0},
        {"supersonic pulling", 1.4, 6, 0, {0.4f, 0, 0}, -8, 0, 0},
        {"high angle of attack", 0.3, 35, 0, {}, 12, 20, 0},
        {"sideslip", 0.5, 5, 15, {0, 0.3f, 0}, 0, 10, 0},
        {"reversed flow", 0.1, 170, 0, {}, 0, 0, 0},
        {"spoilers out", 0.5, 4, 0, {}, 0, 0, 40},
        {"near the ground", 0.25, 8, 0, {}, 0, 30, 0, true},
        {"a damaged cell", 0.6, 4, 2, {0.1f, 0, 0.2f}, 6, 0, 0, false, halveCell},
        {"a removed cell", 0.8, 4, 0, {}, -4, 10, 20, false, removeCell},
        {"added cells", 0.8, 4, 0, {}, -4, 10, 20, false, addCells},
        {"added cells, deflected further", 0.9, 5, 1, {0.2f, 0, 0}, 7, 20, 0},
        {"a moved corner", 0.7, 3, 0, {}, 3, 0, 0, false, moveCorner},
        {"swept further", 1.2, 3, 0, {}, 0, 0, 0, false, sweepCells},
        {"changed chords", 0.5, 6, 0, {}, 0, 10, 0, false, changeChords},
        {"a rougher finish", 0.4, 4, 0, {}, -2, 0, 0, false, roughen},
        {"one cell's leading edge swept", 0.85, 3, 0, {}, 0, 0, 0, false, sweepLeadingEdge},
        {"one cell's quarter chord swept", 1.3, 2, 0, {}, 0, 0, 0, false, sweepQuarterChord},
        {"one cell's root chord", 0.5, 3, 0, {}, 0, 0, 0, false, changeRootChord},
        {"one cell's tip chord", 0.5, 3, 0, {}, 0, 0, 0, false, changeTipChord},
    };
    const Quaternion attitude = Quaternion::Euler(3, 20, -4);
    root->transform()->SetRotation(attitude);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        root->transform()->SetPosition(Vector3::zero());
        Foil* flown = Surface("Flown", 0, Foil::Position::Right, kind.setup);
        std::vector<std::function<void(Foil&)>> damage;
        for (const State& s : states) {
            SCOPED_TRACE(s.name);
            if (s.damage) damage.push_back(s.damage);
            // Designed where the flown one was: the design works from world points.
            root->transform()->SetPosition(Vector3::zero());
            Foil* fresh = Surface("Fresh", 0, Foil::Position::Right, kind.setup);
            for (const auto& d : damage)
                d(*fresh);
            if (s.damage) s.damage(*flown);
            root->transform()->SetPosition(Vector3(0, s.nearGround ? 3.0f : 2000.0f, 0));
            core->AGL = s.nearGround ? 2.0f : 2000.0f;
            const Vector3 local = FlowAt(s.mach, s.α, s.β);
            struct Result {
                std::vector<Foil::Cell> cells;
                Forces forces;
                Vector force;
            };
            auto fly = [&](Foil* f) {
                Analyse(*f, attitude * local, attitude * s.spin, s.control, s.flap, s.spoiler);
                return Result{f->m_cells, ForcesOf(*f, *body), f->m_force};
            };
            const Result got = fly(flown), want = fly(fresh);
            ASSERT_EQ(got.cells.size(), want.cells.size());
            ASSERT_FALSE(want.cells.empty());
            for (std::size_t i = 0; i < want.cells.size(); ++i) {
                const Foil::Cell &g = got.cells[i], &w = want.cells[i];
                const struct {
                    const char* name;
                    double got, want;
                } values[] = {
                    {"α", g.α, w.α},
                    {"V", g.m_V, w.m_V},
                    {"Mach", g.m_Mach, w.m_Mach},
                    {"Re", g.m_Re, w.m_Re},
                    {"CL", g.CL, w.CL},
                    {"CD", g.CD, w.CD},
                    {"Cm", g.Cm, w.Cm},
                    {"skin", g.ΔCDsfr, w.ΔCDsfr},
                    {"wave", g.ΔCDw, w.ΔCDw},
                    {"ΔCLδc", g.ΔCLδc, w.ΔCLδc},
                    {"ΔCDδc", g.ΔCDδc, w.ΔCDδc},
                    {"ΔCLδf", g.ΔCLδf, w.ΔCLδf},
                    {"ΔCDδf", g.ΔCDδf, w.ΔCDδf},
                    {"ΔCLδs", g.ΔCLδs, w.ΔCLδs},
                    {"ΔCDi", g.ΔCDi, w.ΔCDi},
                    {"φ", g.m_groundCorrection, w.m_groundCorrection},
                    {"lift", g.m_lift, w.m_lift},
                    {"drag", g.m_drag, w.m_drag},
                    {"moment", g.m_moment, w.m_moment},
                };
                for (const auto& v : values)
                    EXPECT_EQ(v.got, v.want) << "cell " << i << " " << v.name;
            }
            ExpectSameForces(got.forces, want.forces);
            EXPECT_EQ(got.force.x, want.force.x);
            EXPECT_EQ(got.force.y, want.force.y);
            EXPECT_EQ(got.force.z, want.force.z);
            // The state is the one named: its Mach number, and the ground felt only near it.
            EXPECT_NEAR(want.cells.front().m_Mach, s.mach, 0.15 * s.mach);
            EXPECT_EQ(want.cells.front().m_groundCorrection < 1.0, s.nearGround);
        }
    }
}

// The force analysis works its cells four at a time in SSE lanes. Flown side by side through the same states, a
// surface in lanes and one a cell at a time must give every cell's flow values, coefficients and forces, what they
// put on the body and the surface's sums to the bit: surfaces with fewer cells than a group, a group and a part,
// several groups, through states that take each branch a lane may take on its own (no flow, a flow that overflows,
// reversed flow, cells in and out of the ground's effect, a cell without finite forces or a centre, its flow along the
// chord).
TEST_F(AerofoilSurfaceTest, CellsInLanesGiveWhatCellsOneAtATimeGive) {
    auto* ground = Make("Ground");
    ground->SetLayer(8);
    ground->AddComponent<engine::BoxCollider>()->size = Vector3(4000, 2, 4000);
    core->groundLayer = 1 << 8;
    Step(1);  // the physics scene picks up the collider
    auto design = [](int cells) {
        return [cells](Foil& f) {
            f.subdivision = cells;
            f.m_taper = 30;
            f.m_sweep = 25;
            f.sweepDirection = Foil::SweepDirection::Backward;
            f.m_twist = 4;
            f.twistDirection = Foil::TwistDirection::Downwards;
            f.controlState = Foil::ControlType::Controllable;
            f.surfaceType = Foil::SurfaceType::Aileron;
            f.controlAnalysis = f.flapAnalysis = Foil::AnalysisMethod::Combined;
            f.flapState = Foil::ControlState::Active;
            f.spoilerState = Foil::ControlState::Active;
            f.groundEffect = Foil::GroundEffectState::Consider;
            f.m_controlSections.assign(static_cast<std::size_t>(cells), false);
            f.m_flapSections.assign(static_cast<std::size_t>(cells), false);
            f.m_spoilerSections.assign(static_cast<std::size_t>(cells), false);
            for (int i = 0; i < cells; ++i) {
                f.m_controlSections[static_cast<std::size_t>(i)] = i % 3 != 0;
                f.m_flapSections[static_cast<std::size_t>(i)] = i < cells / 2;
                f.m_spoilerSections[static_cast<std::size_t>(i)] = i % 2 == 1;
            }
        };
    };
    struct State {
        const char* name;
        double mach, α, β;                            // flow against the body, degrees
        Vector3 spin;                                 // body rates, rad/s
        double control, flap, spoiler;                // deflections, degrees
        float height = 2000.0f;                       // of the body above the ground's top
        std::function<void(Foil&)> change = nullptr;  // to both surfaces, kept from this state on
    };
    const State states[] = {
        {"subsonic cruise", 0.6, 3, 0, {}, 0, 0, 0},
        {"the same again (everything kept)", 0.6, 3, 0, {}, 0, 0, 0},
        {"climbing, rolling", 0.5, 8, 2, {0.1f, 0.05f, 1.5f}, 9, 0, 0},
        {"diving through Mach 1", 0.99, -2, 0, {-0.2f, 0, 0}, -3, 0, 0},
        {"supersonic", 1.3, 1, 1, {}, 2, 0, 0},
        {"high angle of attack", 0.25, 30, 0, {0.3f, 0, 0}, 15, 20, 0},
        {"stalled, yawing", 0.15, 55, 20, {0, 0.8f, 0}, -10, 20, 30},
        {"reversed flow", 0.1, 175, 0, {}, 0, 0, 0},
        {"spinning: the flow reversed over part of the span", 0.02, 20, 0, {0, 0, 6}, 0, 0, 0},
        {"flaps and spoilers", 0.3, 6, 0, {}, 4, 30, 45},
        {"low over the ground", 0.25, 7, 0, {0, 0, 0.1f}, 0, 20, 0, 4.5f},
        {"on the ground", 0.2, 4, 0, {}, 0, 20, 0, 1.5f},
        {"no flow", 0, 0, 0, {}, 0, 0, 0},
        {"no flow but the spin", 0, 0, 0, {0.5f, 0, 0}, 0, 0, 0},
        {"flow along the chord", 0.4, 0, 0, {}, 0, 0, 0},
        {"a cell without finite forces",
         0.6,
         4,
         1,
         {0.2f, 0, 0.4f},
         5,
         0,
         0,
         2000.0f,
         [](Foil& f) { f.m_cells.back().m_area = std::numeric_limits<double>::infinity(); }},
        {"a cell with a NaN area",
         0.7,
         3,
         0,
         {},
         -5,
         0,
         0,
         2000.0f,
         [](Foil& f) { f.m_cells.front().m_area = std::numeric_limits<double>::quiet_NaN(); }},
        {"a flow that overflows", 2e35, 3, 0, {}, 0, 0, 0},
        {"a cell whose corners are not finite",
         0.5,
         5,
         0,
         {},
         2,
         0,
         0,
         2000.0f,
         [](Foil& f) {
             f.m_cells[f.m_cells.size() / 2].m_trailing_tipLocal.x = std::numeric_limits<float>::infinity();
         }},
        {"a cell without a chord",
         0.5,
         5,
         0,
         {},
         0,
         0,
         0,
         2000.0f,
         [](Foil& f) {
             Foil::Cell& c = f.m_cells.front();
             c.m_trailing_rootLocal = c.m_leading_rootLocal;
             c.m_trailing_tipLocal = c.m_leading_tipLocal;
         }},
        {"flown on after the changes", 0.8, 2, 0, {0, 0, 0.3f}, 3, 10, 0},
    };
    const Quaternion attitude = Quaternion::Euler(3, 20, -4);
    root->transform()->SetRotation(attitude);
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (int cells : {1, 2, 3, 4, 5, 6, 7, 9}) {
        for (Foil::Position side : {Foil::Position::Right, Foil::Position::Left}) {
            SCOPED_TRACE(std::to_string(cells) + (side == Foil::Position::Right ? " cells, right" : " cells, left"));
            root->transform()->SetPosition(Vector3::zero());
            Foil* inLanes = Surface("Lanes", 1, side, design(cells));
            Foil* oneByOne = Surface("OneByOne", 1, side, design(cells));
            ASSERT_EQ(inLanes->m_cells.size(), static_cast<std::size_t>(cells));
            inLanes->cellLanes = true;
            oneByOne->cellLanes = false;
            bool groundUnder = false, groundBeside = false;
            for (const State& s : states) {
                SCOPED_TRACE(s.name);
                if (s.change) {
                    s.change(*inLanes);
                    s.change(*oneByOne);
                }
                HoldAbove(s.height);
                const Vector3 local = FlowAt(s.mach, s.α, s.β);
                struct Result {
                    std::vector<std::uint64_t> values;
                    Vector3 force, torque;
                    std::vector<double> φ;
                };
                auto fly = [&](Foil* f) {
                    Analyse(*f, attitude * local, attitude * s.spin, s.control, s.flap, s.spoiler);
                    Result r;
                    for (const Foil::Cell& c : f->m_cells) {
                        for (double v : {c.m_V,   c.α,       c.m_Qdyn, c.m_Re,    c.m_Mach, c.m_groundCorrection,
                                         c.ΔCLδc, c.ΔCLδf,   c.ΔCLδlf, c.ΔCLvort, c.ΔCDδc,  c.ΔCDδf,
                                         c.ΔCDδs, c.ΔCDvort, c.ΔCDw,   c.ΔCDi,    c.ΔCDsfr, c.ΔCLδs,
                                         c.CL,    c.CD,      c.Cm,     c.m_lift,  c.m_drag, c.m_moment})
                            r.values.push_back(bits(v));
                        r.φ.push_back(c.m_groundCorrection);
                    }
                    for (double v :
                         {f->Lift, f->Drag, f->Moment, f->m_maximumAOA, f->m_force.x, f->m_force.y, f->m_force.z})
                        r.values.push_back(bits(v));
                    r.force = body->accumulated().force;
                    r.torque = body->accumulated().torque;
                    return r;
                };
                const Result got = fly(inLanes), want = fly(oneByOne);
                ASSERT_EQ(got.values.size(), want.values.size());
                // The same bits; a NaN may come out with either sign, as the compiler orders an addition's operands.
                auto same = [](std::uint64_t x, std::uint64_t y) {
                    return x == y || (std::isnan(std::bit_cast<double>(x)) && std::isnan(std::bit_cast<double>(y)));
                };
                for (std::size_t k = 0; k < want.values.size(); ++k)
                    EXPECT_PRED2(same, got.values[k], want.values[k]) << "cell " << k / 24 << ", value " << k % 24;
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(got.force[k], want.force[k]) << k;
                    EXPECT_EQ(got.torque[k], want.torque[k]) << k;
                }
                for (double φ : want.φ)
                    (φ < 1.0 ? groundUnder : groundBeside) = true;
            }
            // The states took cells both in and out of the ground's effect.
            EXPECT_TRUE(groundUnder);
            EXPECT_TRUE(groundBeside);
        }
    }
}

// The controller reads the body's motion once per step for all its surfaces. A surface given that flow must give
// exactly what it gives reading the motion itself; one given the flow of another body or core must read its own.
TEST_F(AerofoilSurfaceTest, AFlowReadOnceForAllSurfacesGivesWhatEachReadsItself) {
    engine::GameObject* other = Make("Other");
    auto* otherBody = other->AddComponent<engine::Rigidbody>();
    otherBody->useGravity = false;
    otherBody->SetVelocity(Vector3(30, -4, 80));
    auto* otherCore = Make("OtherCore", other)->AddComponent<SkyralisCore>();
    otherCore->m_atmosphere.Initialize();
    otherCore->m_atmosphere.m_windState = FAtmosphere::State::Off;
    otherCore->m_atmosphere.m_wind = Vector(15, -6, 0);  // another core's wind changes the air-relative flow
    auto setup = [](Foil& f) {
        f.subdivision = 3;
        f.controlState = Foil::ControlType::Controllable;
        f.surfaceType = Foil::SurfaceType::Aileron;
        f.m_controlSections = {false, true, true};
        f.m_rollInput = 0.4;
    };
    struct Output {
        double lift, drag, moment;
        Vector force, world, omega, centre;
        Vector3 bodyForce, bodyTorque;
    };
    auto output = [&](const Foil& f) {
        const auto& acc = body->accumulated();
        return Output{f.Lift, f.Drag, f.Moment, f.m_force, f.m_world, f.m_omega, f.m_wcog, acc.force, acc.torque};
    };
    auto same = [](const Vector& a, const Vector& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    struct Case {
        const char* name;
        engine::Rigidbody* body;
        SkyralisCore* core;
    };
    const Case cases[] = {
        {"this airframe's flow", body, core},
        {"another body's flow", otherBody, core},
        {"another core's flow", body, otherCore},
    };
    root->transform()->SetRotation(Quaternion::Euler(4, -30, 12));
    for (Foil::Position side : {Foil::Position::Right, Foil::Position::Left}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Foil* given = Surface("Given", 1, side, setup);
            Foil* itself = Surface("Itself", 1, side, setup);
            for (int step = 0; step < 3; ++step) {
                Airflow(150 + 20 * step, 2 + 3 * step);
                body->SetAngularVelocity(Vector3(0.2f * step, -0.1f, 0.3f));
                const Foil::AirframeFlow flow = Foil::ReadFlow(c.body, c.core);
                given->Compute(0.02f, flow);
                const Output a = output(*given);
                body->accumulated() = {};
                itself->Compute(0.02f);
                const Output b = output(*itself);
                body->accumulated() = {};
                EXPECT_EQ(a.lift, b.lift) << step;
                EXPECT_EQ(a.drag, b.drag) << step;
                EXPECT_EQ(a.moment, b.moment) << step;
                EXPECT_TRUE(same(a.force, b.force)) << step;
                EXPECT_TRUE(same(a.world, b.world)) << step;
                EXPECT_TRUE(same(a.omega, b.omega)) << step;
                EXPECT_TRUE(same(a.centre, b.centre)) << step;
                EXPECT_EQ(a.bodyForce, b.bodyForce) << step;
                EXPECT_EQ(a.bodyTorque, b.bodyTorque) << step;
                EXPECT_NE(b.bodyForce, Vector3::zero()) << step;
                if (c.body != body || c.core != core) {
                    EXPECT_FALSE(same(flow.world, b.world)) << "the case must offer a flow that differs";
                }
            }
        }
    }
}

// The controller sums its surfaces' forces and torques in the body's frame and pushes them once: the push must be
// what the surfaces push one by one (to float rounding), nothing may reach the body before it, and a surface of
// another body keeps pushing to its own.
TEST_F(AerofoilSurfaceTest, SurfacesSummedForOnePushGiveWhatEachPushes) {
    auto setup = [](Foil& f) {
        f.subdivision = 3;
        f.controlState = Foil::ControlType::Controllable;
        f.surfaceType = Foil::SurfaceType::Aileron;
        f.m_controlSections = {false, true, true};
    };
    engine::GameObject* other = Make("Other");
    auto* otherBody = other->AddComponent<engine::Rigidbody>();
    otherBody->useGravity = false;
    auto* otherAircraft = other->AddComponent<Controller>();
    otherAircraft->m_rigidbody = otherBody;
    struct Case {
        const char* name;
        Quaternion attitude;
        double V, α;
        Vector3 spin;
    } cases[] = {
        {"level", Quaternion::identity(), 150, 3, {}},
        {"banked and rolling", Quaternion::Euler(5, 40, -35), 220, 6, {0.1f, 0.2f, 0.9f}},
        {"nose down, yawing", Quaternion::Euler(-20, -100, 10), 90, -4, {0, 0.6f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->transform()->SetRotation(c.attitude);
        std::vector<Foil*> foils = {Surface("R", 1.5f, Foil::Position::Right, setup),
                                    Surface("L", -1.5f, Foil::Position::Left, setup),
                                    Surface("Tail", 0, Foil::Position::Right, setup)};
        foils.back()->transform()->SetLocalPosition(Vector3(0, 0.5f, -6));
        Foil* stranger = Surface("Stranger", 0, Foil::Position::Right, setup);
        stranger->_aircraft = otherAircraft;
        for (Foil* f : foils) {
            f->m_controlDeflection = f->m_position == Foil::Position::Left ? -7.0 : 7.0;
        }
        auto fly = [&] {
            Airflow(c.V, c.α);
            body->SetAngularVelocity(c.attitude * c.spin);
            otherBody->SetVelocity(body->velocity());
            body->accumulated() = {};
            otherBody->accumulated() = {};
        };
        // One by one.
        fly();
        for (Foil* f : foils)
            f->AnalyseForces();
        const Vector3 eachForce = body->accumulated().force, eachTorque = body->accumulated().torque;
        // Summed, with the stranger among them.
        fly();
        const Foil::AirframeFlow flow = Foil::ReadFlow(body, core);
        Foil::AirframeLoads loads;
        for (Foil* f : foils)
            f->AnalyseForces(flow, &loads);
        stranger->AnalyseForces(flow, &loads);
        EXPECT_EQ(body->accumulated().force, Vector3::zero()) << "nothing before the push";
        EXPECT_EQ(body->accumulated().torque, Vector3::zero());
        EXPECT_NE(otherBody->accumulated().force, Vector3::zero()) << "the stranger pushes its own body";
        ASSERT_TRUE(loads.any);
        loads.Push(flow);
        const Vector3 sumForce = body->accumulated().force, sumTorque = body->accumulated().torque;
        const float forceScale = eachForce.magnitude(), torqueScale = eachTorque.magnitude();
        ASSERT_GT(forceScale, 1.0f);
        ASSERT_GT(torqueScale, 1.0f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(sumForce[k], eachForce[k], 1e-5f * forceScale) << k;
            EXPECT_NEAR(sumTorque[k], eachTorque[k], 1e-5f * torqueScale) << k;
        }
    }
    Foil::AirframeLoads none;  // no surface added: no push at all
    body->accumulated() = {};
    none.Push(Foil::ReadFlow(body, core));
    EXPECT_EQ(body->accumulated().force, Vector3::zero());
}

TEST_F(AerofoilSurfaceTest, GroundEffectRaisesLiftAndLowersDrag) {
    auto* ground = Make("Ground");
    ground->SetLayer(8);
    ground->AddComponent<engine::BoxCollider>()->size = Vector3(1000, 2, 1000);
    core->groundLayer = 1 << 8;
    core->AGL = 1.0f;
    auto setup = [](Foil& f) { f.groundEffect = Foil::GroundEffectState::Consider; };
    struct Case {
        float height;  // of the wing above the ground's top, in spans (4 m)
        double φ;
    };
    const double half = 1 - 0.20258982 * std::log(1 + 3.142 / 4);
    for (const Case& c : std::vector<Case>{{0.5f, half}, {1.5f, 1.0}}) {
        root->transform()->SetPosition(Vector3(0, 1.0f + 4.0f * c.height, 0));
        Step(1);  // the physics scene picks up the collider and the new pose
        Foil* wing = Surface("Wing", 0, Foil::Position::Right, setup);
        Foil* free = Surface("Free", 0, Foil::Position::Right);
        Airflow(100, 4);
        wing->AnalyseForces();
        free->AnalyseForces();
        EXPECT_NEAR(wing->m_cells[0].m_groundCorrection, c.φ, 1e-3) << c.height;
        const auto& w = wing->m_cells[0];
        const auto& f = free->m_cells[0];
        EXPECT_NEAR(w.CL - w.ΔCLvort, (f.CL - f.ΔCLvort) / std::sqrt(c.φ), 1e-6) << c.height;
        EXPECT_GE(wing->Lift, free->Lift - 1e-6);
        EXPECT_LE(wing->Drag, free->Drag + 1e-6);
    }
}

TEST_F(AerofoilSurfaceTest, AileronsDeflectOppositeOnTheTwoSides) {
    auto setup = [](Foil& f) {
        f.controlState = Foil::ControlType::Controllable;
        f.surfaceType = Foil::SurfaceType::Aileron;
        f._controlEfficiencyCurve = AnimationCurve::Constant(0, 2000, 100);
    };
    Foil* right = Surface("Right", 0, Foil::Position::Right, setup);
    Foil* left = Surface("Left", 0, Foil::Position::Left, setup);
    for (Foil* f : {right, left}) {
        f->m_rollInput = 1.0;
        for (int i = 0; i < 60; ++i)
            f->AnalyseControls(0.02f);
    }
    EXPECT_DOUBLE_EQ(right->m_controlDeflection, 30.0);
    EXPECT_DOUBLE_EQ(left->m_controlDeflection, -30.0);
}

// The force analysis keeps a cell's chord terms of a numeric control while the section chord stays; a design
// change of the chord (here the control's share of the chord) must be read at the next step.
TEST_F(AerofoilSurfaceTest, ANumericControlFollowsAChangedSectionChord) {
    for (Foil::NumericCorrection method : {Foil::NumericCorrection::KhanNahon, Foil::NumericCorrection::DATCOM}) {
        auto setup = [method](double percent) {
            return [method, percent](Foil& f) {
                f.subdivision = 2;
                f.controlState = Foil::ControlType::Controllable;
                f.surfaceType = Foil::SurfaceType::Aileron;
                f.controlAnalysis = Foil::AnalysisMethod::Combined;
                f.controlCorrectionMethod = method;
                f.m_controlSections = {true, true};
                f.m_controlRootChord = f.m_controlTipChord = percent;
            };
        };
        Foil* wing = Surface("Wing", 0, Foil::Position::Right, setup(15.0));
        Foil* fresh = Surface("Fresh", 0, Foil::Position::Right, setup(35.0));
        wing->m_controlDeflection = fresh->m_controlDeflection = 12.0;
        Airflow(120, 4);
        wing->AnalyseForces();
        const double before = wing->m_cells[0].ΔCLδc;
        ASSERT_NE(before, 0.0) << static_cast<int>(method);
        wing->m_controlRootChord = wing->m_controlTipChord = 35.0;
        AerofoilDesign::AnalyseAtLoad(*wing);
        Airflow(120, 4);
        wing->AnalyseForces();
        fresh->AnalyseForces();
        for (std::size_t i = 0; i < wing->m_cells.size(); ++i) {
            EXPECT_NE(wing->m_cells[i].ΔCLδc, before) << static_cast<int>(method) << " " << i;
            EXPECT_DOUBLE_EQ(wing->m_cells[i].ΔCLδc, fresh->m_cells[i].ΔCLδc) << static_cast<int>(method) << " " << i;
            EXPECT_DOUBLE_EQ(wing->m_cells[i].ΔCDδc, fresh->m_cells[i].ΔCDδc) << static_cast<int>(method) << " " << i;
        }
    }
}

// The sine of a numeric section's deflection is kept from step to step; each step must read its own deflection.
TEST_F(AerofoilSurfaceTest, NumericSectionsReadEachStepsDeflection) {
    for (Foil::NumericCorrection method : {Foil::NumericCorrection::KhanNahon, Foil::NumericCorrection::DATCOM}) {
        auto setup = [method](Foil& f) {
            f.subdivision = 2;
            f.controlState = Foil::ControlType::Controllable;
            f.surfaceType = Foil::SurfaceType::Aileron;
            f.controlAnalysis = f.flapAnalysis = Foil::AnalysisMethod::Combined;
            f.controlCorrectionMethod = f.flapCorrectionMethod = method;
            f.m_controlSections = {true, true};
            f.flapState = Foil::ControlState::Active;
            f.m_flapSections = {true, true};
        };
        Foil* flown = Surface("Flown", 0, Foil::Position::Right, setup);
        const struct {
            double control, flap;
        } steps[] = {{12.0, 20.0}, {12.0, 20.0}, {-7.5, 20.0}, {-7.5, 5.0}, {30.0, 0.0}};
        for (const auto& step : steps) {
            Foil* fresh = Surface("Fresh", 0, Foil::Position::Right, setup);
            for (Foil* f : {flown, fresh}) {
                f->SWc = 1.5;  // section areas, which scale the deflections' drag
                f->SWf = 1.0;
                f->m_controlDeflection = step.control;
                f->m_flapDeflection = step.flap;
                Airflow(120, 4);
                f->AnalyseForces();
            }
            SCOPED_TRACE(testing::Message() << static_cast<int>(method) << " " << step.control << " " << step.flap);
            for (std::size_t i = 0; i < flown->m_cells.size(); ++i) {
                const Foil::Cell &a = flown->m_cells[i], &b = fresh->m_cells[i];
                EXPECT_NE(a.ΔCDδc, 0.0) << i;
                EXPECT_EQ(a.ΔCDδc, b.ΔCDδc) << i;
                EXPECT_EQ(a.ΔCLδc, b.ΔCLδc) << i;
                EXPECT_EQ(a.ΔCDδf, b.ΔCDδf) << i;
                EXPECT_EQ(a.ΔCLδf, b.ΔCLδf) << i;
            }
        }
    }
}

TEST_F(AerofoilSurfaceTest, ControlEfficiencyCurveIsReadWithMetresPerSecond) {
    // A surface without a curve (no torque data in its design) is not limited, rather than locked at 0.
    struct Case {
        AnimationCurve curve;
        double effectiveness, deflection;
    };
    const std::vector<Case> cases{{AnimationCurve({{150, 50}, {300, 20}}), 0.5, 15.0}, {AnimationCurve(), 1.0, 30.0}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Foil* wing = Surface("Wing" + std::to_string(i), 0, Foil::Position::Right, [&](Foil& f) {
            f.controlState = Foil::ControlType::Controllable;
            f._controlEfficiencyCurve = cases[i].curve;
        });
        core->V = 150.0;
        wing->m_rollInput = 1.0;
        for (int step = 0; step < 100; ++step)
            wing->AnalyseControls(0.02f);
        EXPECT_NEAR(wing->_currentControlEffectiveness, cases[i].effectiveness, 1e-6) << i;
        EXPECT_NEAR(wing->m_controlDeflection, cases[i].deflection, 1e-6) << i;
    }
}

TEST_F(AerofoilSurfaceTest, FlapNotchesAtAFifthOfTheActuationSpeed) {
    Foil* wing = Surface("Wing", 0, Foil::Position::Right, [](Foil& f) {
        f.controlState = Foil::ControlType::Controllable;
        f.flapState = Foil::ControlState::Active;
        f.m_flapSteps = {0, 10, 20, 40};
        f._flapEfficiencyCurve = AnimationCurve::Constant(0, 2000, 100);
    });
    EXPECT_DOUBLE_EQ(wing->f_positiveLimit, 40.0);
    for (int i = 0; i < 5; ++i)
        wing->LowerFlap();
    EXPECT_EQ(wing->m_currentFlapStep, 3);
    EXPECT_EQ(wing->_flapSoundMode, 2);
    wing->m_currentFlapStep = 7;  // from outside: held at the last notch
    for (int i = 0; i < 50; ++i)
        wing->AnalyseControls(0.1f);  // 6 deg/s: 30 degrees after 5 s
    EXPECT_EQ(wing->m_currentFlapStep, 3);
    EXPECT_NEAR(wing->m_flapDeflection, 30.0, 1e-6);
    for (int i = 0; i < 30; ++i)
        wing->AnalyseControls(0.1f);
    EXPECT_NEAR(wing->m_flapDeflection, 40.0, 1e-9);
    wing->RaiseFlap();
    EXPECT_EQ(wing->m_currentFlapStep, 2);
    EXPECT_EQ(wing->_flapSoundMode, 1);
}

TEST_F(AerofoilSurfaceTest, SpoileronRaisesOnTheDownGoingSide) {
    Foil* wing = Surface("Wing", 0, Foil::Position::Right, [](Foil& f) {
        f.controlState = Foil::ControlType::Controllable;
        f.spoilerState = Foil::ControlState::Active;
        f.spoilerType = Foil::SpoilerType::Spoileron;
    });
    wing->m_rollInput = -0.5;
    for (int i = 0; i < 100; ++i)
        wing->AnalyseControls(0.02f);
    EXPECT_NEAR(wing->m_spoilerDeflection, 0.5 * 60 * 60 / 100.0, 1e-9);
    wing->m_rollInput = 0.5;  // the other way: nothing
    for (int i = 0; i < 100; ++i)
        wing->AnalyseControls(0.02f);
    EXPECT_NEAR(wing->m_spoilerDeflection, 0.0, 1e-9);
}

TEST_F(AerofoilSurfaceTest, SlatToggleLatchesOnArrival) {
    Foil* wing = Surface("Wing", 0, Foil::Position::Right, [](Foil& f) {
        f.controlState = Foil::ControlType::Controllable;
        f.slatState = Foil::ControlState::Active;
    });
    wing->ActuateSlat();
    EXPECT_DOUBLE_EQ(wing->_commandSlatMovement, 25.0);
    int frames = 0;
    while (!wing->slatExtended && frames < 200) {
        wing->AnalyseControls(1.0f / 60.0f);
        Step(1);
        ++frames;
    }
    EXPECT_TRUE(wing->slatExtended);
    EXPECT_GE(wing->m_slatDeflection, 24.0);
    EXPECT_LT(wing->m_slatDeflection, 25.0 + 1e-9);
    wing->ActuateSlat();
    EXPECT_DOUBLE_EQ(wing->_commandSlatMovement, 0.0);
}

// The models a renderer shows: each turns from the pose it had at set-up, about its own chosen axis (CCW the other
// way), by the surface's deflection.
TEST_F(AerofoilSurfaceTest, ControlModelsTurnFromTheirRestAboutTheirOwnAxes) {
    struct Case {
        Foil::ModelAxis axis;
        Foil::ModelDirection direction;
        Vector3 turn;
    };
    using A = Foil::ModelAxis;
    using D = Foil::ModelDirection;
    const std::vector<Case> cases{
        {A::X, D::CW, Vector3::right()}, {A::Y, D::CCW, -Vector3::up()}, {A::Z, D::CW, Vector3::forward()}};
    const Quaternion rest = Quaternion::Euler(0, 10, 5);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* primary = Make("Aileron" + std::to_string(i), root);
        engine::GameObject* support = Make("Hinge" + std::to_string(i), root);
        primary->transform()->SetLocalRotation(rest);
        Foil* wing = Surface("Wing" + std::to_string(i), 0, Foil::Position::Right, [&](Foil& f) {
            f.controlState = Foil::ControlType::Controllable;
            f._controlEfficiencyCurve = AnimationCurve::Constant(0, 2000, 100);
            f._primaryControlModel = primary->transform();
            f._primaryDeflectionAxis = cases[i].axis;
            f._primaryDeflectionDirection = cases[i].direction;
            f._supportControlModel = support->transform();  // X, CW by default
        });
        EXPECT_TRUE(engine::test::VectorNear(wing->_primaryControlAxis, cases[i].turn, 1e-6f));
        wing->m_rollInput = 0.5;
        for (int step = 0; step < 60; ++step)
            wing->AnalyseControls(0.02f);
        ASSERT_DOUBLE_EQ(wing->m_controlDeflection, 15.0);
        EXPECT_TRUE(engine::test::SameRotation(primary->transform()->localRotation(),
                                               rest * Quaternion::AngleAxis(15, cases[i].turn)));
        EXPECT_TRUE(engine::test::SameRotation(support->transform()->localRotation(),
                                               Quaternion::AngleAxis(15, Vector3::right())));
    }
    // An inactive surface type skips its primary control, models included.
    engine::GameObject* idle = Make("IdleModel", root);
    idle->transform()->SetLocalRotation(rest);
    Foil* inactive = Surface("Inactive", 0, Foil::Position::Right, [&](Foil& f) {
        f.controlState = Foil::ControlType::Controllable;
        f.surfaceType = Foil::SurfaceType::Inactive;
        f._primaryControlModel = idle->transform();
    });
    inactive->m_rollInput = 1.0;
    inactive->AnalyseControls(0.02f);
    EXPECT_TRUE(engine::test::SameRotation(idle->transform()->localRotation(), rest));
}

// Flap models: Internal turns them, Actuator drives the flap actuator to the share of the full deflection instead,
// None leaves both alone.
TEST_F(AerofoilSurfaceTest, FlapModelTypesTurnTheModelsOrDriveTheActuator) {
    struct Case {
        Foil::ModelType type;
        double turned;  // degrees the models show
        float target;   // the actuator's target level
    };
    const std::vector<Case> cases{{Foil::ModelType::Internal, 20.0, 0.0f},
                                  {Foil::ModelType::Actuator, 0.0, 0.5f},
                                  {Foil::ModelType::None, 0.0, 0.0f}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* flap = Make("Flap" + std::to_string(i), root);
        engine::GameObject* vane = Make("Vane" + std::to_string(i), root);
        auto* actuator = Make("FlapActuator" + std::to_string(i), root)->AddComponent<SkyralisActuator>();
        actuator->actuatorType = SkyralisActuator::ActuatorType::ControlSurface;
        Foil* wing = Surface("Wing" + std::to_string(i), 0, Foil::Position::Left, [&](Foil& f) {
            f.controlState = Foil::ControlType::Controllable;
            f.flapState = Foil::ControlState::Active;
            f.flapModelType = cases[i].type;
            f.m_flapSteps = {0, 20, 40};
            f._flapEfficiencyCurve = AnimationCurve::Constant(0, 2000, 100);
            f._primaryFlapModel = flap->transform();
            f._supportFlapModel = vane->transform();
            f._supportFlapDeflectionDirection = Foil::ModelDirection::CCW;
            f.m_flapActuator = actuator;
        });
        wing->LowerFlap();
        for (int step = 0; step < 200; ++step)  // 6 deg/s to the 20 degree notch
            wing->AnalyseControls(0.02f);
        ASSERT_NEAR(wing->m_flapDeflection, 20.0, 1e-9);
        EXPECT_TRUE(
            engine::test::SameRotation(flap->transform()->localRotation(),
                                       Quaternion::AngleAxis(static_cast<float>(cases[i].turned), Vector3::right())));
        EXPECT_TRUE(
            engine::test::SameRotation(vane->transform()->localRotation(),
                                       Quaternion::AngleAxis(static_cast<float>(cases[i].turned), -Vector3::right())));
        EXPECT_FLOAT_EQ(actuator->targetActuationLevel, cases[i].target);
    }
}

// Slat models: deflecting slats turn, extending ones slide along their axis (1 unit per 100 of travel), and the
// Actuator type drives the slat actuator to the share of the travel limit.
TEST_F(AerofoilSurfaceTest, SlatModelsTurnOrSlideOrDriveTheActuator) {
    struct Case {
        Foil::SlatMovement movement;
        Foil::ModelType type;
        double turned;  // degrees the model shows
        Vector3 moved;  // from its rest position
        float target;
    };
    const Vector3 none;
    const std::vector<Case> cases{
        {Foil::SlatMovement::Deflection, Foil::ModelType::Internal, 12.5, none, 0.0f},
        {Foil::SlatMovement::Extension, Foil::ModelType::Internal, 0.0, Vector3(0, 0, 0.125f), 0.0f},
        {Foil::SlatMovement::Deflection, Foil::ModelType::Actuator, 0.0, none, 0.5f},
        {Foil::SlatMovement::Extension, Foil::ModelType::None, 0.0, none, 0.0f},
    };
    const Vector3 rest(0.3f, 0, 1.2f);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* slat = Make("Slat" + std::to_string(i), root);
        slat->transform()->SetLocalPosition(rest);
        auto* actuator = Make("SlatActuator" + std::to_string(i), root)->AddComponent<SkyralisActuator>();
        Foil* wing = Surface("Wing" + std::to_string(i), 0, Foil::Position::Right, [&](Foil& f) {
            f.controlState = Foil::ControlType::Controllable;
            f.slatState = Foil::ControlState::Active;
            f.slatMovement = cases[i].movement;
            f.slatModelType = cases[i].type;
            f._primarySlatModel = slat->transform();
            f._primarySlatDeflectionAxis = Foil::ModelAxis::Z;
            f.m_slatActuator = actuator;
        });
        wing->_commandSlatMovement = 12.5;  // half the 25 degree limit
        for (int step = 0; step < 100; ++step)
            wing->AnalyseControls(0.02f);
        ASSERT_NEAR(wing->m_slatDeflection, 12.5, 1e-6);
        EXPECT_TRUE(
            engine::test::SameRotation(slat->transform()->localRotation(),
                                       Quaternion::AngleAxis(static_cast<float>(cases[i].turned), Vector3::forward())));
        EXPECT_TRUE(engine::test::VectorNear(slat->transform()->localPosition(), rest + cases[i].moved, 1e-5f));
        EXPECT_NEAR(actuator->targetActuationLevel, cases[i].target, 1e-6f);
    }
}

TEST_F(AerofoilSurfaceTest, SpoilerModelsTurnWhateverTheirModelType) {
    for (Foil::ModelType type : {Foil::ModelType::Internal, Foil::ModelType::None}) {
        SCOPED_TRACE(static_cast<int>(type));
        engine::GameObject* panel = Make("Panel", root);
        engine::GameObject* rod = Make("Rod", root);
        Foil* wing = Surface("Wing", 0, Foil::Position::Right, [&](Foil& f) {
            f.controlState = Foil::ControlType::Controllable;
            f.spoilerState = Foil::ControlState::Active;
            f.spoilerModelType = type;
            f._primarySpoilerModel = panel->transform();
            f._supportSpoilerModel = rod->transform();
            f._supportSpoilerDeflectionAxis = Foil::ModelAxis::Y;
        });
        wing->ActuateSpoiler();  // out to the 60 degree limit at 50 deg/s
        for (int step = 0; step < 100; ++step)
            wing->AnalyseControls(0.02f);
        ASSERT_NEAR(wing->m_spoilerDeflection, 60.0, 1e-9);
        EXPECT_TRUE(engine::test::SameRotation(panel->transform()->localRotation(),
                                               Quaternion::AngleAxis(60, Vector3::right())));
        EXPECT_TRUE(
            engine::test::SameRotation(rod->transform()->localRotation(), Quaternion::AngleAxis(60, Vector3::up())));
    }
}

// A controllable main wing sets up the flap and slat travel sounds for the clips it has; nothing plays them.
TEST_F(AerofoilSurfaceTest, AWingSetsUpTheTravelSoundsOfItsClips) {
    struct Case {
        const char* name;
        Foil::AerofoilType type;
        Foil::ControlType control;
        bool flapLoopClip;
        std::vector<std::string> sources;
    };
    const std::vector<Case> cases{
        {"Wing",
         Foil::AerofoilType::Wing,
         Foil::ControlType::Controllable,
         true,
         {"_flap_clamp", "_flap_loop", "_slat_clamp", "_slat_loop"}},
        {"NoLoop",
         Foil::AerofoilType::Wing,
         Foil::ControlType::Controllable,
         false,
         {"_flap_clamp", "_slat_clamp", "_slat_loop"}},
        {"Tail", Foil::AerofoilType::Stabilizer, Foil::ControlType::Controllable, true, {}},
        {"Fixed", Foil::AerofoilType::Wing, Foil::ControlType::Stationary, true, {}},
    };
    const auto clip = engine::AudioClip::Create("travel", 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Foil* wing = Surface(c.name, 0, Foil::Position::Right, [&](Foil& f) {
            f.m_foilType = c.type;
            f.controlState = c.control;
            f.flapState = f.slatState = Foil::ControlState::Active;
            f._flapClamp = f._slatClamp = f._slatLoop = clip;
            if (c.flapLoopClip) f._flapLoop = clip;
        });
        std::vector<std::string> found;
        for (engine::Transform* child : wing->transform()->children()) {
            const auto* source = child->gameObject()->GetComponent<engine::AudioSource>();
            if (source == nullptr) continue;
            found.push_back(child->gameObject()->name);
            EXPECT_EQ(source->loop, child->gameObject()->name.find("_loop") != std::string::npos);
            EXPECT_FLOAT_EQ(source->maxDistance, 80.0f);
            EXPECT_FLOAT_EQ(source->volume, 1.0f);
            EXPECT_FALSE(source->isPlaying());
        }
        EXPECT_EQ(found, c.sources);
    }
}

}  // namespace
}  // namespace sortie
