// A cell that no section increment was ever written to adds them as the zeros they are without reading them, and
// a cell out of the ground's effect takes its coefficients uncorrected: two surfaces flown through the same states,
// one reading every cell's increments and correction and the other skipping the blank ones, give the same bits.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/flightkit/SkyralisCore.h"
#include "tests/flightkit/AerofoilRig.h"

namespace sortie {
namespace {

using engine::AnimationCurve;
using engine::Quaternion;
using engine::Vector3;
using Foil = SkyralisAerofoil;

class AerofoilBlankIncrementsTest : public AerofoilRig {
protected:
    void SetUp() override {
        MakeJet();
        auto* ground = Make("Ground");
        ground->SetLayer(8);
        ground->AddComponent<engine::BoxCollider>()->size = Vector3(4000, 2, 4000);
        core->groundLayer = 1 << 8;
        Step(1);  // the physics scene picks up the collider
    }

    // Six cells: a control on the second and third, a flap on the first, a spoiler on the fourth; the last two
    // have no section (a slat comes to the last one later).
    Foil* Surface(const std::string& name) {
        auto* foil = Make(name, root)->AddComponent<Foil>();
        foil->transform()->SetLocalPosition(Vector3(1, 0, 0));
        foil->transform()->SetLocalScale(Vector3(4, 0.1f, 1));
        foil->_aircraft = aircraft;
        foil->_core = core;
        foil->rootAirfoil = section;
        foil->tipAirfoil = section;
        foil->subdivision = 6;
        foil->m_taper = 30;
        foil->m_sweep = 25;
        foil->sweepDirection = Foil::SweepDirection::Backward;
        foil->controlState = Foil::ControlType::Controllable;
        foil->surfaceType = Foil::SurfaceType::Aileron;
        foil->controlAnalysis = foil->flapAnalysis = Foil::AnalysisMethod::Combined;
        foil->flapState = Foil::ControlState::Active;
        foil->availableControls = Foil::AvailableControls::PrimaryPlusSecondary;
        foil->spoilerState = Foil::ControlState::Active;
        foil->slatState = Foil::ControlState::Active;
        foil->groundEffect = Foil::GroundEffectState::Consider;
        foil->vortexLift = Foil::VortexLift::Neglect;
        foil->m_controlSections = {false, true, true, false, false, false};
        foil->m_flapSections = {true, false, false, false, false, false};
        foil->m_spoilerSections = {false, false, false, true, false, false};
        foil->m_slatSections.assign(6, false);
        foil->Initialize();
        return foil;
    }
};

TEST_F(AerofoilBlankIncrementsTest, BlankCellsGiveWhatReadingEveryIncrementGives) {
    struct State {
        const char* name;
        double mach, α;                               // flow against the body, degrees
        Vector3 spin;                                 // body rates, rad/s
        double control, flap, spoiler;                // deflections, degrees
        float height = 2000.0f;                       // of the body above the ground's top
        std::function<void(Foil&)> change = nullptr;  // to both surfaces, kept from this state on
    };
    const State states[] = {
        {"cruise", 0.6, 3, {}, 2, 0, 0},
        {"reversed flow", 0.1, 175, {}, 0, 0, 0},
        {"rolling, the sections out", 0.4, 6, {0.4f, 0, 0.2f}, 9, 15, 30},
        {"low over the ground", 0.25, 7, {}, 3, 20, 0, 3.0f},
        {"the control gone from its cells: their increments stay",
         0.5,
         4,
         {},
         5,
         10,
         0,
         2000.0f,
         [](Foil& f) { f.m_controlSections.assign(6, false); }},
        {"a slat on the last cell",
         0.3,
         8,
         {},
         0,
         0,
         0,
         2000.0f,
         [](Foil& f) {
             f.m_slatSections[5] = true;
             f.m_cells.back().m_slatActive = true;
             f.m_slatDeflection = 10;
         }},
        {"vortex lift on every cell",
         0.3,
         12,
         {},
         0,
         0,
         0,
         2000.0f,
         [](Foil& f) { f.vortexLift = Foil::VortexLift::Consider; }},
        {"flown on", 0.7, 2, {0, 0, 0.3f}, -4, 5, 10},
    };
    const Quaternion attitude = Quaternion::Euler(3, 20, -4);
    root->transform()->SetRotation(attitude);
    Foil* skipping = Surface("Skipping");
    Foil* reading = Surface("Reading");
    ASSERT_EQ(skipping->m_cells.size(), 6u);
    bool blankSeen = false, markedSeen = false, correctedSeen = false;
    // Each kind of increment was written at some point.
    double control = 0, flap = 0, slat = 0, spoiler = 0, vortex = 0;
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        if (s.change) {
            s.change(*skipping);
            s.change(*reading);
        }
        HoldAbove(s.height);
        const Vector3 local = FlowAt(s.mach, s.α);
        auto fly = [&](Foil* f, bool skip) {
            Foil::skipBlankIncrements = skip;
            Analyse(*f, attitude * local, attitude * s.spin, s.control, s.flap, s.spoiler);
            Foil::skipBlankIncrements = true;
            std::vector<std::uint64_t> values;
            for (const Foil::Cell& c : f->m_cells)
                for (double v :
                     {c.m_groundCorrection, c.ΔCLδc, c.ΔCLδf, c.ΔCLδlf, c.ΔCLvort, c.ΔCDδc, c.ΔCDδf, c.ΔCDδs, c.ΔCDvort,
                      c.ΔCDw, c.ΔCDi, c.ΔCDsfr, c.ΔCLδs, c.CL, c.CD, c.Cm, c.m_lift, c.m_drag, c.m_moment})
                    values.push_back(std::bit_cast<std::uint64_t>(v));
            for (double v : {f->Lift, f->Drag, f->Moment, f->m_force.x, f->m_force.y, f->m_force.z})
                values.push_back(std::bit_cast<std::uint64_t>(v));
            for (const Vector3& v : {body->accumulated().force, body->accumulated().torque})
                for (int k = 0; k < 3; ++k)
                    values.push_back(std::bit_cast<std::uint32_t>(v[k]));
            return values;
        };
        const std::vector<std::uint64_t> got = fly(skipping, true), want = fly(reading, false);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < want.size(); ++k)
            EXPECT_EQ(got[k], want[k]) << "value " << k;
        for (const Foil::Cell& c : skipping->m_cells) {
            (c._incremented ? markedSeen : blankSeen) = true;
            correctedSeen = correctedSeen || c.m_groundCorrection != 1.0;
            control = std::max(control, std::abs(c.ΔCLδc));
            flap = std::max(flap, std::abs(c.ΔCLδf));
            slat = std::max(slat, std::abs(c.ΔCLδlf));
            spoiler = std::max(spoiler, std::abs(c.ΔCDδs));
            vortex = std::max(vortex, std::abs(c.ΔCLvort));
        }
    }
    // Both kinds of cell flew, in and out of the ground's effect.
    EXPECT_TRUE(blankSeen);
    EXPECT_TRUE(markedSeen);
    EXPECT_TRUE(correctedSeen);
    for (double most : {control, flap, slat, spoiler, vortex})
        EXPECT_GT(most, 0.0);
    // The vortex lift marked every cell.
    for (const Foil::Cell& c : skipping->m_cells)
        EXPECT_TRUE(c._incremented);
}

}  // namespace
}  // namespace sortie
