// The surfaces' cells worked four at a time in SSE lanes: the same F-16 flights flown with every surface's cells in
// lanes and one cell at a time give the same motion, flight state and every cell's values to the bit, frame by frame.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/flightkit/SkyralisAerofoil.h"
#include "game/flightkit/SkyralisWheels.h"
#include "tests/flightkit/F16CFlightTest.h"
#include "tests/flightkit/FlightBits.h"
#include "tests/support/TestName.h"

namespace sortie::test {
namespace {

// What the flight covered, for the scenarios' own checks.
struct Reach {
    double mach = 0, α = 0, minα = 0, fuel = 0;
    bool nearGround = false, awayFromGround = false, flapped = false;
};

class KitCellLanesTest : public F16CFlightTest {
public:
    struct Scenario {
        const char* name;
        float seconds;
        std::function<void(KitCellLanesTest&)> start;
        std::function<Controls(KitCellLanesTest&, float)> pilot;
        std::function<void(const Reach&)> check;
    };
    static const std::vector<Scenario>& Scenarios();

    std::vector<SkyralisAerofoil*> Surfaces() const {
        std::vector<SkyralisAerofoil*> all;
        for (const auto& ref : jet->m_wings)
            if (ref) all.push_back(ref.get());
        return all;
    }

    // Every frame's motion, flight state and each surface's cells.
    std::vector<std::vector<std::uint64_t>> FlyScenario(const Scenario& s, bool inLanes, Reach& reach) {
        engine::World fresh;
        Open(fresh);
        s.start(*this);
        double fuelAtStart = -1.0;
        for (SkyralisAerofoil* a : Surfaces())
            a->cellLanes = inLanes;
        std::vector<std::vector<std::uint64_t>> frames;
        Fly(
            s.seconds, [&](float t) { return s.pilot(*this, t); },
            [&](float) {
                std::vector<std::uint64_t> m;
                Put(m, body->position());
                Put(m, body->velocity());
                Put(m, body->angularVelocity());
                for (double v : {core->z, core->V, core->α, core->β, core->n, core->ρ, core->θ, core->ф,
                                 static_cast<double>(core->fuelLoad)})
                    Put(m, v);
                for (const SkyralisAerofoil* a : Surfaces()) {
                    for (double v :
                         {a->Lift, a->Drag, a->Moment, a->m_maximumAOA, a->m_force.x, a->m_force.y, a->m_force.z})
                        Put(m, v);
                    for (const SkyralisAerofoil::Cell& c : a->m_cells) {
                        for (double v : {c.m_V,     c.α,     c.m_Qdyn,  c.m_Re,   c.m_Mach,  c.m_groundCorrection,
                                         c.ΔCLδc,   c.ΔCLδf, c.ΔCLvort, c.ΔCDδc,  c.ΔCDδf,   c.ΔCDδs,
                                         c.ΔCDvort, c.ΔCDw,  c.ΔCDi,    c.ΔCDsfr, c.ΔCLδs,   c.CL,
                                         c.CD,      c.Cm,    c.m_lift,  c.m_drag, c.m_moment})
                            Put(m, v);
                        (c.m_groundCorrection < 1.0 ? reach.nearGround : reach.awayFromGround) = true;
                        reach.mach = std::max(reach.mach, c.m_Mach);
                        reach.α = std::max(reach.α, c.α);
                        reach.minα = std::min(reach.minα, c.α);
                    }
                    reach.flapped = reach.flapped || a->m_flapDeflection != 0.0;
                }
                if (fuelAtStart < 0.0) fuelAtStart = core->fuelLoad;
                reach.fuel = fuelAtStart - core->fuelLoad;
                frames.push_back(std::move(m));
            });
        w = &world;
        world.MakeCurrent();
        return frames;
    }
};

const std::vector<KitCellLanesTest::Scenario>& KitCellLanesTest::Scenarios() {
    static const std::vector<Scenario> all = {
        {"takes off and climbs out of the ground's effect", 40,
         [](KitCellLanesTest& t) {
             t.Spawn(Vector3(0, 3, -1400));
             t.HotStart();
             t.jet->m_wheels.get()->ReleaseBrakes();
         },
         [](KitCellLanesTest& t, float) {
             if (t.core->z > 10.0) return LevelFlight(*t.core, 500, 140, 1.0f);
             Controls c{0, 0, 0, 1.0f};
             if (t.Knots() >= 145.0) c.pitch = t.core->θ < 10.0 ? 1.0f : 0.0f;
             return c;
         },
         [](const Reach& r) {
             EXPECT_TRUE(r.nearGround);
             EXPECT_TRUE(r.awayFromGround);
             EXPECT_GT(r.fuel, 0.0);
         }},
        {"dives through Mach 1", 40, [](KitCellLanesTest& t) { t.AirStart(9000, 290); },
         [](KitCellLanesTest&, float time) {
             return Controls{0, time < 3 ? -0.5f : time < 25 ? -0.05f : 0.3f, 0, 1.0f};
         },
         [](const Reach& r) { EXPECT_GT(r.mach, 1.0); }},
        {"pulls to a high angle of attack and stalls", 20, [](KitCellLanesTest& t) { t.AirStart(4000, 120); },
         [](KitCellLanesTest&, float time) {
             return Controls{0, 1.0f, time > 10 ? 0.5f : 0.0f, 0.0f};
         },
         [](const Reach& r) { EXPECT_GT(r.α, 15.0); }},
        {"rolls both ways", 12, [](KitCellLanesTest& t) { t.AirStart(3000, 220); },
         [](KitCellLanesTest&, float time) {
             return Controls{std::fmod(time, 4.0f) < 2.0f ? 1.0f : -1.0f, 0.1f, 0, 0.7f};
         },
         [](const Reach& r) { EXPECT_GT(r.mach, 0.5); }},
        {"flies tail first", 4,
         [](KitCellLanesTest& t) {
             t.AirStart(3000, 0);
             t.body->SetVelocity(Vector3(0, -5, -60));
         },
         [](KitCellLanesTest&, float) {
             return Controls{0.2f, -0.3f, 0.1f, 0.0f};
         },
         [](const Reach& r) {
             EXPECT_GE(r.α, 89.0);
             EXPECT_LE(r.minα, -1.0);
         }},
        {"lowers the flaps slow and low", 12,
         [](KitCellLanesTest& t) {
             t.AirStart(300, 100);
             for (SkyralisAerofoil* a : t.Surfaces())
                 for (int i = 0; i < 3; ++i)
                     a->LowerFlap();
         },
         [](KitCellLanesTest& t, float) { return LevelFlight(*t.core, 300, 100, 0.8f); },
         [](const Reach& r) { EXPECT_TRUE(r.flapped); }},
    };
    return all;
}

class KitCellLanesFlights : public KitCellLanesTest, public ::testing::WithParamInterface<int> {};

TEST_P(KitCellLanesFlights, FlyAsWithTheCellsOneAtATime) {
    const Scenario& s = Scenarios()[static_cast<std::size_t>(GetParam())];
    Reach inLanes, oneByOne;
    const auto lanes = FlyScenario(s, true, inLanes);
    const auto single = FlyScenario(s, false, oneByOne);
    ASSERT_EQ(lanes.size(), single.size());
    ASSERT_FALSE(lanes.empty());
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        ASSERT_EQ(lanes[i].size(), single[i].size()) << s.name << ", frame " << i;
        for (std::size_t k = 0; k < lanes[i].size(); ++k)
            ASSERT_EQ(lanes[i][k], single[i][k]) << s.name << ", frame " << i << ", value " << k;
    }
    s.check(oneByOne);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, KitCellLanesFlights,
                         ::testing::Range(0, static_cast<int>(KitCellLanesTest::Scenarios().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return engine::test::TestName(
                                 KitCellLanesTest::Scenarios()[static_cast<std::size_t>(info.param)].name);
                         });

}  // namespace
}  // namespace sortie::test
