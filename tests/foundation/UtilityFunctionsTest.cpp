/*
 * Pins the results of the static helpers in UtilityFunctions against tables of inputs and expected
 * values. The atmosphere, angle and lerp tests are plain calls with no world behind them, while
 * the scene and flap tests build their objects through the EngineTest fixture. SetFlapsTest swaps
 * in a controller that counts slat toggles, so the calls SetFlaps makes can be checked apart from
 * the angle it returns. The atmosphere constants are writable statics shared by the whole test
 * program, so a test that changes one has to put it back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Ref.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/foundation/UtilityFunctions.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::test::EngineTest;
using engine::test::VectorNear;
using UF = UtilityFunctions;

// The lapse is 6.5 K per 1000 m: 288.15 - 0.0065 * 5000 = 255.65, and at -500 m it adds 3.25 K.
TEST(StandardAtmosphereTest, UnclampedTemperatureSoundAndDensity) {
    struct Case {
        float altitude, temperature, sound, density;
    };
    const Case cases[] = {
        {0.0f, 288.15f, 340.292f, 1.2250f},
        {11000.0f, 216.65f, 295.068f, 0.36392f},
        {5000.0f, 255.65f, 320.528f, 0.73612f},
        {-500.0f, 291.40f, 342.206f, 1.2849f},  // below sea level the lapse goes on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.altitude);
        EXPECT_NEAR(UF::CalculateTemperature(c.altitude), c.temperature, 1e-3f);
        EXPECT_NEAR(UF::CalculateSpeedOfSound(c.altitude), c.sound, 0.01f);
        EXPECT_NEAR(UF::CalculateAirDensity(c.altitude), c.density, 2e-4f);
    }
}

// Mach is speed over the local speed of sound, 300 / 295.068 = 1.0167 at 15000 m, since the air
// stays at 216.65 K from 11000 m up. Altitudes below zero count as sea level.
TEST(StandardAtmosphereTest, MachClampsTheAltitudeAndHoldsTheTropopause) {
    EXPECT_NEAR(UF::CalculateMach(0.0f, 300.0f), 0.8816f, 1e-3f);
    EXPECT_NEAR(UF::CalculateMach(15000.0f, 300.0f), 1.0167f, 1e-3f);
    struct Case {
        float altitude, sameAs;
    };
    const Case cases[] = {{-100.0f, 0.0f}, {25000.0f, 20000.0f}, {11000.0f, 20000.0f}, {15000.0f, 11000.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.altitude);
        EXPECT_FLOAT_EQ(UF::CalculateMach(c.altitude, 250.0f), UF::CalculateMach(c.sameAs, 250.0f));
    }
    // Below the tropopause the temperature, and so Mach, follows the lapse.
    EXPECT_GT(UF::CalculateMach(10000.0f, 250.0f), UF::CalculateMach(5000.0f, 250.0f));
}

// At sea level CAS is Mach times the speed of sound, 0.8 * 340.292 = 272.2, while the same Mach at
// 10000 m reads only 147 because the impact pressure is lower there.
TEST(StandardAtmosphereTest, CalibratedAirspeedFromMach) {
    struct Case {
        float mach, altitude, cas, tolerance;
    };
    const Case cases[] = {
        {0.8f, 0.0f, 272.2f, 0.2f},
        {0.8f, 10000.0f, 147.0f, 0.2f},
        {0.5f, 0.0f, 0.5f * 340.292f, 0.1f},  // at sea level CAS is the true airspeed
        {0.0f, 5000.0f, 0.0f, 1e-3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.altitude);
        EXPECT_NEAR(UF::CalculateCAS(c.mach, c.altitude), c.cas, c.tolerance);
    }
}

TEST(StandardAtmosphereTest, ConstantsAreReadAtCallTime) {
    const float saved = UF::T0;
    UF::T0 = 300.0f;
    EXPECT_FLOAT_EQ(UF::CalculateTemperature(0.0f), 300.0f);
    // The checks above are EXPECTs, which do not leave the test on failure, so the saved value
    // goes back either way.
    UF::T0 = saved;
    EXPECT_FLOAT_EQ(UF::CalculateTemperature(0.0f), 288.15f);
    EXPECT_FLOAT_EQ(UF::NM_To_Meter * UF::Meter_To_NM, 1852.0f * 0.000539957f);
}

// 180 itself maps to -180, and 540 loses its full turn before the same rule applies. Negative
// input passes through untouched, even below -180, so the result is no general wrap into one turn.
TEST(AngleHelpersTest, Convert360To180) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{190.0f, -170.0f}, {180.0f, -180.0f}, {540.0f, -180.0f}, {0.0f, 0.0f},
                          {359.0f, -1.0f},   {-90.0f, -90.0f},  {-200.0f, -200.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_FLOAT_EQ(UF::Convert360To180(c.in), c.out);
    }
    EXPECT_TRUE(VectorNear(UF::Convert360To180_Euler({190.0f, 10.0f, 350.0f}), {-170.0f, 10.0f, -10.0f}, 1e-4f));
}

// The step is the shortest signed difference added to the start: 350 to 10 is +20, so halfway
// gives 360 and not 0. The factor is held to 0..1, which is why 2.0 stops at 370 and -1.0 stays at
// the start.
TEST(AngleHelpersTest, LerpVector3AnglesTakesTheShortWayUnwrapped) {
    struct Case {
        float start, end, t, out;
    };
    const Case cases[] = {
        {350.0f, 10.0f, 0.5f, 360.0f}, {350.0f, 10.0f, 2.0f, 370.0f}, {10.0f, 350.0f, 0.5f, 0.0f},
        {0.0f, 90.0f, 0.5f, 45.0f},    {0.0f, 90.0f, -1.0f, 0.0f},    {0.0f, 180.0f, 1.0f, 180.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.end << " at " << c.t);
        const Vector3 all = UF::LerpVector3Angles({c.start, c.start, c.start}, {c.end, c.end, c.end}, c.t);
        EXPECT_TRUE(VectorNear(all, {c.out, c.out, c.out}, 1e-3f));
        // The single-axis forms return zero on the other two axes, whatever the inputs hold there.
        EXPECT_TRUE(VectorNear(UF::LerpVector3AngleX({c.start, 1, 1}, {c.end, 2, 2}, c.t), {c.out, 0, 0}, 1e-3f));
        EXPECT_TRUE(VectorNear(UF::LerpVector3AngleY({1, c.start, 1}, {2, c.end, 2}, c.t), {0, c.out, 0}, 1e-3f));
        EXPECT_TRUE(VectorNear(UF::LerpVector3AngleZ({1, 1, c.start}, {2, 2, c.end}, c.t), {0, 0, c.out}, 1e-3f));
    }
}

// Unlike the angle versions, the factor is not held to 0..1: 1 + 2 * 1.5 = 4. The last pair needs
// double precision all the way through to come out as 1.
TEST(AngleHelpersTest, LerpIsUnclampedDouble) {
    EXPECT_DOUBLE_EQ(UF::Lerp(1.0, 3.0, 1.5), 4.0);
    EXPECT_DOUBLE_EQ(UF::Lerp(1.0, 3.0, -0.5), 0.0);
    EXPECT_DOUBLE_EQ(UF::Lerp(0.0, 1e10, 1e-10), 1.0);
    EXPECT_EQ(UF::SimpleTurnDragCompute(nullptr, 30.0f), Vector3::zero());
}

class SceneHelpersTest : public EngineTest {};

// The path runs from the object up to the root. Leaving the root out drops its name but keeps the
// slash before it, so a root alone gives an empty string, as a null transform does.
TEST_F(SceneHelpersTest, IdentityPathWithAndWithoutRoot) {
    GameObject* jet = Make("Jet");
    GameObject* wing = Make("Wing", jet);
    GameObject* gun = Make("Gun", wing);
    struct Case {
        GameObject* object;
        bool root;
        const char* path;
    };
    const Case cases[] = {{gun, true, "Gun/Wing/Jet"},
                          {gun, false, "Gun/Wing/"},
                          {jet, true, "Jet"},
                          {jet, false, ""},
                          {wing, false, "Wing/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(UF::Build_ID_name_recursively(c.object->transform(), c.root), c.path);
    }
    EXPECT_EQ(UF::Build_ID_name_recursively(nullptr, true), "");
}

TEST_F(SceneHelpersTest, RemoveNullItemsDropsDestroyedEntriesInOrder) {
    std::vector<GameObject*> objects;
    std::vector<Ref<GameObject>> list;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        objects.push_back(Make(name));
        list.emplace_back(objects.back());
    }
    world.DestroyImmediate(objects[1]);
    // Neighbouring dead entries catch a loop that steps over the next item after erasing one.
    world.DestroyImmediate(objects[2]);  // two in a row
    world.DestroyImmediate(objects[4]);
    UF::RemoveNullItems(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->name, "a");
    EXPECT_EQ(list[1]->name, "d");

    std::vector<Ref<engine::Object>> untyped{objects[0], objects[3]};
    world.DestroyImmediate(objects[0]);
    UF::RemoveNullItems(untyped);
    ASSERT_EQ(untyped.size(), 1u);
}

// The kit's root, reduced to what the flap setter touches.
class SlatCountingController : public FixedController {
public:
    // Only counts. m_slatDeflection stays as the test set it, so each wing in one SetFlaps call
    // sees the same slat position.
    void ToggleSlatState() override { ++toggles; }
    int toggles = 0;
};

class SetFlapsTest : public EngineTest {
protected:
    // Wings join the list in the order of the calls, which decides whose angle SetFlaps returns.
    SkyralisAerofoil* Wing(const char* name, std::vector<double> steps) {
        auto* w = Make(name, aircraftObject)->AddComponent<SkyralisAerofoil>();
        w->m_flapSteps = std::move(steps);
        wings.emplace_back(w);
        return w;
    }

    // Must stay declared above aircraft, whose initializer uses it.
    GameObject* aircraftObject = Make("Jet");
    SlatCountingController* aircraft = aircraftObject->AddComponent<SlatCountingController>();
    std::vector<Ref<SkyralisAerofoil>> wings;
};

TEST_F(SetFlapsTest, EmptyWingListReturnsZeroAndTogglesNothing) {
    EXPECT_FLOAT_EQ(UF::SetFlaps(aircraft, wings, 2), 0.0f);
    EXPECT_EQ(aircraft->toggles, 0);
}

// Step 2 is 20 degrees on the left wing and 35 on the right; the right one was added last, so 35
// comes back.
TEST_F(SetFlapsTest, SetsEveryWingAndReturnsTheLastWingsAngle) {
    auto* left = Wing("LeftWing", {0, 10, 20});
    auto* right = Wing("RightWing", {0, 15, 35});
    EXPECT_FLOAT_EQ(UF::SetFlaps(aircraft, wings, 2), 35.0f);
    EXPECT_EQ(left->m_currentFlapStep, 2);
    EXPECT_EQ(right->m_currentFlapStep, 2);
}

// A toggle is asked for only when flaps and slats disagree, one of them out and the other in. With
// two wings that makes two calls or none.
TEST_F(SetFlapsTest, SlatsFollowTheNotchOncePerWing) {
    Wing("LeftWing", {0, 10, 20});
    Wing("RightWing", {0, 10, 20});
    struct Case {
        double slatDeflection;
        int step;
        int toggles;
    };
    const Case cases[] = {
        {0.0, 1, 2},   // notch out, slats in: each wing asks for them
        {12.0, 1, 0},  // already out
        {12.0, 0, 2},  // flaps up, slats out: retract
        {0.0, 0, 0},   // already in
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slatDeflection << " step " << c.step);
        aircraft->toggles = 0;
        aircraft->m_slatDeflection = c.slatDeflection;
        UF::SetFlaps(aircraft, wings, c.step);
        EXPECT_EQ(aircraft->toggles, c.toggles);
    }
}

// The list has entries 0 and 1 only. Step 5 is still stored on the wing, but the angle comes back
// as 0 and the log names the wing.
TEST_F(SetFlapsTest, AStepOutsideTheNotchListIsReported) {
    auto* w = Wing("LeftWing", {0, 30});
    EXPECT_FLOAT_EQ(UF::SetFlaps(aircraft, wings, 5), 0.0f);
    EXPECT_EQ(w->m_currentFlapStep, 5);
    EXPECT_TRUE(log.Contains("Flap step 5 is not a notch of LeftWing"));
}

}  // namespace
}  // namespace sortie
