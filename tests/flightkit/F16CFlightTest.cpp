// Flight tests of the F-16C content on the flight-dynamics kit: the prefab flown headless in the FlightTest scene
// with 0.02 s physics steps and 60 frames a second (unless a test says otherwise), the pilot's commands written into
// the input hub every frame.

#include "tests/flightkit/F16CFlightTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace sortie {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

using test::Controls;
using test::F16CFlightTest;
using test::LevelFlight;

// Trimmed by the pilot for 15 s, then hands off: the law holds the attitude, the fixed throttle the speed.
TEST_F(F16CFlightTest, AirStartHoldsItsHeightHandsOffAtFixedThrottle) {
    AirStart(5000, 250);
    float throttle = 0.35f;
    Fly(15, [&](float) {
        const Controls c = LevelFlight(*core, 5000, 250, 0.35f);
        throttle = c.throttle;
        return c;
    });
    const double start = Height();
    double worst = 0.0, slowest = 1e9, fastest = 0.0;
    Fly(
        60,
        [&](float) {
            return Controls{0, 0, 0, throttle};
        },
        [&](float) {
            worst = std::max(worst, std::abs(Height() - start));
            slowest = std::min(slowest, core->V);
            fastest = std::max(fastest, core->V);
        });
    RecordProperty("height_error_m", std::to_string(worst));
    EXPECT_LT(worst, 40.0);
    EXPECT_GT(slowest, 230.0);
    EXPECT_LT(fastest, 270.0);
}

TEST_F(F16CFlightTest, FullStickRollsAndAPullRaisesTheLoadFactor) {
    AirStart(5000, 250);
    Fly(10, [&](float) { return LevelFlight(*core, 5000, 250, 0.35f); });
    double rollRate = 0.0, bankAfterOneSecond = 0.0;
    Fly(
        1.0f,
        [&](float) {
            return Controls{1, 0, 0, 0.35f};
        },
        [&](float) { rollRate = std::max(rollRate, core->p * 57.29578); });
    bankAfterOneSecond = core->ф;
    Fly(3, [&](float) { return Controls{0, 0, 0, 0.35f}; });
    // Back to wings level, then the pull.
    Fly(6, [&](float) {
        Controls c = LevelFlight(*core, core->z, 250, 0.35f);
        c.roll = static_cast<float>(std::clamp(-0.02 * core->ф, -0.5, 0.5));
        return c;
    });
    double load = 0.0;
    Fly(
        3,
        [&](float) {
            return Controls{0, 1, 0, 1};
        },
        [&](float) { load = std::max(load, core->n); });
    RecordProperty("roll_rate_deg_s", std::to_string(rollRate));
    RecordProperty("max_g", std::to_string(load));
    EXPECT_GT(rollRate, 150.0);
    EXPECT_LT(rollRate, 300.0);
    EXPECT_GT(std::abs(bankAfterOneSecond), 90.0);
    EXPECT_GT(load, 4.0);
    EXPECT_LT(load, 9.5);
}

TEST_F(F16CFlightTest, FullAfterburnerAcceleratesThroughMachOneAtElevenThousandMetres) {
    AirStart(11000, 250);
    jet->EngageBoost();
    ASSERT_TRUE(fan->core.afterburnerOperative);
    float seconds = -1.0f;
    Fly(
        120,
        [&](float) {
            Controls c = LevelFlight(*core, 11000, 0, 1.0f);
            c.throttle = 1.0f;
            return c;
        },
        [&](float t) {
            if (seconds < 0.0f && core->m_atmosphere.M >= 1.0) seconds = t;
        });
    RecordProperty("seconds_to_mach_1", std::to_string(seconds));
    EXPECT_GT(seconds, 5.0f);
    EXPECT_LT(seconds, 60.0f);
    RecordProperty("height_at_end_m", std::to_string(Height()));
    EXPECT_NEAR(Height(), 11000.0, 500.0);
}

