// The command and stability augmentation laws of the fixed-wing flight computer.

#include <algorithm>
#include <cmath>

#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/SkyralisCore.h"

namespace sortie {

namespace {
constexpr double kDeg = 57.29578;
using State = FixedComputer::ControlState;
}  // namespace

void FixedComputer::CommandAugmentation::Initialize() {
    FixedComputer& f = *_flcs;
    f.m_lateralAutopilot = State::Off;
    f.m_longitudinalAutopilot = State::Off;
    // The preset overwrites the limits already on the computer, and has to do so before gMax and
    // gMin are taken from them below.
    if (m_commandPreset == CommandPreset::Airliner) {
        f.gLimiter = State::Active;
        m_maximumRollRate = 15.0f;
        f.minimumLoadFactor = 1.0;
        f.maximumTurnBank = 33.0;
        f.maximumLoadFactor = 2.5;
    }
    m_lateralStick.m_timeConstant = m_pedalStick.m_timeConstant = m_longStickFilter.m_timeConstant = 0.01666666667;
    m_gCommandFilter.m_timeConstant = 0.12048;
    m_slatLogic.Initialize(30.0, 25.0, 0.136, 1.38, 9.05, 1.45);
    gMax = f.maximumLoadFactor;
    gMin = -f.minimumLoadFactor;
}

// Shapes the sticks into surface commands for the axes whose autopilot is off. It reads the
// filtered rates and bank angle that Autopilot::Sense stores and borrows the autopilot's bank,
// roll rate and pitch rate solvers, so the autopilot's step must come first for the readings to
// belong to the same step.
void FixedComputer::CommandAugmentation::Compute(double dt) {
    FixedComputer& f = *_flcs;
    Controller* root = f.controller.get();
    SkyralisCore* core = root != nullptr ? root->m_core.get() : nullptr;
    if (core == nullptr) return;
    Autopilot& ap = f.m_autopilot;
    const SkyralisInput& in = root->m_input;
    const bool grounded = root->m_grounded;

    if (f.m_lateralAutopilot == State::Off) {
        // The command used here is the one left by the previous step, since m_rollRateCommand is
        // refreshed further down. The bound of 21.5 matches the later division and keeps the
        // result within -1 to 1: a rate error of 50 gives 6.0, then about 0.28.
        const double a = std::clamp((ap.m_rollRate - m_rollRateCommand) * 0.12, -21.5, 21.5);
        const double roll = f.b_rollInput;
        const double dz = in._rollDeadZone;
        bool limited = false;
        if (f.bankLimiter == State::Active) {
            // Positive roll input drives the bank angle negative, so each test pairs the stick
            // with the side it is pushing further out. The state latches and outlasts the stick's
            // return to centre.
            if (roll > dz && ap.m_bankAngle < -f.maximumTurnBank) {
                presetRollAngle = f.maximumTurnBank;
                m_bankState = BankLimitState::Right;
            } else if (roll < -dz && ap.m_bankAngle > f.maximumTurnBank) {
                presetRollAngle = -f.maximumTurnBank;
                m_bankState = BankLimitState::Left;
            }
            if (m_bankState != BankLimitState::Off) {
                // Only a push to the opposite side beyond rollBreakPoint ends the hold; a centred
                // stick leaves the aircraft held at the limit.
                const bool release = (m_bankState == BankLimitState::Right && roll < -rollBreakPoint) ||
                                     (m_bankState == BankLimitState::Left && roll > rollBreakPoint);
                if (release) {
                    m_bankState = BankLimitState::Off;
                    presetRollAngle = 0.0;
                } else {
                    ap.m_bankSolver.m_minimum = -f.maximumRollRate;
                    ap.m_bankSolver.m_maximum = f.maximumRollRate;
                    // presetRollAngle carries the stick's sign, opposite to the bank angle, hence
                    // the minus. With a limit of 33 and a bank of -35 the error is -33 + 35 = 2,
                    // which with a positive gain asks for a roll back toward -33.
                    double command = ap.m_bankSolver.Compute(-presetRollAngle - ap.m_bankAngle, core->δф, dt);
                    ap.m_rollRateSolver.m_multiplier = f.m_gainSystem.m_rr;
                    command = std::clamp(command, -f.maximumRollRate, f.maximumRollRate);
                    f.m_roll = -ap.m_rollRateSolver.Compute(command - ap.m_rollRate, ap.m_rollAcceleration, dt);
                    limited = true;
                }
            }
        } else if (m_bankState != BankLimitState::Off) {
            // The latch goes with the limiter, so that switching it on again does not resume an
            // old hold.
            m_bankState = BankLimitState::Off;
            presetRollAngle = 0.0;
        }
        rollLimitActive = m_bankState != BankLimitState::Off;
        if (!limited) {
            const double s = m_lateralStick.Compute(roll * 17.0, dt);
            // Once the filter has settled the factor of 17 cancels, leaving a sign change and a
            // scale: full stick with a maximum of 15 commands -15 deg/s.
            m_rollRateCommand = s / -17.0 * m_maximumRollRate;
            // Slow flight in the takeoff and landing state uses the plain proportional term;
            // elsewhere the solver adds the roll acceleration and the scheduled gain.
            if (f.m_gainState == GainState::TakeoffLanding && f.m_VKTS < 200.0) {
                f.m_roll = a / 21.5;
            } else {
                ap.m_rollRateSolver.m_multiplier = f.m_gainSystem.m_rr;
                f.m_roll = -ap.m_rollRateSolver.Compute(m_rollRateCommand - ap.m_rollRate, ap.m_rollAcceleration, dt);
            }
        }
    }
    // This stands outside the autopilot test, so at 80 knots or less the raw stick replaces
    // whatever m_roll held, including a roll hold's output.
    if (core->Vkts <= 80.0) f.m_roll = f.b_rollInput;

    if (f.m_longitudinalAutopilot == State::Off) {
        gMax = f.maximumLoadFactor;
        const double pitch = f.b_pitchInput;
        const double dz = in._pitchDeadZone;
        if (f.gLimiter == State::Active) {
            // The latch sets commandG and the flag, but the bound on the pitch command itself is
            // the clamp between gMin and gMax below, which applies with the limiter on or off.
            if (pitch > dz && core->n < gMin) {
                commandG = gMin;
                m_pitchState = PitchLimitState::Down;
            } else if (pitch < -dz && core->n > gMax) {
                commandG = gMax;
                m_pitchState = PitchLimitState::Up;
            }
            if ((m_pitchState == PitchLimitState::Up && pitch > -dz) ||
                (m_pitchState == PitchLimitState::Down && pitch < dz))
                m_pitchState = PitchLimitState::Off;
        } else {
            m_pitchState = PitchLimitState::Off;
        }
        gLimitActive = m_pitchState != PitchLimitState::Off;
        // Negative pitch input asks for positive g. The two directions are scaled differently
        // before the filter and unscaled by sign after it: an input of -0.5 settles at 20 and
        // returns as a share of 0.5, while 0.5 settles at -8.825 and returns as -0.5.
        const double s = m_longStickFilter.Compute(pitch < 0.0 ? -(pitch * 40.0) : -(pitch * 17.65), dt);
        if (f.m_KIAS > 50.0) {
            const double share = s > 0.0 ? s / 40.0 : s < 0.0 ? s / 17.65 : 0.0;
            // Both directions are scaled by gMax, so a full push reaches the lower bound early:
            // with limits of 8 and -3 it asks for -8 and gets -3.
            const double g = std::clamp(m_gCommandFilter.Compute(share, dt) * gMax, gMin, gMax);
            // Turns the g command into a pitch rate that falls with speed. At 2.5 g and 100 m/s in
            // the air it is 2.5 * 1845 / 328.08, about 14 deg/s, and half that on the ground.
            const double rate = FiniteOr0(g * (grounded ? 0.5 : 1.0) * 1845.0 / (f.m_Vm * 3.2808));
            f.m_commands.m_commandPitchRate = rate;
            ap.m_pitchRateSolver.m_multiplier = f.m_gainSystem.m_pr;
            f.m_pitch = -ap.m_pitchRateSolver.Compute(rate - ap.m_pitchRate, ap.m_pitchAcceleration, dt);
        } else {
            // Too slow for the rate law, the output closes on the stick gradually: a step of 0.02
            // s covers 8 percent of the remaining gap.
            f.m_pitch += dt * 4.0 * (pitch - f.m_pitch);
        }
    }

    if (f.m_longitudinalAutopilot == State::Off) {
        const double s = m_pedalStick.Compute(f.b_yawInput * -120.0, dt);
        m_rudderCommand = s / 120.0 * 25.0;
        // The pedal's sign is flipped before the filter and restored here. Full pedal settles at a
        // command of -25 and an output of about 0.83.
        double y = m_rudderCommand / -30.0;
        if (grounded) {
            // Pedal authority fades with ground speed to a floor of 0.15: the factor is 0.6 at 30
            // knots and reaches the floor at 63.75.
            y *= std::max(1.0 - std::clamp(core->Vkts / 75.0, 0.0, 1.0), 0.15);
        } else if (f.m_KIAS > 800.0) {
            y = 0.0;
        } else {
            y -= core->localAngularVelocity.y * yawStabilizerFactor;
        }
        f.m_yaw = y;
    }

    // At 2 m/s or less the slat command keeps its last value.
    if (f.m_Vm > 2.0) m_slatCommand = m_slatLogic.Evaluate(f.m_Qbar, f.m_Ps, core->α, dt);
    m_flapCommand = f.m_KIAS < 250.0 && root->m_gearState == Controller::GearState::Down ? m_flapLimit : 0.0;
}

// Adds bounded damping and levelling terms to the raw sticks. It assigns pitch, roll, yaw and the
// engine levers outright, so values that another law stored in these outputs earlier in the step
// are lost.
void FixedComputer::StabilityAugmentation::Compute(double dt) {
    FixedComputer& f = *_flcs;
    SkyralisCore* core = f.core();
    if (core == nullptr) return;
    const double mpr = f.m_gainSystem.m_pr, mrr = f.m_gainSystem.m_rr;
    ρH = core->m_atmosphere.ρ;
    ρhρ0 = static_cast<float>(ρH / ρ0);

    // Setting the time constant on each call lets a changed τ act at once. The input is screened
    // as well as the result because the filter carries its state into later steps.
    auto lag = [dt](Lag& filter, double τ, double x) {
        filter.m_timeConstant = τ;
        return FiniteOr0(filter.Compute(FiniteOr0(x), dt));
    };

    if (m_pitchSAS == ControlState::Off) {
        δeθ = δeq = δeδθ = δe = 0.0;
    } else {
        const SASAuthorityLimit& lim = m_pitchAuthorityLimits;
        δeq = m_pitchRateLimiter == ControlState::Active ? lag(m_pitchRateFilter, τq, core->q * kDeg * Kq * mpr) : 0.0;
        δeδθ = m_pitchAttitudeRateLimiter == ControlState::Active
                   ? lag(m_pitchAttitudeRateFilter, τδθ, core->δθ * Kδθ * mpr)
                   : 0.0;
        δeθ = m_pitchLeveler == ControlState::Active ? lag(m_pitchAttitudeFilter, τθ, core->θ * Kθ * mpr) : 0.0;
        // Authority is bounded twice: each term by its own limit, then the sum by the limit of the
        // whole axis, so no single term can take more than its share.
        δeθ = FiniteOr0(std::clamp(δeθ, -lim.m_leveler, lim.m_leveler));
        δeq = FiniteOr0(std::clamp(δeq, -lim.m_rateLimiter, lim.m_rateLimiter));
        δeδθ = FiniteOr0(std::clamp(δeδθ, -lim.m_attitudeRateLimiter, lim.m_attitudeRateLimiter));
        δe = std::clamp(FiniteOr0(δeθ + δeq + δeδθ), -m_pitchSASLimit, m_pitchSASLimit);
        if (std::abs(f.b_pitchInput) > m_pitchBreakout) δeθ = 0.0;
    }
    f.m_pitch = FiniteOr0(std::clamp(f.b_pitchInput + δe, -1.0, 1.0));

    if (m_rollSAS == ControlState::Off) {
        δaф = δap = δaδф = δa = 0.0;
    } else {
        const SASAuthorityLimit& lim = m_rollAuthorityLimits;
        δaф = m_rollLeveler == ControlState::Active ? lag(m_rollAttitudeFilter, τф, core->ф * Kф * mrr) : 0.0;
        δaδф = m_rollAttitudeRateLimiter == ControlState::Active
                   ? lag(m_rollAttitudeRateFilter, τδф, core->δф * Kδф * mrr)
                   : 0.0;
        δap = m_rollRateLimiter == ControlState::Active ? lag(m_rollRateFilter, τp, core->p * kDeg * Kp * mrr) : 0.0;
        δaф = FiniteOr0(std::clamp(δaф, -lim.m_leveler, lim.m_leveler));
        δap = FiniteOr0(std::clamp(δap, -lim.m_rateLimiter, lim.m_rateLimiter));
        δaδф = FiniteOr0(std::clamp(δaδф, -lim.m_attitudeRateLimiter, lim.m_attitudeRateLimiter));
        δa = std::clamp(FiniteOr0(δaф + δap + δaδф), -m_rollSASLimit, m_rollSASLimit);
        if (std::abs(f.b_rollInput) > m_rollBreakout) δaф = 0.0;
    }
    f.m_roll = FiniteOr0(std::clamp(f.b_rollInput + δa, -1.0, 1.0));

    Controller* root = f.controller.get();
    if (root != nullptr && root->m_grounded) {
        Autopilot& ap = f.m_autopilot;
        ap.m_groundAngleSolver.m_minimum = -3.0;
        ap.m_groundAngleSolver.m_maximum = 3.0;
        // On the ground yaw is a cascade that holds the commanded yaw angle: the angle error
        // becomes a rate command within 3 either way, and the rate solver turns that into rudder.
        // The measured rate is converted to degrees to match.
        const double command = ap.m_groundAngleSolver.Compute(f.m_commands.m_commandYawAngle - core->ψ, core->δψ, dt);
        f.m_yaw = ap.m_yawRateSolver.Compute(command - core->r * kDeg, core->δr * kDeg, dt);
    } else {
        f.m_yaw = f.b_yawInput;
    }

    f.m_throttleInput = f.b_throttleInput;
    f.m_mixtureInput = f.b_mixtureInput;
    f.m_propPitchInput = f.b_propPitchInput;
    f.m_carbHeatInput = f.b_carbHeatInput;
    f.m_collectiveInput = f.b_collectiveInput;
}

}  // namespace sortie
