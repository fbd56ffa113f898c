/*
 * Checks the lift and drag tables of the wing sections and the way they reach the lifting
 * surfaces. A table holds 47 values, one for each whole degree from -23 to +23, so the entry for
 * an angle sits at index angle + 23. The first tests read tables directly, through the
 * whole-degree lookup and the interpolating one. The others build small wings in an engine world,
 * step one frame and then look at which tables the surfaces hold. They share the static
 * easy-flight setting, which the fixture puts back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/aircraft/flightmodel/SectionTables.h"
#include "game/aircraft/flightmodel/SimAirfoil.h"
#include "game/aircraft/flightmodel/SimHQ_2512.h"
#include "game/aircraft/flightmodel/SimNACA_2412.h"
#include "game/aircraft/flightmodel/SimNACA_64215.h"
#include "game/aircraft/flightmodel/SimNACA_64215_right.h"
#include "game/aircraft/flightmodel/SimNACA_64A010.h"
#include "game/aircraft/flightmodel/SimNACA_TsAGI_S12.h"
#include "game/aircraft/flightmodel/SimNACA_plate.h"
#include "game/foundation/GlobalInput.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

namespace st = section_tables;

// Goes through the aircraft's own lookup instead of indexing the table, so the degree-to-index
// shift is tested along with the values.
float At(const SectionTableRef& table, int degrees) {
    return SimAirfoil::lookUp(degrees, table.get());
}

// The published rows at -23, -20, -15, -10, -5, 0, +5, +10, +15, +20, +23 degrees.
TEST(SectionTables, TellingRowsAreExact) {
    // The table member is a reference and keeps nothing alive itself, so the accessors have to
    // return objects that outlive the list of cases.
    struct Case {
        const char* name;
        const SectionTableRef& table;
        std::array<float, 11> row;
    };
    const std::vector<Case> cases{
        {"2412 lift",
         st::Naca2412Lift(),
         {0, -0.993f, -1.238f, -0.9f, -0.352f, 0.243f, 0.801f, 1.306f, 1.569f, 1.188f, 0}},
        {"2412 drag",
         st::Naca2412Drag(),
         {0, 0.197f, 0.226f, 0.108f, 0.023f, 0.02f, 0.084f, 0.201f, 0.316f, 0.284f, 0}},
        {"64215 hard", st::Naca64215LiftHard(), {0, 0, -1.352f, -1.029f, -0.481f, 0.122f, 0.704f, 1.23f, 1.516f, 0, 0}},
        {"64215 easy",
         st::Naca64215LiftEasy(),
         {-1.066f, -1.066f, -1.352f, -1.029f, -0.481f, 0.122f, 0.704f, 1.23f, 1.516f, 1.162f, 1.162f}},
        {"64215 drag",
         st::Naca64215Drag(),
         {0.231f, 0.231f, 0.249f, 0.133f, 0.039f, 0.022f, 0.073f, 0.176f, 0.281f, 0.265f, 0.265f}},
        {"64A010 drag",
         st::Naca64A010Drag(),
         {0.084f, 0.084f, 0.084f, 0.084f, 0.018f, 0, 0.018f, 0.082f, 0.082f, 0.082f, 0.082f}},
        {"plate lift",
         st::PlateLift(),
         {-0.989f, -0.989f, -1.278f, -1.003f, -0.524f, 0, 0.524f, 1.003f, 1.278f, 0.989f, 0.989f}},
        {"plate drag",
         st::PlateDrag(),
         {0.264f, 0.264f, 0.251f, 0.141f, 0.043f, 0.009f, 0.047f, 0.15f, 0.262f, 0.275f, 0.275f}},
        {"S-12 lift",
         st::TsagiS12Lift(),
         {-0.015f, -0.022f, -0.049f, -0.136f, -0.316f, 0.019f, 0.395f, 0.19f, 0.063f, 0.027f, 0.018f}},
        {"S-12 drag",
         st::TsagiS12Drag(),
         {0.25154f, 0.19137f, 0.11963f, 0.08461f, 0.03953f, 0.00447f, 0.04159f, 0.07626f, 0.15872f, 0.1909f, 0.24405f}},
        {"2512 lift",
         st::Hq2512Lift(),
         {-0.02578f, -0.032225f, -0.055243f, -0.19335f, -0.4526f, 0.1886f, 0.8593f, 1.2504f, 1.1794f, 0, 0}},
        {"2512 drag",
         st::Hq2512Drag(),
         {0, 0.31497f, 0.62994f, 0.10499f, 0.02875f, 0.02165f, 0.01718f, 0.03163f, 0.08809f, 0, 0}},
    };
    // Runs parallel to each case's row: index 6 is +5 degrees, which for "2412 lift" is 0.801. The
    // comparison is exact, so a whole-degree lookup must return the stored value without
    // arithmetic on it.
    const std::array<int, 11> degrees{-23, -20, -15, -10, -5, 0, 5, 10, 15, 20, 23};
    for (const Case& c : cases)
        for (std::size_t i = 0; i < degrees.size(); ++i)
            EXPECT_EQ(At(c.table, degrees[i]), c.row[i]) << c.name << " at " << degrees[i];
}

// The extremes named beside each table: where the maximum and minimum fall, and the flat stretches.
TEST(SectionTables, EachTableKeepsItsCharacter) {
    // Turns the position of the largest entry back into degrees: index 38 gives 38 - 23 = 15.
    // Among equal entries the first wins, so a flat top would report its lowest angle.
    auto argMax = [](const SectionTableRef& t) {
        return static_cast<int>(std::max_element(t->begin(), t->end()) - t->begin()) - 23;
    };
    auto argMin = [](const SectionTableRef& t) {
        return static_cast<int>(std::min_element(t->begin(), t->end()) - t->begin()) - 23;
    };
    EXPECT_EQ(argMax(st::Naca2412Lift()), 15);
    EXPECT_LT(At(st::Naca2412Lift(), -3), 0.0f);
    EXPECT_GT(At(st::Naca2412Lift(), -1), 0.0f);
    EXPECT_EQ(At(st::Naca2412Drag(), -2), 0.012f);
    const SectionTableRef& drag2412 = st::Naca2412Drag();
    const float least = *std::min_element(drag2412->begin() + 1, drag2412->end() - 1);  // the ends are 0
    EXPECT_EQ(least, 0.012f);
    EXPECT_EQ(At(st::Naca2412Drag(), 17), 0.326f);
    EXPECT_EQ(argMax(st::Naca2412Drag()), 17);
    // The hard table drops straight to zero past 15 degrees on both sides: 1.516 at +15, then 0
    // from +16 on.
    for (int a = 16; a <= 23; ++a) {
        EXPECT_EQ(At(st::Naca64215LiftHard(), a), 0.0f) << a;
        EXPECT_EQ(At(st::Naca64215LiftHard(), -a), 0.0f) << a;
    }
    // The easy table keeps a constant lift out to both ends where the hard one has none.
    for (int a = 20; a <= 23; ++a) {
        EXPECT_EQ(At(st::Naca64215LiftEasy(), a), 1.162f) << a;
        EXPECT_EQ(At(st::Naca64215LiftEasy(), -a), -1.066f) << a;
    }
    EXPECT_EQ(At(st::Naca64215Drag(), -2), 0.02f);
    for (int a = -3; a <= 3; ++a)
        EXPECT_EQ(At(st::Naca64A010Drag(), a), 0.0f) << a;
    // The plate's lift is odd about zero. At a = 0 the check demands that the entry equal its own
    // negative, so it has to be 0.
    for (int a = 0; a <= 23; ++a)
        EXPECT_EQ(At(st::PlateLift(), -a), -At(st::PlateLift(), a)) << a;
    EXPECT_EQ(argMax(st::PlateLift()), 15);
    EXPECT_EQ(At(st::PlateDrag(), 18), 0.285f);
    EXPECT_EQ(argMax(st::PlateDrag()), 18);
    EXPECT_EQ(argMax(st::TsagiS12Lift()), 5);
    EXPECT_EQ(argMin(st::TsagiS12Lift()), -5);
    EXPECT_EQ(argMin(st::TsagiS12Drag()), 0);
    EXPECT_EQ(At(st::Hq2512Lift(), 11), 1.2624f);
    EXPECT_EQ(argMax(st::Hq2512Lift()), 11);
    for (int a = 16; a <= 23; ++a) {
        EXPECT_EQ(At(st::Hq2512Lift(), a), 0.0f) << a;
        EXPECT_EQ(At(st::Hq2512Drag(), a), 0.0f) << a;
    }
    // Two straight lines that meet at -16, each with a step of 0.10499 a degree. At -20 the rising
    // one gives 3 * 0.10499 = 0.31497; at -10 the falling one gives 0.73493 - 6 * 0.10499 =
    // 0.10499. The products are rounded, hence the tolerance.
    for (int a = -23; a <= -10; ++a) {
        const float expected = a <= -16 ? 0.10499f * static_cast<float>(a + 23) : 0.73493f - 0.10499f * (a + 16);
        EXPECT_NEAR(At(st::Hq2512Drag(), a), expected, 1e-5f) << a;
    }
    EXPECT_EQ(At(st::Hq2512Drag(), -16), 0.73493f);
}

TEST(SectionTables, TheLookupInterpolatesBetweenWholeDegrees) {
    const SectionTable* lift = st::Naca2412Lift().get();
    EXPECT_EQ(SimAirfoil::getPoint(5.0f, lift), 0.801f);
    EXPECT_FLOAT_EQ(SimAirfoil::getPoint(4.5f, lift), 0.5f * (At(st::Naca2412Lift(), 4) + 0.801f));
    // Below zero the weight still counts up from the lower neighbour: -4.25 lies 0.75 of the way
    // from -5 to -4. Rounding toward zero without allowing for the sign would pick the wrong pair.
    EXPECT_FLOAT_EQ(SimAirfoil::getPoint(-4.25f, lift),
                    At(st::Naca2412Lift(), -5) + 0.75f * (At(st::Naca2412Lift(), -4) - At(st::Naca2412Lift(), -5)));
    // A surface that has been given no table gets a coefficient of 0 instead of a null access.
    EXPECT_EQ(SimAirfoil::getPoint(3.0f, nullptr), 0.0f);
}

// Angles from a broken content file or a tumbling body never read outside the 47 entries; beyond the ends the
// missing neighbour reads 0, and an angle that is not a number reads 0.
TEST(SectionTables, TheLookupStaysInsideTheTable) {
    // The end entries of this table are not zero, so a 0 past the ends cannot be mistaken for a
    // stored end value. At 23.5 the neighbours are 1.162 and a missing 0, which gives 0.581.
    const SectionTable* lift = st::Naca64215LiftEasy().get();
    EXPECT_EQ(SimAirfoil::getPoint(23.0f, lift), 1.162f);
    EXPECT_FLOAT_EQ(SimAirfoil::getPoint(23.5f, lift), 0.5f * 1.162f);
    EXPECT_FLOAT_EQ(SimAirfoil::getPoint(-23.5f, lift), 0.5f * -1.066f);
    // Converting a float that does not fit into an int is undefined in C++, so the range has to be
    // checked before the conversion. NaN fails every ordered comparison, so a check that only asks
    // whether the angle is too small or too large would let it through.
    for (float a : {-24.0f, 24.0f, 25.0f, -25.0f, 1e9f, -1e30f, INFINITY, -INFINITY, NAN})
        EXPECT_EQ(SimAirfoil::getPoint(a, lift), 0.0f) << a;
    EXPECT_EQ(SimAirfoil::lookUp(-24, lift), 0.0f);
    EXPECT_EQ(SimAirfoil::lookUp(24, lift), 0.0f);
    EXPECT_EQ(SimAirfoil::lookUp(23, lift), 1.162f);
    EXPECT_EQ(SimAirfoil::lookUp(-23, lift), -1.066f);
}

class SectionComponentTest : public engine::test::EngineTest {
protected:
    // The setting is static and outlives the world of a single test; left on, it would change the
    // lift table that later tests get from the right wing section.
    void TearDown() override { GlobalInput::easyFlightModel = false; }

    // A section component on a wing object with two surfaces below it, started by one frame.
    template <class Section>
    Section* Wing(SimAirfoil** left = nullptr, SimAirfoil** right = nullptr) {
        // The left surface is a direct child and the right one sits a level deeper, under a flap,
        // so the hand-out has to search the whole subtree. Nothing is stepped here: callers can
        // still change the section before its first frame.
        engine::GameObject* wing = Make("Wing");
        auto* section = wing->AddComponent<Section>();
        auto* l = Make("Left", wing)->AddComponent<SimAirfoil>();
        auto* r = Make("Right", Make("Flap", wing))->AddComponent<SimAirfoil>();
        if (left) *left = l;
        if (right) *right = r;
        return section;
    }
};

TEST_F(SectionComponentTest, EachSectionHandsItsTablesToTheSurfacesBelowIt) {
    struct Case {
        const char* name;
        const SectionTableRef& drag;
        const SectionTableRef& lift;
    };
    // The 64A010 section has a drag table of its own but shares the hard lift table of the 64215.
    // The "64215 right" row holds only while the easy setting is off.
    const std::vector<Case> cases{{"2412", st::Naca2412Drag(), st::Naca2412Lift()},
                                  {"64215", st::Naca64215Drag(), st::Naca64215LiftHard()},
                                  {"64215 right", st::Naca64215Drag(), st::Naca64215LiftHard()},
                                  {"64A010", st::Naca64A010Drag(), st::Naca64215LiftHard()},
                                  {"plate", st::PlateDrag(), st::PlateLift()},
                                  {"S-12", st::TsagiS12Drag(), st::TsagiS12Lift()},
                                  {"2512", st::Hq2512Drag(), st::Hq2512Lift()}};
    // Matched to the cases by index, so the Wing calls below must keep the order of the list
    // above.
    std::vector<std::array<SimAirfoil*, 2>> wings(cases.size());
    Wing<SimNACA_2412>(&wings[0][0], &wings[0][1]);
    Wing<SimNACA_64215>(&wings[1][0], &wings[1][1]);
    Wing<SimNACA_64215_right>(&wings[2][0], &wings[2][1]);
    Wing<SimNACA_64A010>(&wings[3][0], &wings[3][1]);
    Wing<SimNACA_plate>(&wings[4][0], &wings[4][1]);
    Wing<SimNACA_TsAGI_S12>(&wings[5][0], &wings[5][1]);
    Wing<SimHQ_2512>(&wings[6][0], &wings[6][1]);
    // One frame starts all seven sections; before it the surfaces have not been given their
    // tables.
    Step();
    for (std::size_t i = 0; i < cases.size(); ++i)
        for (SimAirfoil* s : wings[i]) {
            EXPECT_EQ(s->Cd, cases[i].drag) << cases[i].name;
            EXPECT_EQ(s->Cl, cases[i].lift) << cases[i].name;
        }
}

TEST_F(SectionComponentTest, TheRightWingSectionFollowsTheEasyFlightModelSetting) {
    for (bool easy : {false, true}) {
        // Set before the wing is built and stepped, so the value is in place whenever the section
        // reads it. Each pass builds a new wing, and the result does not depend on a section
        // noticing a later change.
        GlobalInput::easyFlightModel = easy;
        SimAirfoil* left = nullptr;
        Wing<SimNACA_64215_right>(&left);
        Step();
        EXPECT_EQ(left->Cl, easy ? st::Naca64215LiftEasy() : st::Naca64215LiftHard()) << easy;
    }
}

TEST_F(SectionComponentTest, ThePlateAlsoServesSurfacesElsewhere) {
    SimAirfoil* own = nullptr;
    auto* plate = Wing<SimNACA_plate>(&own);
    auto* far = Make("Fuselage")->AddComponent<SimAirfoil>();
    auto* untouched = Make("Canard")->AddComponent<SimAirfoil>();
    // The fuselage surface is outside the wing's subtree and can be reached only through this
    // list, which is filled before the frame that starts the section.
    plate->extAirfoils.emplace_back(far);
    Step();
    EXPECT_EQ(own->Cl, st::PlateLift());
    EXPECT_EQ(far->Cl, st::PlateLift());
    EXPECT_EQ(far->Cd, st::PlateDrag());
    // Neither below the wing nor in the list, so it must keep its null table: the plate may not
    // serve every surface in the world.
    EXPECT_EQ(untouched->Cl, nullptr);
}

}  // namespace
}  // namespace sortie
