// The surfaces' cells worked four at a time in SSE lanes, and their skin-friction terms shared between cells and
// surfaces: the same F-16 flights flown with every surface's cells in lanes and one cell at a time, and with the
// terms shared and each cell working out its own, give the same motion, flight state and every cell's values to the
// bit, frame by frame.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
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
    // Both angles start at 0, so α holds the greatest positive angle any cell met and minα the
    // lowest negative one; a flight that never crosses zero leaves one of them at 0. The fuel is
    // the amount burnt, not the amount left.
    double mach = 0, α = 0, minα = 0, fuel = 0;
    bool nearGround = false, awayFromGround = false, flapped = false;
};

class KitCellLanesTest : public F16CFlightTest {
public:
    // A flight is described by callbacks because its jet belongs to a world that FlyScenario makes
    // anew each time: start puts the jet in place, pilot is asked for the controls at a given
    // time, and check judges what the whole flight reached.
    struct Scenario {
        const char* name;
        float seconds;
        std::function<void(KitCellLanesTest&)> start;
        std::function<Controls(KitCellLanesTest&, float)> pilot;
        std::function<void(const Reach&)> check;
    };
    static const std::vector<Scenario>& Scenarios();

    // Empty entries are skipped, and the order of m_wings is kept, which lets a value's place in a
    // frame's record mean the same thing in both flights.
    std::vector<SkyralisAerofoil*> Surfaces() const {
        std::vector<SkyralisAerofoil*> all;
        for (const auto& ref : jet->m_wings)
            if (ref) all.push_back(ref.get());
        return all;
    }

    // How the surfaces work their cells.
    struct Way {
        bool inLanes = true, shareSkinTerms = true;
    };
    // Every frame's motion, flight state and each surface's cells.
    std::vector<std::vector<std::uint64_t>> FlyScenario(const Scenario& s, Way way, Reach& reach) {
        // Each flight gets a world of its own, so nothing carries over from the flight before. It
        // is a local, so the fixture must be pointed back at its own world before this function
        // returns.
        engine::World fresh;
        Open(fresh);
        s.start(*this);
        double fuelAtStart = -1.0;
        for (SkyralisAerofoil* a : Surfaces())
            a->cellLanes = way.inLanes;
        // cellLanes belongs to each surface and goes away with this flight's jet, but
        // shareSkinTerms is one static for every surface. It is kept here and put back after the
        // flight, or the next test would inherit this way of flying.
        const bool shareSkinTerms = SkyralisAerofoil::shareSkinTerms;
        SkyralisAerofoil::shareSkinTerms = way.shareSkinTerms;
        std::vector<std::vector<std::uint64_t>> frames;
        Fly(
            s.seconds, [&](float t) { return s.pilot(*this, t); },
            [&](float) {
                // One frame's record: motion, flight state, then surface by surface 7 totals and
                // 23 values per cell. Adding a value here widens the comparison for every
                // scenario, as long as both flights write it at the same place.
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
                    // Ground correction below 1 marks a cell as near the ground and anything else
                    // as away from it, so one frame can set both flags when the cells differ.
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
                // The negative start value marks that no fuel has been read yet. The first reading
                // is taken after the first frame, so burn is counted from there: 3000 after frame
                // one and 2950 at the end would give 50.
                if (fuelAtStart < 0.0) fuelAtStart = core->fuelLoad;
                reach.fuel = fuelAtStart - core->fuelLoad;
                frames.push_back(std::move(m));
            });
        SkyralisAerofoil::shareSkinTerms = shareSkinTerms;
        // The fixture's own world becomes the current one again while fresh still exists;
        // otherwise w would point at a destroyed world.
        w = &world;
        world.MakeCurrent();
        return frames;
    }
};

