// The flight computer's sensor block working out only what the running laws read: the same flights flown with it
// and with every sensed value and gain refreshed every step give the same motion, flight state, commands and
// control outputs, to the bit, frame by frame; through the command law, its bank limit, the scene autopilot's
// holds, gains changed in flight and the autopilot handed back.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "tests/flightkit/F16CFlightTest.h"
#include "tests/flightkit/FlightBits.h"
#include "tests/support/TestName.h"

namespace sortie::test {
namespace {

using AP = FixedComputer::Autopilot;
using CS = FixedComputer::ControlState;

// Each scenario is flown twice on a fresh world, once with the sensor switch off and once with it
// on, and FlyScenario turns each flight into one of these records. The bit words of the frames are
// what the test compares. The ranges and flags play no part in that comparison: the scenario's own
// predicate reads them afterwards, to show that the flight really passed through the laws it was
// meant to exercise.
struct Flight {
    std::vector<std::vector<std::uint64_t>> frames;
    // The ranges start inverted so that the first frame sets both ends: a first heading of 5 gives
    // min(1e9, 5) and max(-1e9, 5), both 5.
    double headingLow = 1e9, headingHigh = -1e9, zLow = 1e9, zHigh = -1e9, bankLow = 180, bankHigh = -180;
    // These latch: one frame in the state sets the flag and no later frame clears it.
    bool autonomous = false, augmented = false, bankLimited = false;
};

class AutopilotSensingTest : public F16CFlightTest {
public:
    using Scenario = FlightScenario<AutopilotSensingTest, Flight>;
    // Static because the suite's instantiation needs the count and the names without a fixture
    // object.
    static const std::vector<Scenario>& Scenarios();

    // The switch is static and is set before the world is opened, so it governs the whole flight
    // from its first step. The start function runs after Open because it works on the jet and
    // computer of the new world. Nothing is carried from one flight to the next except through
    // statics.
    Flight FlyScenario(const Scenario& s, bool whatIsRead) {
        AP::senseWhatIsRead = whatIsRead;
        engine::World fresh;
        Open(fresh);
        s.start(*this);
        Flight f;
        // Whether the previous frame ended with the heading hold running. It lives outside the
        // callback so that it survives from frame to frame.
        bool held = false;
        Fly(
            s.seconds, [&](float t) { return s.pilot(*this, t); },
            [&](float) {
                const AP& ap = computer->m_autopilot;
                const Computer::Commands& c = computer->m_commands;
                // The order of the Puts is the layout of a frame. Both flights run the same code,
                // so equal indices mean the same quantity.
                std::vector<std::uint64_t> m;
                Put(m, body->position());
                Put(m, body->velocity());
                Put(m, body->angularVelocity());
                Put(m, body->rotation());
                for (double v :
                     {core->ф, core->θ, core->ψ, core->α, core->V, core->n, core->z, core->p, core->q, core->r})
                    Put(m, v);
                for (double v : {computer->m_pitch, computer->m_roll, computer->m_yaw, computer->m_throttleInput,
                                 c.m_commandTurnRate, c.m_commandBankAngle, c.m_commandRollRate, c.m_commandClimbRate,
                                 c.m_commandPitchRate})
                    Put(m, v);
                // What the laws read of the sensor block, and their solvers' state.
                for (double v : {ap.m_rollRate, ap.m_rollAcceleration, ap.m_pitchRate, ap.m_pitchAcceleration,
                                 ap.m_bankAngle, ap.m_pitchAngle, ap.m_altitude, ap.m_climbRate})
                    Put(m, v);
                for (const FPID* p :
                     {&ap.m_rollRateSolver, &ap.m_bankSolver, &ap.m_headingSolver, &ap.m_pitchAngleSolver,
                      &ap.m_pitchRateSolver, &ap.m_climbSolver, &ap.m_altitudeSolver})
                    for (double v : {p->m_output, p->m_integral, p->m_error})
                        Put(m, v);
                Put(m, jet->_pitchInput);
                Put(m, jet->_rollInput);
                Put(m, jet->_yawInput);
                (computer->m_mode == Computer::Mode::Autonomous ? f.autonomous : f.augmented) = true;
                // The heading is read by a running heading hold: compared once the hold has run through a frame.
                const bool holding = computer->m_mode == Computer::Mode::Autonomous &&
                                     computer->m_lateralAutopilot == CS::Active &&
                                     ap.m_lateralMode == AP::LateralMode::HeadingHold;
                // This word makes the frame longer, so flights whose holds began on different
                // frames would differ in size as well as in value.
                if (holding && held) Put(m, ap.m_heading);
                // Updated after the check above, so the first frame of a hold still sees false. A
                // hold that stops and resumes therefore skips one frame again.
                held = holding;
                if (computer->m_commandAugmentation.rollLimitActive) f.bankLimited = true;
                f.headingLow = std::min(f.headingLow, core->ψ);
                f.headingHigh = std::max(f.headingHigh, core->ψ);
                f.zLow = std::min(f.zLow, core->z);
                f.zHigh = std::max(f.zHigh, core->z);
                f.bankLow = std::min(f.bankLow, core->ф);
                f.bankHigh = std::max(f.bankHigh, core->ф);
                f.frames.push_back(std::move(m));
            });
        AP::senseWhatIsRead = true;
        // The local world is destroyed on return, so the fixture's own world is selected again
        // while both still exist.
        w = &world;
        world.MakeCurrent();
        return f;
    }

