// The fixed-wing flight computer's sensor block, holds and autothrottle.

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/Transformation.h"

namespace sortie {

namespace {
constexpr double kDeg = 57.29578;
using State = FixedComputer::ControlState;

// Brings an angle into -180 to 180. fmod keeps the sign and leaves less than a full turn, so one
// correction is enough: 270 becomes -90 and -190 becomes 170.
double Fold(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}

// Builds a fresh solver, so assigning the result also discards the target's accumulated state,
// limits and anti-windup setting. Those have to be set after the assignment.
FPID Solver(double kp, double ki, double kd) {
    FPID s;
    s.m_Kp = kp;
    s.m_Ki = ki;
    s.m_Kd = kd;
    return s;
}

void Limits(FPID& s, double lo, double hi) {
    s.m_minimum = lo;
    s.m_maximum = hi;
}

// Bank angle for a coordinated turn, from deg/s and knots. A rate of 3 at 200 knots gives atan(600
// / 1091), about 28.8 degrees. The result is held first to the bank of the largest turn rate, then
// to maxBank, which must not be negative because clamp needs ordered bounds.
double BankForTurn(double turnRate, double knots, double maxTurnRate, double maxBank) {
    const double bank = std::atan(turnRate * knots / 1091.0) * kDeg;
    const double limit = std::abs(std::atan(maxTurnRate * knots / 1091.0) * kDeg);
    return std::clamp(std::clamp(bank, -limit, limit), -maxBank, maxBank);
}
}  // namespace

void FixedComputer::Autopilot::Initialize() {
    m_pitchAngleSolver = Solver(m_pitchGain, 0.0, 0.0);
    m_climbSolver = Solver(m_climbGain, 0.0, m_climbGainWashout);
    m_bankSolver = Solver(m_bankGain, 0.0, 0.0);
    m_headingSolver = Solver(m_headingGain, 0.0, 0.0);
    m_altitudeSolver = Solver(m_altitudeGain, m_altitudeIntegral, 0.0);
    m_altitudeSolver.m_antiWindup = FPID::AntiWindup::Active;
    // Converted from knots to m/s, because Longitudinal compares it with the core's V.
    m_speedThreshold = m_takeoffSpeed / 1.94384;
    // The height at set-up serves as the altitude target until the aircraft passes the takeoff
    // speed.
    if (SkyralisCore* core = _flcs->core()) m_baseAltitude = core->m_height;
    m_rollRateSensor.m_timeConstant = m_pitchRateSensor.m_timeConstant = m_yawRateSensor.m_timeConstant = 0.02;
    m_rollCommandFilter.m_timeConstant = 0.1;
    m_pitchCommandFilter.m_timeConstant = 0.2;
    m_yawCommandFilter.m_timeConstant = 0.2;
    for (SecondOrderFilter* f : {&m_rollStructuralFilter, &m_pitchStructuralFilter, &m_yawStructuralFilter})
        f->Initialize(4.0, 64.0, 6400.0, 1.0, 80.0, 6400.0);
}

// Stores the core for the helpers, which use it without a test of their own, then senses before
// either hold runs. Sensing happens even with both holds off, because the command law reads the
// same rates and accelerations.
void FixedComputer::Autopilot::Compute(double dt) {
    _core = _flcs->core();
    if (_core == nullptr) return;
    Sense(dt);
    if (_flcs->m_lateralAutopilot == State::Active) Lateral(dt);
    if (_flcs->m_longitudinalAutopilot == State::Active) Longitudinal(dt);

    FixedComputer& f = *_flcs;
    if (f.m_autoThrottle == State::Off) {
        f.m_throttleInput = f.b_throttleInput;
        f.m_mixtureInput = f.b_mixtureInput;
        f.m_propPitchInput = f.b_propPitchInput;
    } else {
        // These are the values last stored by AutoThrottle::Compute, which this method does not
        // call.
        f.m_throttleInput = f.m_throttleAugmentation.m_throttle;
        f.m_mixtureInput = f.m_throttleAugmentation.m_mixture;
        f.m_propPitchInput = f.m_throttleAugmentation.m_propellerPitch;
    }
}

// Copies and filters the flight state into the readings that the holds and the command law share.
// With senseWhatIsRead set, readings that the active hold does not need are skipped: they keep
// their last value, and the yaw rate filters are not stepped.
void FixedComputer::Autopilot::Sense(double dt) {
    SkyralisCore& core = *_core;
    const bool all = !senseWhatIsRead;
    m_rollAcceleration = core.δp * kDeg;
    m_rollRate = m_rollStructuralFilter.Compute(m_rollRateSensor.Compute(core.p, dt), dt) * kDeg;
    m_pitchAcceleration = core.δq * kDeg;
    m_pitchRate = m_pitchStructuralFilter.Compute(m_pitchRateSensor.Compute(core.q, dt), dt) * kDeg;
    m_yawAcceleration = core.δr * kDeg;
    if (all) m_yawRate = m_yawStructuralFilter.Compute(m_yawRateSensor.Compute(core.r, dt), dt) * kDeg;

    m_turnRate = core.ωф;
    m_turnRadius = core.Rф;
    m_bankAngle = core.ф;
    if (all || (_flcs->m_lateralAutopilot == State::Active && m_lateralMode == LateralMode::HeadingHold)) {
        // The core read the same root's angles in this step.
        const Controller* root = _flcs->controller.get();
        // Folded into the same range as the commanded heading in Lateral. The core's angles are
        // reused only when it belongs to this same root.
        m_heading = root == nullptr                 ? core.ψ
                    : root == core.controller.get() ? Fold(core.RootEulerAngles().y)
                                                    : Fold(root->transform()->eulerAngles().y);
    }
    m_pitchAngle = core.θ;
    m_α = core.α;
    m_altitude = core.m_height;
    m_climbRate = core.δz;
    // At zero speed, or with a climb rate above the airspeed, the arcsine has no finite result,
    // hence the guard. A climb of 5 m/s at 100 m/s gives about 2.9 degrees.
    if (all) m_flightPath = FiniteOr0(std::asin(m_climbRate / core.V) * kDeg);
    m_yawAngle = core.ψ;

    // Refreshed on every step, unlike the gains below, because the command law's bank limiter uses
    // this solver even when the lateral hold is off.
    m_bankSolver.m_Kp = m_bankGain;
    if (all) {
        HeadingGain();
        ClimbGains();
    }
}

void FixedComputer::Autopilot::HeadingGain() {
    m_headingSolver.m_Kp = m_headingGain;
}

// Copies the tunable gains into the solvers so that changes act in flight. It runs from Sense or
// from the altitude branch of Longitudinal, depending on senseWhatIsRead, and also sets the
// integral limit, which Initialize leaves alone.
void FixedComputer::Autopilot::ClimbGains() {
    m_climbSolver.m_Kp = m_climbGain;
    m_climbSolver.m_Kd = m_climbGainWashout;
    m_altitudeSolver.m_Kp = m_altitudeGain;
    m_altitudeSolver.m_Ki = m_altitudeIntegral;
    m_altitudeSolver.m_integralLimit = m_altitudeWindup;
}

// A cascade in which each mode enters at its own level: heading gives a turn rate, turn rate gives
// a bank angle, bank gives a roll rate, and the roll rate solver gives m_roll. Attitude hold takes
// the commanded bank as it stands.
void FixedComputer::Autopilot::Lateral(double dt) {
    FixedComputer& f = *_flcs;
    const SkyralisCore& core = *_core;
    Commands& c = f.m_commands;
    switch (m_lateralMode) {
        case LateralMode::HeadingHold: {
            if (senseWhatIsRead) HeadingGain();
            Limits(m_headingSolver, -f.maximumTurnRate, f.maximumTurnRate);
            c.m_commandTurnRate = m_headingSolver.Compute(Fold(c.m_commandHeading) - m_heading, core.δψ, dt);
            c.m_commandBankAngle =
                BankForTurn(c.m_commandTurnRate, core.V * 1.94384, f.maximumTurnRate, f.maximumTurnBank);
            break;
        }
        case LateralMode::TurnHold:
            c.m_commandTurnRate = std::clamp(c.m_commandTurnRate, -f.maximumTurnRate, f.maximumTurnRate);
            c.m_commandBankAngle = BankForTurn(c.m_commandTurnRate, f.m_VKTS, f.maximumTurnRate, f.maximumTurnBank);
            break;
        case LateralMode::RadiusHold: {
            const double kias = f.m_KIAS;
            // The tightest radius that the bank limit allows at this speed. At 250 knots and 30
            // degrees it is about 2930, which gives a turn rate of about 2.52 deg/s and so a bank
            // of exactly the limit. Smaller commands are raised to it.
            const double smallest = kias * kias * 29.5325755 / (std::tan(f.maximumTurnBank / kDeg) * 1091.0);
            if (c.m_commandRadius < smallest) c.m_commandRadius = smallest;
            // Near zero speed the smallest radius also nears zero, so a tiny radius leaves the
            // last turn rate in place instead of dividing by it.
            if (std::abs(c.m_commandRadius) > 1.0) c.m_commandTurnRate = kias * 29.5325755 / c.m_commandRadius;
            c.m_commandBankAngle = BankForTurn(c.m_commandTurnRate, kias, f.maximumTurnRate, f.maximumTurnBank);
            break;
        }
        case LateralMode::AttitudeHold:
            break;
    }
    // Attitude hold does not pass through BankForTurn, so this is where its command is bounded.
    c.m_commandBankAngle = std::clamp(c.m_commandBankAngle, -f.maximumTurnBank, f.maximumTurnBank);
    Limits(m_bankSolver, -f.maximumRollRate, f.maximumRollRate);
    c.m_commandRollRate = std::clamp(m_bankSolver.Compute(c.m_commandBankAngle - m_bankAngle, core.δф, dt),
                                     -f.maximumRollRate, f.maximumRollRate);
    m_rollRateSolver.m_multiplier = f.m_gainSystem.m_rr;
    f.m_roll = -m_rollRateSolver.Compute(c.m_commandRollRate - m_rollRate, m_rollAcceleration, dt);
}

// Both modes end in a commanded pitch rate, which one shared clamp and rate solver turn into
// m_pitch. The output is negated because the pitch control is positive for nose down.
void FixedComputer::Autopilot::Longitudinal(double dt) {
    FixedComputer& f = *_flcs;
    const SkyralisCore& core = *_core;
    Commands& c = f.m_commands;
    if (m_longitudinalMode == LongitudinalMode::AttitudeHold) {
        // minimumPitchAngle is a magnitude: the defaults of 30 and 15 allow -15 to 30 degrees.
        c.m_commandPitchAngle = std::clamp(c.m_commandPitchAngle, -f.minimumPitchAngle, f.maximumPitchAngle);
        Limits(m_pitchAngleSolver, -f.maximumPitchRate, f.maximumPitchRate);
        c.m_commandPitchRate = m_pitchAngleSolver.Compute(c.m_commandPitchAngle - m_pitchAngle, core.δθ, dt);
    } else {
        const bool slow = core.V < m_speedThreshold;
        // Below takeoff speed the solver works on the set-up height, so its integral does not
        // build toward the commanded altitude while the aircraft is still on the ground. The climb
        // command is then forced to zero as well.
        const double target = slow ? m_baseAltitude : c.m_commandAltitude;
        if (senseWhatIsRead) ClimbGains();
        constexpr double kFpmPerMs = 196.85040283203125;
        // The limits are in ft/min and the solver works in m/s: the defaults of 1500 and 1000
        // become 7.62 up and 5.08 down.
        Limits(m_altitudeSolver, -f.maximumDecentRate / kFpmPerMs, f.maximumClimbRate / kFpmPerMs);
        c.m_commandClimbRate = m_altitudeSolver.Compute(target - m_altitude, m_climbRate, dt);
        if (slow) c.m_commandClimbRate = 0.0;
        Limits(m_climbSolver, -f.maximumPitchRate, f.maximumPitchRate);
        c.m_commandPitchRate = m_climbSolver.Compute(c.m_commandClimbRate - m_climbRate, dt);
    }
    m_pitchRateSolver.m_multiplier = f.m_gainSystem.m_pr;
    c.m_commandPitchRate = std::clamp(c.m_commandPitchRate, -f.maximumPitchRate, f.maximumPitchRate);
    f.m_pitch = -m_pitchRateSolver.Compute(c.m_commandPitchRate - m_pitchRate, m_pitchAcceleration, dt);
}

void FixedComputer::AutoThrottle::Compute(double dt) {
    FixedComputer& f = *m_controller;
    SkyralisCore* core = f.core();
    if (core == nullptr) return;
    m_currentSpeed = core->Vkts;
    speedError = f.m_commands.m_commandSpeed - m_currentSpeed;
    m_throttleSolver.m_minimum = 0.05;
    // The range runs a little past 1.0 so that an output above full throttle can serve as the
    // request for boost below.
    m_throttleSolver.m_maximum = 1.02;
    m_throttle = m_throttleSolver.Compute(speedError, dt);
    FixedController* aircraft = f.aircraft();
    if (aircraft == nullptr) return;
    // The gap between the two tests keeps boost from toggling around the target. For 300 knots it
    // engages below 295 with the throttle above 1.0, and disengages above 297 with the throttle
    // below 1.0; in between the state holds.
    if (m_throttle > 1.0 && speedError > 5.0 && aircraft->m_boostState == Controller::BoostState::Off)
        aircraft->EngageBoost();
    else if (m_throttle < 1.0 && speedError < 3.0 && aircraft->m_boostState == Controller::BoostState::Active)
        aircraft->DisEngageBoost();
}

}  // namespace sortie