// The table is built on the first call, so it is ready whenever the test parameters and names are
// worked out, whatever order the program's statics start in.
const std::vector<KitCellLanesTest::Scenario>& KitCellLanesTest::Scenarios() {
    static const std::vector<Scenario> all = {
        {"takes off and climbs out of the ground's effect", 40,
         [](KitCellLanesTest& t) {
             t.Spawn(Vector3(0, 3, -1400));
             t.HotStart();
             t.jet->m_wheels.get()->ReleaseBrakes();
         },
         [](KitCellLanesTest& t, float) {
             // Full throttle with no pitch until 145 knots, then full pitch whenever the nose is
             // below 10 degrees and none above that. LevelFlight takes over once z passes 10.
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
             // Pitch is -0.5 for the first 3 s, -0.05 until 25 s and 0.3 from there on, so the
             // record covers the way into the dive and the pull afterwards.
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
             // The remainder of the time by 4 s picks the side: 1 s gives full roll one way, 3 s
             // the other, and 5 s leaves 1 and so the first way again, three full cycles in 12 s.
             return Controls{std::fmod(time, 4.0f) < 2.0f ? 1.0f : -1.0f, 0.1f, 0, 0.7f};
         },
         [](const Reach& r) { EXPECT_GT(r.mach, 0.5); }},
        {"flies tail first", 4,
         [](KitCellLanesTest& t) {
             t.AirStart(3000, 0);
             // Set after AirStart, which was given a speed of 0, so that the jet moves backwards
             // at 60 and sinks at 5 while its nose still points forward.
             t.body->SetVelocity(Vector3(0, -5, -60));
         },
         [](KitCellLanesTest&, float) {
             return Controls{0.2f, -0.3f, 0.1f, 0.0f};
         },
         [](const Reach& r) {
             // Both extremes start at 0, so neither bound can pass unless some cell really got
             // there.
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

// The ways compared: each flown against the usual one (every saving on).
struct Comparison {
    const char* name;
    KitCellLanesTest::Way other;
};
// Each entry turns off just one saving, in the order inLanes, shareSkinTerms, so a mismatch names
// the saving that caused it.
const Comparison kComparisons[] = {
    {"cells one at a time", {false, true}},
    {"own skin terms", {true, false}},
};

class KitCellLanesFlights : public KitCellLanesTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

// The parameter is a pair of indices, first into kComparisons and then into the scenarios. The
// first value that differs ends the test, since every later frame would follow from it and only
// bury the cause.
TEST_P(KitCellLanesFlights, FlyAsTheOtherWay) {
    const Comparison& way = kComparisons[std::get<0>(GetParam())];
    const Scenario& s = Scenarios()[static_cast<std::size_t>(std::get<1>(GetParam()))];
    Reach usual, other;
    const auto expected = FlyScenario(s, Way{}, usual);
    const auto flown = FlyScenario(s, way.other, other);
    ASSERT_EQ(expected.size(), flown.size());
    // Two empty records would match without comparing anything, so at least one frame is required.
    ASSERT_FALSE(expected.empty());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(expected[i].size(), flown[i].size()) << s.name << ", frame " << i;
        for (std::size_t k = 0; k < expected[i].size(); ++k)
            ASSERT_EQ(expected[i][k], flown[i][k]) << way.name << ", " << s.name << ", frame " << i << ", value " << k;
    }
    // Reached only when every value matched, because a failed ASSERT leaves the test. It guards
    // against a flight that agrees but never got to the condition it is named for.
    s.check(other);
}

// Every comparison is paired with every scenario: 2 by 6 gives 12 tests. The readable names go
// through TestName because GoogleTest accepts only letters, digits and underscores in a parameter
// name.
INSTANTIATE_TEST_SUITE_P(Scenarios, KitCellLanesFlights,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kComparisons))),
                                            ::testing::Range(0,
                                                             static_cast<int>(KitCellLanesTest::Scenarios().size()))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return engine::test::TestName(
                                 std::string(kComparisons[std::get<0>(info.param)].name) + " " +
                                 KitCellLanesTest::Scenarios()[static_cast<std::size_t>(std::get<1>(info.param))].name);
                         });

}  // namespace
}  // namespace sortie::test