TEST_F(F16CFlightTest, RunwayStartHoldsOnTheBrakesThenTakesOff) {
    constexpr float kMilitary = 0.98f;
    Spawn(Vector3(0, 3, -1400));
    HotStart();
    SkyralisWheels* wheels = jet->m_wheels.get();
    ASSERT_NE(wheels, nullptr);
    Fly(6, [&](float) { return Controls{0, 0, 0, 0}; });
    const Vector3 settled = root->transform()->position();
    Fly(6, [&](float) { return Controls{0, 0, 0, 0}; });
    const Vector3 parked = root->transform()->position();
    EXPECT_TRUE(jet->m_grounded);
    EXPECT_NEAR(parked.y, 3.0f, 0.3f);  // the origin sits about 3 m above the wheels' contact
    EXPECT_LT((parked - settled).magnitude(), 0.1f);
    // Military power on the brakes (just below the burner's throttle): the engine's brakes hold a turning wheel like
    // a damper, so the aircraft creeps.
    Fly(5, [&](float) { return Controls{0, 0, 0, kMilitary}; });
    RecordProperty("creep_at_military_m", std::to_string((root->transform()->position() - parked).magnitude()));

    wheels->ReleaseBrakes();
    double rotateKnots = 0.0, liftOffKnots = 0.0, distance = 0.0;
    bool airborne = false;
    Fly(
        30,
        [&](float) {
            Controls c{0, 0, 0, kMilitary};
            if (Knots() >= 145.0) {
                if (rotateKnots == 0.0) rotateKnots = Knots();
                c.pitch = core->θ < 10.0 ? 1.0f : 0.0f;  // rotate, then the law holds the attitude
            }
            return c;
        },
        [&](float) {
            if (airborne) return;
            const float height = root->transform()->position().y;
            if (!jet->m_grounded && height > 3.5f) {
                airborne = true;
                liftOffKnots = Knots();
                distance = (root->transform()->position() - parked).magnitude();
            }
        });
    RecordProperty("rotation_kt", std::to_string(rotateKnots));
    RecordProperty("lift_off_kt", std::to_string(liftOffKnots));
    RecordProperty("lift_off_distance_m", std::to_string(distance));
    ASSERT_TRUE(airborne);
    EXPECT_GE(liftOffKnots, 140.0);
    EXPECT_LT(liftOffKnots, 175.0);
    EXPECT_GT(distance, 400.0);
    EXPECT_LT(distance, 1500.0);
}

// A straight-in approach on a 3 degree path to the runway (z -1500..1500, top at 0), gear down at about 145 kt: the
// pilot flies the path with the stick and the speed with the throttle, flares at 10 m and brakes after touchdown.
TEST_F(F16CFlightTest, AnApproachTouchesDownOnTheRunwayAndStops) {
    constexpr double kGlide = 3.0 * M_PI / 180.0, kAim = -1200.0, kApproach = 75.0;
    constexpr float kStart = -4400.0f;
    const float startHeight = static_cast<float>(3.0 + std::tan(kGlide) * (kAim - kStart));
    Spawn(Vector3(0, startHeight, kStart));
    HotStart();
    SkyralisWheels* wheels = jet->m_wheels.get();
    ASSERT_NE(wheels, nullptr);
    wheels->ReleaseBrakes();
    body->SetVelocity(Vector3(0, static_cast<float>(-kApproach * std::tan(kGlide)), static_cast<float>(kApproach)));

    bool down = false;
    double touchdownZ = 0.0, touchdownSink = 0.0, touchdownKnots = 0.0, down_t = 0.0;
    const auto soft = [](double want) {  // see LevelFlight: the dead-zone step squares small stick movements
        want = std::clamp(want, -0.3, 0.3);
        return static_cast<float>(std::copysign(std::sqrt(std::abs(want) + 0.0101), want));
    };
    Fly(
        90,
        [&](float t) {
            Controls c;
            if (down) {
                if (t > down_t + 2.0 && wheels->brakeState != SkyralisWheels::BrakeState::Engaged)
                    wheels->EngageBrakes();
                return c;  // idle, stick free
            }
            const double z = root->transform()->position().z;
            const double wheelsUp = core->z - 3.0;  // the origin sits 3 m above the wheels
            const double sink = body->velocity().y;
            if (wheelsUp > 10) {
                const double path = 3.0 + std::tan(kGlide) * (kAim - z);
                const double pathSink = -core->V * std::tan(kGlide);
                c.pitch = soft(0.004 * (path - core->z) + 0.02 * (pathSink - sink));
                c.throttle = static_cast<float>(std::clamp(0.45 + 0.05 * (kApproach - core->V), 0.05, 0.95));
            } else {
                // Flare: the sink allowed shrinks with the height, to under a metre a second at the wheels.
                c.pitch = soft(0.02 * (-(0.4 + 0.3 * wheelsUp) - sink));
                c.throttle = wheelsUp > 1.0
                                 ? static_cast<float>(std::clamp(0.45 + 0.05 * (kApproach - core->V), 0.05, 0.95))
                                 : 0.0f;
            }
            return c;
        },
        [&](float t) {
            if (!down && jet->m_grounded) {
                down = true;
                down_t = t;
                touchdownZ = root->transform()->position().z;
                touchdownSink = -body->velocity().y;
                touchdownKnots = Knots();
            }
        });
    const Vector3 stop = root->transform()->position();
    RecordProperty("touchdown_z_m", std::to_string(touchdownZ));
    RecordProperty("touchdown_sink_ms", std::to_string(touchdownSink));
    RecordProperty("touchdown_kt", std::to_string(touchdownKnots));
    RecordProperty("stop_z_m", std::to_string(stop.z));
    ASSERT_TRUE(down);
    EXPECT_GT(touchdownZ, -1500.0);  // on the paving, not short of it
    EXPECT_LT(touchdownZ, 0.0);      // in the first half
    EXPECT_LT(touchdownSink, 3.0);   // a firm but fair landing
    EXPECT_GT(touchdownKnots, 110.0);
    EXPECT_LT(touchdownKnots, 170.0);
    EXPECT_LT(std::abs(stop.x), 20.0f);
    EXPECT_LT(stop.z, 1500.0f);  // stopped before the end
    EXPECT_LT(core->V, 2.0);     // the brakes act like dampers, so idle thrust still creeps it along
    EXPECT_TRUE(jet->m_grounded);
}

