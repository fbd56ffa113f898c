// The core's step keeping what only outside readers need (the centre's deviation worked out when read, the root's
// Euler angles shared with the attitude display): the same flights flown with it and with everything worked out
// where it was give the same motion, flight state, mass, computer outputs and display poses, to the bit, frame by
// frame.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "game/avionics/radar/RadarAHI.h"
#include "tests/flightkit/F16CFlightTest.h"
#include "tests/flightkit/FlightBits.h"
#include "tests/support/TestName.h"

namespace sortie::test {
namespace {

// The measures below show that a flight really passed through what its scenario is named for,
// while the frames are what the two flights are compared by. The low and high starting values lie
// outside any expected reading, so the first sample replaces them.
struct Flight {
    // One entry per sampled frame, holding the recorded values as 64-bit words in a fixed order,
    // so two frames are compared with plain vector equality. A value added to the recorder is
    // compared without further work.
    std::vector<std::vector<std::uint64_t>> frames;
    float pitchLow = 0, pitchHigh = 0;  // the display's pitch travel over the flight
    float deviationMove = 0;            // how far the deviation moved over the flight
    // What the flight went through.
    double zLow = 1e9, zHigh = -1e9, machHigh = 0, alphaHigh = -90, bankLow = 180, bankHigh = -180;
    bool engineStopped = false, engineRan = false, gearMoved = false;
    float jump = 0;  // the largest move of the body from one frame to the next, m
};

class KitStepWorkTest : public F16CFlightTest {
public:
    using Scenario = FlightScenario<KitStepWorkTest, Flight>;
    static const std::vector<Scenario>& Scenarios();

    // Flies one scenario from start to end in a world of its own and returns numbers only, so the
    // result outlives that world. The switch is a static of the core, so it is set before the
    // aircraft is made and put back at the end.
    Flight FlyScenario(const Scenario& s, bool keep) {
        SkyralisCore::keepStepWork = keep;
        engine::World fresh;
        Open(fresh);
        s.start(*this);
        ahi = root->GetComponentInChildren<RadarAHI>(true);
        Flight f;
        // Without a display there is nothing to sample, so the flight comes back with no frames,
        // and the caller's check for empty frames stops the test.
        if (ahi == nullptr) {
            ADD_FAILURE() << "the prefab has no attitude display";
            return f;
        }
        // The travel starts at the first reading instead of 0, otherwise a display resting at a
        // non-zero position would seem to have moved.
        f.pitchLow = f.pitchHigh = ahi->pitchPos;
        const Vector3 firstDeviation = core->deviation();
        const float gearStart = jet->gearActuator ? jet->gearActuator->currentActuationLevel : 0.0f;
        Vector3 lastPosition = body->position();
        Fly(
            s.seconds, [&](float t) { return s.pilot(*this, t); },
            [&](float) {
                // The order of the entries is free, but it must be the same in both flights. It
                // mixes body, core, computer, engine and display values, so a difference in any of
                // them shows in the frame where it first appears.
                std::vector<std::uint64_t> m;
                Put(m, body->position());
                Put(m, body->velocity());
                Put(m, body->angularVelocity());
                Put(m, body->rotation());
                Put(m, body->centerOfMass());
                Put(m, static_cast<float>(body->mass));
                for (double v : {core->ф, core->θ, core->ψ, core->α, core->β, core->V, core->n, core->z, core->ρ,
                                 core->m_atmosphere.M, core->p, core->q, core->r})
                    Put(m, v);
                // The recorder is itself an outside reader here: with the step work kept, this
                // call is what makes the core work the deviation out.
                Put(m, core->deviation());
                Put(m, core->centerOfMass);
                Put(m, core->totalWeight);
                Put(m, core->fuelLoad);
                for (double v : {computer->m_KIAS, computer->m_pitch, computer->m_roll, computer->m_yaw,
                                 computer->m_commands.m_commandYawAngle})
                    Put(m, v);
                Put(m, jet->_pitchInput);
                Put(m, jet->_rollInput);
                Put(m, fan->engineThrust);
                Put(m, fan->core.active);
                Put(m, ahi->pitchPos);
                Put(m, ahi->bankAngle);
                // A display without a pivot adds no entry. Both flights use the same aircraft, so
                // their frames still line up.
                if (ahi->tPitchPivot) Put(m, ahi->tPitchPivot->localPosition());
                if (ahi->tBankPivot) Put(m, ahi->tBankPivot->localRotation());
                f.pitchLow = std::min(f.pitchLow, ahi->pitchPos);
                f.pitchHigh = std::max(f.pitchHigh, ahi->pitchPos);
                f.deviationMove = std::max(f.deviationMove, (core->deviation() - firstDeviation).magnitude());
                f.zLow = std::min(f.zLow, core->z);
                f.zHigh = std::max(f.zHigh, core->z);
                f.machHigh = std::max(f.machHigh, core->m_atmosphere.M);
                f.alphaHigh = std::max(f.alphaHigh, core->α);
                f.bankLow = std::min(f.bankLow, core->ф);
                f.bankHigh = std::max(f.bankHigh, core->ф);
                (fan->core.active ? f.engineRan : f.engineStopped) = true;
                // Any departure from the level read before the flight counts, and the flag stays
                // set after the gear has returned to where it began.
                if (jet->gearActuator && jet->gearActuator->currentActuationLevel != gearStart) f.gearMoved = true;
                // Measured between neighbouring frames, so ordinary flight gives small values: at
                // 200 m/s a frame would have to last five seconds to reach the 1000 m the teleport
                // scenario asks for.
                f.jump = std::max(f.jump, (body->position() - lastPosition).magnitude());
                lastPosition = body->position();
                f.frames.push_back(std::move(m));
            });
        SkyralisCore::keepStepWork = true;
        // The fixture's pointer and the current world go back to the fixture's own world before
        // the local one is destroyed on return, otherwise both would refer to a world that is
        // gone.
        w = &world;
        world.MakeCurrent();
        return f;
    }

