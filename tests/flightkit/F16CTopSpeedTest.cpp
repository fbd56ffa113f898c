// Level top speeds and fuel flows of the F-16C content at 60 frames a second, against the type's public figures:
// about Mach 1.2 (800 kt) at sea level and Mach 2.0 at 11 000 m at full afterburner; about 1.6 kg/s of fuel at full
// dry power and 7 kg/s with the burner at sea level.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/flightkit/SkyralisAerofoil.h"
#include "tests/flightkit/F16CFlightTest.h"

namespace sortie {
namespace {

using engine::Vector3;
using test::Controls;
using test::LevelFlight;

class F16CTopSpeedTest : public test::F16CFlightTest {
protected:
    // Full afterburner, held level at the height by the pilot of LevelFlight, from the start speed until the true
    // airspeed changes by less than 0.1 % in 10 s (the first 10 s, while the engine spools up, do not count).
    // The seconds flown, or -1 when the speed has not settled within the time allowed.
    float FlyToTopSpeed(float height, float start, float allowed) {
        AirStart(height, start);
        jet->EngageBoost();
        double previous = 0.0;
        for (float t = 0.0f; t < allowed; t += 10.0f) {
            Fly(10, [&](float) {
                Controls c = LevelFlight(*core, height, 0, 1.0f);
                c.throttle = 1.0f;
                return c;
            });
            if (t > 0.0f && std::abs(core->V - previous) < 0.001 * core->V) return t + 10.0f;
            previous = core->V;
        }
        return -1.0f;
    }
};

TEST_F(F16CTopSpeedTest, FullAfterburnerSettlesNearMach1Point2AtSeaLevel) {
    // 100 m: clear of the ground effect and the terrain, within half a percent of sea-level thrust and density.
    const float seconds = FlyToTopSpeed(100, 388, 240);
    RecordProperty("seconds_to_settle", std::to_string(seconds));
    RecordProperty("top_speed_mach", std::to_string(core->m_atmosphere.M));
    RecordProperty("top_speed_kt", std::to_string(Knots()));
    ASSERT_GT(seconds, 0.0f) << "still accelerating at Mach " << core->m_atmosphere.M;
    EXPECT_TRUE(fan->core.afterburnerOperative);
    EXPECT_NEAR(Height(), 100.0, 20.0);
    EXPECT_NEAR(core->m_atmosphere.M, 1.2, 0.05 * 1.2);
    EXPECT_NEAR(Knots(), 800.0, 0.05 * 800.0);
}

TEST_F(F16CTopSpeedTest, FullAfterburnerSettlesNearMach2AtElevenThousandMetres) {
    // From 95 % of the figure: near it the thrust left over for accelerating is small, so the last few percent take
    // minutes.
    const float seconds = FlyToTopSpeed(11000, 560, 400);
    RecordProperty("seconds_to_settle", std::to_string(seconds));
    RecordProperty("top_speed_mach", std::to_string(core->m_atmosphere.M));
    ASSERT_GT(seconds, 0.0f) << "still accelerating at Mach " << core->m_atmosphere.M;
    EXPECT_TRUE(fan->core.afterburnerOperative);
    EXPECT_NEAR(Height(), 11000.0, 50.0);
    EXPECT_NEAR(core->m_atmosphere.M, 2.0, 0.05 * 2.0);
}

// The flow the controller sums for the fuel system, against the engine's own figures: 76.3 kN at 77.5 kg/(kN h) dry,
// 131 kN at 194 kg/(kN h) with the burner.
TEST_F(F16CTopSpeedTest, FuelFlowAtSeaLevelFollowsTheEngineFigures) {
    struct Case {
        const char* power;
        float throttle;  // 0.98: the highest throttle the engine control keeps dry
        bool burner;
        double kgPerSecond;
    } cases[] = {{"full dry power", 0.98f, false, 1.6}, {"full afterburner", 1.0f, true, 7.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        AirStart(100, 250);
        if (c.burner) jet->EngageBoost();
        // Long enough for the core and the burner to spool up (a time constant of 2 s for the core's RPM).
        Fly(15, [&](float) {
            Controls pilot = LevelFlight(*core, 100, 0, c.throttle);
            pilot.throttle = c.throttle;
            return pilot;
        });
        EXPECT_EQ(fan->core.afterburnerOperative, c.burner);
        RecordProperty(std::string(c.burner ? "burner" : "dry") + "_kg_s", std::to_string(jet->fuelFlow));
        EXPECT_NEAR(jet->fuelFlow, c.kgPerSecond, 0.05 * c.kgPerSecond);
        w->DestroyImmediate(root);
    }
}

// The wing reads lift and drag from its Mach table; below the drag rise the table must give what the wing section
// gives, or re-tuning the section without rewriting the table would change the subsonic flight.
TEST_F(F16CTopSpeedTest, BelowTheDragRiseTheWingTableIsTheWingSection) {
    Spawn(Vector3(0, 5000, 0));
    int wings = 0;
    for (const auto& surface : jet->m_wings) {
        if (surface->m_foilType != SkyralisAerofoil::AerofoilType::Wing) continue;
        ++wings;
        SCOPED_TRACE(surface->gameObject()->name);
        ASSERT_EQ(surface->foilType, SkyralisAerofoil::FoilType::Advanced);
        ASSERT_TRUE(surface->m_rootSuperfoil && surface->m_tipSuperfoil && surface->rootAirfoil);
        const Superfoil& table = *surface->m_rootSuperfoil;
        const SkyralisAirfoil& section = *surface->rootAirfoil;
        for (double mach : {0.0, 0.5, 0.85}) {
            for (float α : {-20.0f, -4.0f, 0.0f, 2.5f, 8.0f, 17.3f, 33.0f}) {
                EXPECT_DOUBLE_EQ(table.CL(α, mach), section.liftCurve.Evaluate(α)) << "Mach " << mach << " α " << α;
                EXPECT_NEAR(table.CD(α, mach), section.dragCurve.Evaluate(α), 1e-5) << "Mach " << mach << " α " << α;
            }
        }
        EXPECT_GT(table.CD(0.0, 1.2), section.dragCurve.Evaluate(0.0) + 0.01) << "the drag rises through Mach 1";
    }
    EXPECT_EQ(wings, 2);
}

}  // namespace
}  // namespace sortie