TEST_F(F16CFlightTest, AnEngineWithoutFuelSpoolsDown) {
    Spawn(Vector3(0, 3, -1400));
    HotStart();
    Fly(8, [&](float) { return Controls{0, 0, 0, 0.8f}; });
    const float running = fan->core.coreRPM;
    EXPECT_GT(running, 500.0f);
    SkyralisTank* tank = jet->m_fuelTanks.front().get();
    ASSERT_NE(tank, nullptr);
    tank->_currentAmount = 2.0f;  // below the 5 kg the engine needs
    Fly(8, [&](float) { return Controls{0, 0, 0, 0.8f}; });
    EXPECT_FALSE(fan->core.active);
    EXPECT_LT(fan->core.coreRPM, 0.5f * running);
}

// The same inputs twice, each flight in a fresh world, give the same trajectory bit for bit.
TEST_F(F16CFlightTest, SameInputsFlyTheSameTrajectory) {
    auto flight = [&] {
        engine::World fresh;
        Open(fresh);
        std::vector<float> track;
        AirStart(5000, 250);
        Fly(
            12,
            [&](float t) {
                Controls c{0, 0, 0, 0.5f};
                if (t > 2 && t < 3) c.roll = 1;
                if (t > 5 && t < 7) c.pitch = 0.8f;
                return c;
            },
            [&](float) {
                const Vector3 p = root->transform()->position();
                track.insert(track.end(), {p.x, p.y, p.z});
            });
        w = &world;
        world.MakeCurrent();
        return track;
    };
    const std::vector<float> first = flight();
    const std::vector<float> second = flight();
    ASSERT_EQ(first.size(), 3u * 720u);
    EXPECT_EQ(first, second);
}