    RadarAHI* ahi = nullptr;
};

// The list is built on first use, so it is ready whenever GoogleTest asks for its size or names. A
// scenario's position in it is the test parameter.
const std::vector<KitStepWorkTest::Scenario>& KitStepWorkTest::Scenarios() {
    static const std::vector<Scenario> all = {
        {"climbs across the tropopause", 8, [](KitStepWorkTest& t) { t.AirStart(10930, 260); },
         [](KitStepWorkTest& t, float) {
             Controls c{0, 0, 0, 1};
             // Half pitch until the nose reaches 12 degrees, then neutral. The start is 70 m below
             // the 11000 m boundary, so a mean climb of 8.75 m/s crosses it within the 8 seconds.
             c.pitch = t.core->θ < 12.0 ? 0.5f : 0.0f;
             return c;
         },
         [](const Flight& f) { return f.zLow < 11000.0 && f.zHigh > 11000.0; }},
        {"dives through Mach 1 on reheat", 10,
         [](KitStepWorkTest& t) {
             t.AirStart(9000, 290);
             t.jet->EngageBoost();
         },
         [](KitStepWorkTest& t, float) {
             Controls c{0, 0, 0, 1};
             // Pushes until the nose is 25 degrees down, then pulls very slightly, so the dive
             // settles around that angle instead of steepening.
             c.pitch = t.core->θ > -25.0 ? -0.4f : 0.05f;
             return c;
         },
         [](const Flight& f) { return f.machHigh > 1.0; }},
        {"pulls to a high angle of attack", 6, [](KitStepWorkTest& t) { t.AirStart(3000, 130); },
         [](KitStepWorkTest&, float) {
             return Controls{0, 1, 0.2f, 0.5f};
         },
         [](const Flight& f) { return f.alphaHigh > 15.0; }},
        {"rolls one way and back", 8, [](KitStepWorkTest& t) { t.AirStart(3000, 200); },
         [](KitStepWorkTest&, float time) {
             Controls c{0, 0.1f, 0, 0.7f};
             // Three seconds each way, then two with the stick centred. The check wants more than
             // 60 degrees of bank on both sides, so the second roll has to undo the first and go
             // past level.
             c.roll = time < 3 ? 1.0f : time < 6 ? -1.0f : 0.0f;
             return c;
         },
         [](const Flight& f) { return f.bankLow < -60.0 && f.bankHigh > 60.0; }},
        {"lowers the gear and flaps and raises them", 10, [](KitStepWorkTest& t) { t.AirStart(800, 110); },
         [](KitStepWorkTest& t, float time) {
             // The flaps move between the two gear commands, so the flight has gear alone, gear
             // with flaps, and then gear alone again before it is raised.
             if (t.At(time, 1)) t.jet->gearActuator->EngageActuator();
             if (t.At(time, 2)) t.jet->LowerFlaps();
             if (t.At(time, 6)) t.jet->RaiseFlaps();
             if (t.At(time, 7)) t.jet->gearActuator->DisengageActuator();
             // Holds the same height and speed the flight started with, which leaves the gear and
             // flaps as the main disturbance.
             return LevelFlight(*t.core, 800, 110, 0.6f);
         },
         [](const Flight& f) { return f.gearMoved; }},
        {"starts the engine on the ground and takes off", 30,
         [](KitStepWorkTest& t) {
             t.Spawn(Vector3(0, 3, -1400));
             t.jet->TurnOnEngines();
         },
         [](KitStepWorkTest& t, float time) {
             // The brakes come off at 8 seconds, the same moment the throttle goes from 0.2 to
             // 0.98, so the engine has that long to start while the aircraft is held.
             if (t.At(time, 8)) t.jet->m_wheels.get()->ReleaseBrakes();
             // Above 10 m the level-flight pilot takes over and the take-off rules below no longer
             // apply. The scenario's 20 m check can therefore only be met after this handover.
             if (t.core->z > 10.0) return LevelFlight(*t.core, 300, 130, 0.98f);
             Controls c{0, 0, 0, time < 8 ? 0.2f : 0.98f};
             if (t.Knots() >= 145.0) c.pitch = t.core->θ < 10.0 ? 1.0f : 0.0f;
             return c;
         },
         [](const Flight& f) { return f.engineRan && f.zHigh > 20.0; }},
        {"flames out and restarts in the air", 12, [](KitStepWorkTest& t) { t.AirStart(4000, 220); },
         [](KitStepWorkTest& t, float time) {
             // Five seconds pass between the shutdown and the restart, and six more remain for the
             // engine to come back.
             if (t.At(time, 1)) t.jet->TurnOffEngines();
             if (t.At(time, 6)) t.jet->TurnOnEngines();
             return LevelFlight(*t.core, 4000, 220, 0.8f);
         },
         [](const Flight& f) { return f.engineStopped && f.engineRan; }},
        {"is teleported, turned and the origin shifted", 8, [](KitStepWorkTest& t) { t.AirStart(2000, 200); },
         [](KitStepWorkTest& t, float time) {
             if (t.At(time, 2)) {
                 // Started at a height of 2000, the aircraft is put at 6000, a jump of about 4000
                 // m in one frame, and is turned in the same frame.
                 t.root->transform()->SetPosition(Vector3(3000, 6000, 2000));
                 t.root->transform()->SetRotation(Quaternion::Euler(Vector3(-10, 70, 30)));
             }
             if (t.At(time, 5)) engine::PhysicsWorld::Of(*t.w).ShiftOrigin(Vector3(-2500, 0, 1500));
             return Controls{0.3f, 0.2f, 0, 0.7f};
         },
         [](const Flight& f) { return f.jump > 1000.0f; }},
    };
    return all;
}

// The parameter is an index into the scenario list, since a scenario holds callables that would
// not print usefully.
class KitStepWorkFlights : public KitStepWorkTest, public ::testing::WithParamInterface<int> {};

TEST_P(KitStepWorkFlights, FlyAsWithEverythingWorkedOutInTheStep) {
    const Scenario& s = Scenarios()[static_cast<std::size_t>(GetParam())];
    const Flight every = FlyScenario(s, false);
    const Flight kept = FlyScenario(s, true);
    // Equal lengths come first because the loop below indexes both flights by the length of one.
    ASSERT_EQ(every.frames.size(), kept.frames.size()) << s.name;
    // Two empty flights would agree without a single comparison.
    ASSERT_FALSE(every.frames.empty()) << s.name;
    for (std::size_t i = 0; i < every.frames.size(); ++i)
        ASSERT_EQ(every.frames[i], kept.frames[i]) << s.name << ", frame " << i;
    // The display moved and the centre shifted as fuel burned: the values compared are live ones.
    EXPECT_LT(kept.pitchLow, kept.pitchHigh) << s.name;
    EXPECT_GT(kept.deviationMove, 0.0f) << s.name;
    // Asking one flight is enough once the frames have matched. The measured ranges go into the
    // message, so a failure shows how far the flight fell short.
    EXPECT_TRUE(s.wentThrough(kept)) << s.name << ": heights " << kept.zLow << " to " << kept.zHigh << ", Mach up to "
                                     << kept.machHigh << ", alpha up to " << kept.alphaHigh << ", bank " << kept.bankLow
                                     << " to " << kept.bankHigh;
}

// The end of the range is exclusive: eight scenarios give the parameters 0 to 7.
INSTANTIATE_TEST_SUITE_P(Scenarios, KitStepWorkFlights,
                         ::testing::Range(0, static_cast<int>(KitStepWorkTest::Scenarios().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so the scenario's sentence has to be converted.
                             return engine::test::TestName(
                                 KitStepWorkTest::Scenarios()[static_cast<std::size_t>(info.param)].name);
                         });

// The Euler angles the core keeps are those of the rotation asked about, whoever asked last and in any order.
TEST(KitEulerAngles, TheKeptAnglesAreThoseOfTheRotationAsked) {
    engine::World world;
    world.MakeCurrent();
    SkyralisCore* core = world.CreateGameObject("Core")->AddComponent<SkyralisCore>();
    // Besides ordinary turns, the set has pitches at and next to 90 degrees, where Euler angles
    // degenerate, and two identities that compare equal as numbers but differ in their bits.
    const Quaternion rotations[] = {
        Quaternion(),
        Quaternion::Euler(Vector3(10, 20, 30)),
        Quaternion::Euler(Vector3(-89.9f, 0, 0)),
        Quaternion::Euler(Vector3(90, 45, 0)),
        Quaternion::Euler(Vector3(0, 359, -170)),
        Quaternion(-0.0f, 0.0f, -0.0f, 1.0f),  // the identity with signed zeros
    };
    // Compares bits because the == operator takes 0.0 and -0.0 for the same value.
    auto same = [](const Vector3& a, const Vector3& b) {
        return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
               std::memcmp(&a.z, &b.z, sizeof a.z) == 0;
    };
    // The first round begins with a core that has kept nothing yet, the second with the angles of
    // the last rotation still kept.
    for (int round = 0; round < 2; ++round)
        for (const Quaternion& a : rotations)
            for (const Quaternion& b : rotations) {
                // Each pair asks for one rotation, changes to another and repeats it, which covers
                // both replacing the kept angles and reusing them. Pairs of the same rotation are
                // included.
                EXPECT_TRUE(same(core->EulerAnglesOf(a), a.eulerAngles()));
                EXPECT_TRUE(same(core->EulerAnglesOf(b), b.eulerAngles()));
                EXPECT_TRUE(same(core->EulerAnglesOf(b), b.eulerAngles()));
            }
}

}  // namespace
}  // namespace sortie::test
