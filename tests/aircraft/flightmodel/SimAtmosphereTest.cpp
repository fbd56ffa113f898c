#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"
#include "game/foundation/UtilityFunctions.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

// Worked out by hand from the model's own constants: 273.1 K - 0.0065 K/m + 43.3 K, the 5.25 pressure power and
// density 0.00348 p / T.
TEST(SimAtmosphereAir, HotDayFiguresAtSeaLevelAnd5000Metres) {
    struct Case {
        float altitude, kelvin, pascal, density, sound;
    };
    for (const Case& c :
         std::vector<Case>{{0.0f, 316.4f, 101325.0f, 1.1145f, 357.3f}, {5000.0f, 283.9f, 54058.0f, 0.6627f, 337.8f}}) {
        const SimAtmosphere::Air air = SimAtmosphere::AirAt(c.altitude);
        EXPECT_NEAR(air.temperature, c.kelvin, 0.01f) << c.altitude;
        EXPECT_NEAR(air.pressure, c.pascal, 5.0f) << c.altitude;
        EXPECT_NEAR(air.density, c.density, 5e-4f) << c.altitude;
        EXPECT_NEAR(air.speed_of_sound, c.sound, 0.05f) << c.altitude;
        EXPECT_FLOAT_EQ(SimAtmosphere::Get_Air_Density_From_Alt(c.altitude), air.density);
    }
}

// The lapse law's pressure reaches zero near 44 331 m and its temperature 0 K near 48 677 m: above both the air is
// empty, never NaN.
TEST(SimAtmosphereAir, FiniteAndEmptyFarAboveTheCeiling) {
    for (float h : {44331.0f, 44400.0f, 48676.9f, 50000.0f, 100000.0f, 1e7f}) {
        const SimAtmosphere::Air air = SimAtmosphere::AirAt(h);
        EXPECT_TRUE(std::isfinite(air.temperature) && std::isfinite(air.pressure) && std::isfinite(air.density) &&
                    std::isfinite(air.speed_of_sound))
            << h;
        EXPECT_GE(air.pressure, 0.0f) << h;
        EXPECT_NEAR(air.density, 0.0f, 1e-6f) << h;
    }
}

TEST(SimAtmosphereAir, TheKitAndEverythingElseKeepTheStandardAtmosphere) {
    EXPECT_NEAR(UtilityFunctions::CalculateAirDensity(0.0f), 1.225f, 1e-3f);
    EXPECT_NEAR(UtilityFunctions::CalculateTemperature(0.0f), 288.15f, 1e-2f);
    EXPECT_GT(UtilityFunctions::CalculateAirDensity(5000.0f) - SimAtmosphere::Get_Air_Density_From_Alt(5000.0f), 0.05f);
}

class SimAtmosphereTest : public engine::test::EngineTest {};

// Readers divide by the speed of sound from their first physics step: the first values are there at start, and the
// timer then follows the aircraft's altitude every 0.05 s.
TEST_F(SimAtmosphereTest, ValidFromStartThenRefreshedAtTheAircraftsAltitude) {
    engine::GameObject* jet = Make("Jet");
    auto* body = jet->AddComponent<SimAircraft>();
    auto* air = jet->AddComponent<SimAtmosphere>();
    air->aircraft = body;
    Step();
    EXPECT_NEAR(air->speed_of_sound, 357.3f, 0.05f);
    EXPECT_NEAR(air->temperature_C, 43.3f, 1e-4f);
    EXPECT_NEAR(air->pressure_inHg, 29.89f, 0.01f);
    body->altitude = 5000.0f;
    Step();  // 0.033 s: no tick yet
    EXPECT_NEAR(air->density, 1.1145f, 5e-4f);
    Step(2);  // 0.067 s
    EXPECT_FLOAT_EQ(air->altitude, 5000.0f);
    EXPECT_NEAR(air->density, 0.6627f, 5e-4f);
}

}  // namespace
}  // namespace sortie