// One scripted minute flown at 30, 60 and 120 frames a second, each in a fresh world: what the kit does once per
// frame (fuel draw, engine spool, input shaping) goes by the frame's length, and the surfaces take the flight
// computer's outputs in the physics step, so the flights agree. Not bit for bit: the physics steps stay 0.02 s, and
// the pilot's inputs and the frame step's results reach them at other instants.
TEST_F(F16CFlightTest, ThirtySixtyAndOneHundredTwentyFramesASecondFlyTheSameMinute) {
    struct Result {
        Vector3 position;
        double speed, height, fuel, rpm;
        double burned;  // kg, the engine's flow over the frames
    };
    auto flight = [&](float frameSeconds) {
        engine::World fresh;
        Open(fresh);
        frame = frameSeconds;
        AirStart(5000, 250);
        const double full = jet->fuelLevel;
        double burned = 0.0;
        Fly(
            70,
            [&](float t) {
                Controls c{0, 0, 0, 0.6f};
                if (t >= 10 && t < 11) c.roll = 0.6f;  // into a bank, held, and back out
                if (t >= 14 && t < 15) c.roll = -0.6f;
                if (t >= 20 && t < 23) c.pitch = 0.4f;  // a pull, then a push
                if (t >= 25 && t < 27) c.pitch = -0.3f;
                if (t >= 30 && t < 45) c.throttle = 1.0f;  // the burner comes in, then out again
                if (t >= 40 && t < 42) c.yaw = 0.5f;
                if (t >= 45) c.throttle = 0.3f;
                return c;
            },
            [&](float) { burned += jet->fuelFlow * frame; });
        // The flow is drawn over the frame it ran for, at any frame rate (the last frame's flow is drawn next).
        EXPECT_NEAR(full - jet->fuelLevel, burned, 0.002 * burned) << 1.0f / frameSeconds << " frames a second";
        const Result r{root->transform()->position(), core->V, core->z, jet->fuelLevel, fan->core.coreRPM, burned};
        frame = kFrame;
        w = &world;
        world.MakeCurrent();
        return r;
    };
    const Result at60 = flight(1.0f / 60.0f);
    RecordProperty("fuel_burned_kg", std::to_string(at60.burned));
    for (float fps : {30.0f, 120.0f}) {
        SCOPED_TRACE(fps);
        const Result r = flight(1.0f / fps);
        const double apart = (r.position - at60.position).magnitude();
        RecordProperty("apart_m_at_" + std::to_string(static_cast<int>(fps)), std::to_string(apart));
        // About 22 km flown, through a bank, a pull and a push: the tracks end within 15 m (5 m measured), the
        // height within 6 m (3.5 m) and the speed within 0.3 m/s (0.07); before, 30 and 120 frames ended 300 and
        // 150 m from 60, 26 m lower or higher.
        EXPECT_LT(apart, 15.0) << engine::test::Show(r.position) << " against " << engine::test::Show(at60.position);
        EXPECT_NEAR(r.height, at60.height, 6.0);
        EXPECT_NEAR(r.speed, at60.speed, 0.3);
        // Some 100 kg burned: within 0.2 kg (0.02 measured), where a draw by the physics step was 69 and 138 kg off.
        EXPECT_NEAR(r.fuel, at60.fuel, 0.2);
        EXPECT_NEAR(r.rpm, at60.rpm, 0.001 * at60.rpm);
    }
}

TEST_F(F16CFlightTest, NonFiniteStickCommandsDoNotPoisonTheFlight) {
    AirStart(5000, 250);
    Fly(3, [&](float) { return Controls{0, 0, 0, 0.35f}; });
    const float nan = std::nanf("");
    Fly(1, [&](float) { return Controls{nan, nan, nan, nan}; });
    Fly(3, [&](float) { return Controls{0, 0, 0, 0.35f}; });
    const Vector3 p = root->transform()->position();
    const Vector3 v = body->velocity();
    for (float x : {p.x, p.y, p.z, v.x, v.y, v.z, jet->_pitchInput, jet->_rollInput, jet->_yawInput})
        EXPECT_TRUE(std::isfinite(x));
    EXPECT_TRUE(std::isfinite(jet->m_input._yawInput));
    EXPECT_TRUE(std::isfinite(core->V));
    EXPECT_GT(core->V, 200.0);
}

