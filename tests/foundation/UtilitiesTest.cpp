/*
 * Checks the static helpers in Utilities against values worked out by hand: intercept and closing
 * geometry, vector and angle arithmetic, downed-name detection and HUD projection. The first
 * groups are pure arithmetic and run as plain tests, mostly from tables whose row label is traced
 * on failure. The last group needs real transforms and therefore uses the engine fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/foundation/Utilities.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::test::EngineTest;
using engine::test::VectorNear;

// The time t solves |p + v t| = shotSpeed * t, with p and v relative to the shooter. Head-on, 1000
// - 100t = 900t gives 1 s; crossing, 1000 / sqrt(500² - 300²) gives 2.5 s. At equal speeds the
// squared terms cancel, leaving 1000 / 200 = 5 s. A result of 0 stands for no solution and also
// for a target that barely moves, so callers cannot tell the two apart from the time alone.
TEST(InterceptTest, FirstOrderInterceptTimeCases) {
    struct Case {
        const char* what;
        float shotSpeed;
        Vector3 p, v;
        float time;
    };
    const Case cases[] = {
        {"closing head-on", 900.0f, {0, 0, 1000}, {0, 0, -100}, 1.0f},
        {"receding", 900.0f, {0, 0, 1000}, {0, 0, 100}, 1.25f},
        {"faster than the shot, flying away", 900.0f, {0, 0, 1000}, {0, 0, 1000}, 0.0f},
        {"barely moving", 900.0f, {0, 0, 1000}, {0.03f, 0, 0}, 0.0f},
        {"as fast as the shot, coming in", 100.0f, {0, 0, 1000}, {0, 0, -100}, 5.0f},
        {"as fast as the shot, going away", 100.0f, {0, 0, 1000}, {0, 0, 100}, 0.0f},
        {"crossing", 500.0f, {0, 0, 1000}, {300, 0, 0}, 2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Utilities::FirstOrderInterceptTime(c.shotSpeed, c.p, c.v), c.time, 1e-4f);
    }
}

// Arguments run shooter position, shooter velocity, shot speed, target position, target velocity.
// In the second case the relative velocity is 350 - 50 = 300, so the lead is again 750, added to
// the target's x of 10. An unreachable target has time 0 and therefore no lead.
TEST(InterceptTest, InterceptPointLeadsTheTargetOrAimsAtIt) {
    // Crossing at 300 m/s, 1000 m ahead, 500 m/s shot: 2.5 s, 750 m of lead.
    EXPECT_TRUE(VectorNear(Utilities::FirstOrderIntercept({0, 0, 0}, {0, 0, 0}, 500.0f, {0, 0, 1000}, {300, 0, 0}),
                           {750, 0, 1000}, 1e-2f));
    // Only the relative motion counts.
    EXPECT_TRUE(VectorNear(Utilities::FirstOrderIntercept({10, 0, 0}, {50, 0, 0}, 500.0f, {10, 0, 1000}, {350, 0, 0}),
                           {760, 0, 1000}, 1e-2f));
    // Unreachable: the aim point is the target itself.
    EXPECT_TRUE(VectorNear(Utilities::FirstOrderIntercept({0, 0, 0}, {0, 0, 0}, 900.0f, {0, 0, 1000}, {0, 0, 1000}),
                           {0, 0, 1000}, 1e-3f));
}

TEST(ClosingTest, ClosingSpeedAndCollisionCourse) {
    struct Case {
        const char* what;
        Vector3 posA, velA, posB, velB;
        // Passed as the last argument of IsOnCollisionCourse, where it acts as a time horizon in
        // seconds, as the row labels say, and not as a distance.
        float radius;
        float closing;
        bool collision;
    };
    // Closing speed is the rate of change of the range, so negative means approaching. The first
    // two rows close 400 m at 200 m/s, which takes 2 s: inside a 5 s horizon, outside a 1 s one.
    // Coincident points have no direction between them and give 0, and a zero or positive rate is
    // never a collision course, however long the horizon.
    const Case cases[] = {
        {"head-on, 2 s apart, 5 s horizon", {0, 0, 0}, {0, 0, 100}, {0, 0, 400}, {0, 0, -100}, 5.0f, -200.0f, true},
        {"head-on, 2 s apart, 1 s horizon", {0, 0, 0}, {0, 0, 100}, {0, 0, 400}, {0, 0, -100}, 1.0f, -200.0f, false},
        {"separating, close", {0, 0, 0}, {0, 0, -100}, {0, 0, 10}, {0, 0, 100}, 1000.0f, 200.0f, false},
        {"same point", {5, 5, 5}, {0, 0, 100}, {5, 5, 5}, {0, 0, -100}, 1000.0f, 0.0f, false},
        {"crossing, no closure", {0, 0, 0}, {0, 0, 0}, {0, 0, 100}, {50, 0, 0}, 1000.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Utilities::GetClosingSpeed(c.posA, c.velA, c.posB, c.velB), c.closing, 1e-3f);
        EXPECT_EQ(Utilities::IsOnCollisionCourse(c.posA, c.velA, c.posB, c.velB, c.radius), c.collision);
    }
}

TEST(VectorHelpersTest, OppositeTurnRateAndScaling) {
    // Lengths do not matter: the normalised dot product here is -1, which passes 0.9, while the
    // next pair reaches just -0.71.
    EXPECT_TRUE(Utilities::AreVectorsOpposite({0, 0, 1}, {0, 0, -5}, 0.9f));
    EXPECT_FALSE(Utilities::AreVectorsOpposite({0, 0, 1}, {1, 0, -1}, 0.9f));
    // A dot of 0 against a threshold of 0 must fail, so the comparison has to be strict.
    EXPECT_FALSE(Utilities::AreVectorsOpposite({0, 0, 0}, {0, 0, -1}, 0.0f));  // no direction: dot 0

    // 60 degrees of bank (2 g) at 100 m/s: tan(60) * 9.81 / 100.
    EXPECT_NEAR(Utilities::CalculateTurnRate(100.0f, 2.0f), std::sqrt(3.0f) * 0.0981f, 1e-5f);
    // At 1 g the wings are level, the bank angle is 0 and so is the turn rate.
    EXPECT_NEAR(Utilities::CalculateTurnRate(100.0f, 1.0f), 0.0f, 1e-6f);

    // The factors come in pairs per axis, positive side first: x uses 3 or 5, y 7 or 11, z 13 or
    // 17. So 2 * 3 = 6 and -2 * 11 = -22, with the sign kept.
    EXPECT_TRUE(VectorNear(Utilities::Scale6({2, -2, 0}, 3, 5, 7, 11, 13, 17), {6, -22, 0}, 1e-6f));
    EXPECT_TRUE(VectorNear(Utilities::Scale6({-1, 1, -1}, 3, 5, 7, 11, 13, 17), {-5, 7, -17}, 1e-6f));
}

TEST(VectorHelpersTest, NormalizeTransformAndMove) {
    struct Angle {
        float in, out;
    };
    // Results lie from 0 up to but not including 360: 720 becomes 0, and -450 needs two turns
    // added to reach 270.
    for (const Angle& c : {Angle{-90, 270}, Angle{720, 0}, Angle{361, 1}, Angle{-450, 270}, Angle{45, 45}}) {
        SCOPED_TRACE(c.in);
        EXPECT_FLOAT_EQ(Utilities::NormalizeAngle(c.in), c.out);
    }
    // Half the field of view off axis reaches the screen edge.
    EXPECT_NEAR(Utilities::TransformAngle(30.0f, 60.0f, 1080.0f), 540.0f, 1e-2f);
    EXPECT_NEAR(Utilities::TransformAngle(0.0f, 60.0f, 1080.0f), 0.0f, 1e-4f);

    struct Move {
        float value, target, speed, dt, min, max, out;
    };
    // The value moves by speed * dt towards the target without passing it, then is clamped to min
    // and max. From 0 to 10 with a step of 50 it reaches 10 and is cut to 5; from 8 it steps to 9
    // and is also cut to 5.
    const Move moves[] = {
        {0, 10, 2, 1, -100, 100, 2}, {0, 1, 2, 1, -100, 100, 1}, {0, -10, 2, 1, -100, 100, -2},
        {0, 10, 50, 1, -100, 5, 5},  {8, 10, 1, 1, 0, 5, 5},     {3, 3, 1, 1, 0, 5, 3},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.value << " -> " << m.target);
        EXPECT_FLOAT_EQ(Utilities::MoveTo(m.value, m.target, m.speed, m.dt, m.min, m.max), m.out);
    }
}

class TargetingSceneTest : public EngineTest {};

TEST_F(TargetingSceneTest, CheckTargetDownedReadsTheName) {
    struct Case {
        const char* name;
        bool downed;
    };
    // The match ignores case and accepts the word anywhere in the name, but the letters must be
    // adjacent. "ddowned" and "downdowned" make sure a false start does not hide the real match
    // behind it.
    const Case cases[] = {{"MIG29A_AI_downed", true}, {"F15C_DOWNED", true}, {"Downed wreck", true},
                          {"MIG29A_AI", false},       {"down", false},       {"", false},
                          {"downe", false},           {"ddowned", true},     {"downdowned", true},
                          {"dOwNeD", true},           {"downed", true},      {"d o w n e d", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utilities::CheckTargetDowned(Make(c.name)->transform()), c.downed);
    }
    EXPECT_FALSE(Utilities::CheckTargetDowned(nullptr));
}

TEST_F(TargetingSceneTest, WorldToHudProjectsAlongTheAircraftAxes) {
    GameObject* aircraft = Make("Jet");
    GameObject* hud = Make("Hud", aircraft);
    hud->transform()->SetLocalPosition({0, 1, 2});
    const Vector3 camera{0, 1, 0};  // the eye, 1 m above the aircraft origin
    const float h = 2.0f;           // camera to HUD
    // The eye offset adds a constant 0.1 * e to the vertical term, so even a point dead ahead is
    // not at y 0.
    const float e = 1.0f;           // camera to aircraft origin

    // Straight ahead: only the eye-offset term.
    EXPECT_TRUE(VectorNear(Utilities::WorldToHud(camera, aircraft->transform(), hud->transform(), {0, 1, 1000}, 1, 1),
                           {0, -0.1f * e, 0}, 1e-4f));
    // 45 degrees right and 45 degrees up.
    EXPECT_TRUE(VectorNear(Utilities::WorldToHud(camera, aircraft->transform(), hud->transform(), {100, 1, 100}, 1, 1),
                           {-h, -0.1f * e, 0}, 1e-3f));
    // 100 up at 100 ahead is a slope of 1, times the HUD distance of 2, plus 0.1, times the
    // vertical scale of 3: -6.3. Both axes come out negated.
    EXPECT_TRUE(VectorNear(Utilities::WorldToHud(camera, aircraft->transform(), hud->transform(), {0, 101, 100}, 2, 3),
                           {0, -(0.1f * e + h) * 3, 0}, 1e-3f));
    // The aircraft's own axes, not the world's: yawed 90 degrees right, a point to the world's +x is ahead.
    aircraft->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // The eye is recomputed from the aircraft so that it stays at the same place in the cockpit
    // after the turn.
    const Vector3 eye = aircraft->transform()->TransformPoint({0, 1, 0});
    const Vector3 ahead = Utilities::WorldToHud(eye, aircraft->transform(), hud->transform(), {1000, 1, 0}, 1, 1);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace sortie