    // The scene autopilot on, holding a heading and a height at a speed with both holds engaged (the command law
    // disengages them).
    void SceneAutopilot(double heading, double height, double knots) {
        computer->m_commands.m_commandHeading = heading;
        computer->m_commands.m_commandAltitude = height;
        computer->m_commands.m_commandSpeed = knots;
        computer->m_lateralAutopilot = computer->m_longitudinalAutopilot = CS::Active;
        computer->EnableSceneAutopilot();
    }
    // And back to the command law.
    void HandBack() {
        // With the holds Off, the heading hold condition in FlyScenario is false and the heading
        // drops out of the frames.
        computer->DisableSceneAutopilot();
        computer->m_lateralAutopilot = computer->m_longitudinalAutopilot = CS::Off;
    }
};

const std::vector<AutopilotSensingTest::Scenario>& AutopilotSensingTest::Scenarios() {
    // Built on the first call and kept, so references into the list stay valid for the tests and
    // the name generator.
    static const std::vector<Scenario> all = {
        {"rolls and pulls on the command law", 8, [](AutopilotSensingTest& t) { t.AirStart(3000, 200); },
         [](AutopilotSensingTest&, float time) {
             Controls c{0, 0.2f, 0.1f, 0.7f};
             // Full roll one way, then the other, so the bank passes 45 degrees on both sides. At
             // exactly 5 s the roll is already 0 but the stronger pull has not begun, as that
             // needs a time above 5.
             c.roll = time < 2.5f ? 1.0f : time < 5 ? -1.0f : 0.0f;
             if (time > 5) c.pitch = 0.8f;
             return c;
         },
         [](const Flight& f) { return f.augmented && f.bankLow < -45.0 && f.bankHigh > 45.0; }},
        {"holds its bank limit with the bank gain changed", 8,
         [](AutopilotSensingTest& t) {
             t.AirStart(3000, 200);
             t.computer->bankLimiter = CS::Active;
         },
         [](AutopilotSensingTest& t, float time) {
             // The roll input is held until 6 s, so the new gain arrives while the stick is still
             // pressing towards the limit.
             if (t.At(time, 4)) t.computer->m_autopilot.m_bankGain = 1.6;
             return Controls{time < 6 ? 1.0f : 0.0f, 0.1f, 0, 0.7f};
         },
         [](const Flight& f) { return f.bankLimited; }},
        {"turns and climbs on the scene autopilot", 14,
         [](AutopilotSensingTest& t) {
             t.AirStart(3000, 200);
             // The predicate asks only that the manoeuvre is well under way, not that it arrives:
             // 3030 is 30 of the 300 between the start height and the target.
             t.SceneAutopilot(60.0, 3300.0, 390.0);
         },
         [](AutopilotSensingTest&, float) {
             return Controls{0, 0, 0, 0.7f};
         },
         [](const Flight& f) { return f.autonomous && f.headingHigh > 20.0 && f.zHigh > 3030.0; }},
        {"takes the autopilot, changes its gains and modes and hands it back", 16,
         [](AutopilotSensingTest& t) { t.AirStart(3000, 200); },
         [](AutopilotSensingTest& t, float time) {
             AP& ap = t.computer->m_autopilot;
             // The first two seconds stay on the command law, so one flight covers the change in
             // both directions.
             if (t.At(time, 2)) t.SceneAutopilot(-50.0, 2800.0, 380.0);
             if (t.At(time, 5)) {
                 ap.m_headingGain = 0.3;
                 ap.m_climbGain = 1.1;
                 ap.m_climbGainWashout = 0.05;
                 ap.m_altitudeGain = 0.25;
                 ap.m_altitudeIntegral = 0.01;
                 ap.m_altitudeWindup = 2.0;
             }
             if (t.At(time, 8)) {
                 // Leaving the heading hold stops the heading from being compared until the hold
                 // returns at 10 s and has run a frame. The return checks that a value left unread
                 // meanwhile is refreshed in time.
                 ap.m_lateralMode = AP::LateralMode::AttitudeHold;
                 ap.m_longitudinalMode = AP::LongitudinalMode::AttitudeHold;
                 // SceneAutopilot sets a heading, a height and a speed but no pitch angle, so the
                 // attitude hold is given one here.
                 t.computer->m_commands.m_commandPitchAngle = 4.0;
             }
             if (t.At(time, 10)) {
                 ap.m_headingGain = 0.1;
                 ap.m_lateralMode = AP::LateralMode::HeadingHold;
                 ap.m_longitudinalMode = AP::LongitudinalMode::AltitudeHold;
             }
             if (t.At(time, 13)) t.HandBack();
             Controls c{0, 0.1f, 0, 0.7f};
             if (time > 13) c.roll = 0.5f;
             return c;
         },
         [](const Flight& f) { return f.autonomous && f.augmented && f.headingLow < -20.0 && f.zLow < 2950.0; }},
    };
    return all;
}

// The parameter is an index into Scenarios().
class AutopilotSensingFlights : public AutopilotSensingTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutopilotSensingFlights, FlyAsWithEverySensedValueRefreshed) {
    const Scenario& s = Scenarios()[static_cast<std::size_t>(GetParam())];
    const Flight every = FlyScenario(s, false);
    const Flight read = FlyScenario(s, true);
    // Checked before the loop, which takes its bound from one flight and indexes both.
    ASSERT_EQ(every.frames.size(), read.frames.size()) << s.name;
    // Two empty flights would agree without comparing anything.
    ASSERT_FALSE(every.frames.empty()) << s.name;
    for (std::size_t i = 0; i < every.frames.size(); ++i)
        ASSERT_EQ(every.frames[i], read.frames[i]) << s.name << ", frame " << i;
    // Judging one flight is enough, as the frames are equal by now and hold the heading, height
    // and bank these ranges come from.
    EXPECT_TRUE(s.wentThrough(read)) << s.name << ": heading " << read.headingLow << " to " << read.headingHigh
                                     << ", height " << read.zLow << " to " << read.zHigh << ", bank " << read.bankLow
                                     << " to " << read.bankHigh;
}

// The upper end of Range is exclusive, so four scenarios give the indices 0 to 3.
INSTANTIATE_TEST_SUITE_P(Scenarios, AutopilotSensingFlights,
                         ::testing::Range(0, static_cast<int>(AutopilotSensingTest::Scenarios().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The scenario names contain spaces, which GoogleTest does not accept
                             // in a test name.
                             return engine::test::TestName(
                                 AutopilotSensingTest::Scenarios()[static_cast<std::size_t>(info.param)].name);
                         });

}  // namespace
}  // namespace sortie::test