// The spawn hold as the game uses it: an air start is carried level at cruise speed while the gear retracts.
TEST_F(F16CFlightTest, TheSpawnHoldCarriesAnAirStartAndRetractsTheGear) {
    GameObject* copy = w->Instantiate(engine::Resources::Load("F16C"), Vector3(0, 5000, 0), Quaternion());
    ASSERT_NE(copy, nullptr) << log.Dump();
    ASSERT_NE(copy->GetComponent("VantoSkyra_SnapOnTerrain"), nullptr);
    root = copy;
    jet = copy->GetComponent<FixedController>();
    body = copy->GetComponent<engine::Rigidbody>();
    Frame();
    ASSERT_TRUE(jet->allOk) << log.Dump();
    core = jet->m_core.get();
    fan = jet->m_fans.front().get();
    EXPECT_EQ(jet->m_startMode, Controller::StartMode::Hot);
    jet->TurnOnEngines();  // the engine adapter's part
    double slowest = 1e9, fastest = 0.0;
    Fly(
        17,
        [&](float) {
            return Controls{0, 0, 0, 0.75f};
        },
        [&](float t) {
            if (t < 1) return;
            slowest = std::min(slowest, core->V);
            fastest = std::max(fastest, core->V);
        });
    // The hold sets the velocity each step; the air speed carries the 1 m/s default wind, and gravity acts within
    // each step before the next reset.
    EXPECT_NEAR(slowest, 200.0, 2.0);
    EXPECT_NEAR(fastest, 200.0, 2.0);
    EXPECT_NEAR(Height(), 5000.0, 5.0);
    EXPECT_EQ(jet->m_gearState, Controller::GearState::Up);
    Fly(2, [&](float) { return Controls{0, 0, 0, 0.75f}; });
    EXPECT_EQ(copy->GetComponent("VantoSkyra_SnapOnTerrain"), nullptr);
    EXPECT_TRUE(VantoSkyra_Input::enableControlInputs);
    EXPECT_TRUE(fan->core.active);
}

// A ground start is held on the pavement with the origin 3 m above the contact; released, it stays there.
TEST_F(F16CFlightTest, TheSpawnHoldSetsAGroundStartOnItsWheels) {
    GameObject* copy = w->Instantiate(engine::Resources::Load("F16C"), Vector3(0, 20, -1400), Quaternion());
    ASSERT_NE(copy, nullptr) << log.Dump();
    root = copy;
    jet = copy->GetComponent<FixedController>();
    Frame();
    ASSERT_TRUE(jet->allOk) << log.Dump();
    Fly(1, [&](float) { return Controls{}; });
    EXPECT_NEAR(copy->transform()->position().y, 3.0f, 0.01f);  // snapped from 20 m
    Fly(12, [&](float) { return Controls{}; });
    EXPECT_EQ(copy->GetComponent("VantoSkyra_SnapOnTerrain"), nullptr);
    Fly(3, [&](float) { return Controls{}; });
    EXPECT_TRUE(jet->m_grounded);
    EXPECT_NEAR(copy->transform()->position().y, 3.0f, 0.1f);
    EXPECT_NEAR(copy->transform()->position().z, -1400.0f, 0.1f);
}

TEST_F(F16CFlightTest, MissingPartsAreReportedAndDisableTheAircraft) {
    struct Case {
        const char* part;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"FlightComputer", "Prerequisites not met on Aircraft F16C.... flight computer not connected to aircraft"},
        {"Engine",
         "Prerequisites not met on Aircraft F16C.... Selected engine is Turbofan but you don't have any "
         "Turbofan engines connected"},
        {"FuelTank", "Prerequisites not met on Aircraft F16C.... no fuel tank attached to the aircraft"},
        {"Core", "Prerequisites not met on F16C.... control module not assigned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        log.Clear();
        GameObject* copy = w->Instantiate(engine::Resources::Load("F16C"), Vector3(0, 5000, 0), Quaternion());
        ASSERT_NE(copy, nullptr);
        copy->name = "F16C";
        if (engine::Component* hold = copy->GetComponent("VantoSkyra_SnapOnTerrain")) w->DestroyImmediate(hold);
        w->DestroyImmediate(copy->transform()->Find(c.part)->gameObject());
        auto* broken = copy->GetComponent<FixedController>();
        for (int i = 0; i < 5; ++i)
            Frame();
        EXPECT_FALSE(broken->allOk);
        EXPECT_TRUE(log.Contains(c.reason)) << log.Dump();
        EXPECT_FLOAT_EQ(broken->_pitchInput, 0.0f);
        w->DestroyImmediate(copy);
    }
}

}  // namespace
}  // namespace sortie
