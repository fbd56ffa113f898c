/*
 * Turns the core's flight state into air data and a gain state, takes in the pilot's inputs, and
 * passes the control outputs to the root controller. The base Compute consists of this input stage
 * alone, and a derived computer can reach it through ComputeInputs. In manual mode the inputs
 * become outputs within the same call; otherwise the outputs are whatever was last stored in them.
 * The gain system works apart from this: its Initialize builds the curves that its Compute reads.
 * The tables at the end register the fields by name.
 */
#include "game/flightkit/Computer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Register.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/SkyralisCore.h"

namespace sortie {

// Static gains become flat curves at 1.0, so Compute needs no separate case for them. Dynamic
// gains are copied from the lists, so a later change to a list has no effect until this runs
// again.
void Computer::GainSystem::Initialize() {
    if (m_state == State::Static) {
        m_pitchRate = engine::AnimationCurve({{0.0f, 1.0f}, {1000.0f, 1.0f}});
        m_rollRate = engine::AnimationCurve({{0.0f, 1.0f}, {1000.0f, 1.0f}});
        return;
    }
    std::vector<engine::Keyframe> pitch, roll;
    for (const Gain& g : m_pitchGains)
        pitch.push_back({g.speed, g.factor});
    for (const Gain& g : m_rollGains)
        roll.push_back({g.speed, g.factor});
    m_pitchRate = engine::AnimationCurve(pitch);
    m_rollRate = engine::AnimationCurve(roll);
}

void Computer::GainSystem::Compute(double kias, double ρ) {
    _speed = static_cast<float>(kias);
    // Lowers the pitch gain in dense air and leaves it alone in thin air: a density of 1.225 gives
    // about 0.82, while 0.8 would give 1.25 and is capped at 1. The roll gain is not scaled by
    // density.
    rate_airdensity = static_cast<float>(std::min(1.0 / ρ, 1.0));
    m_pr = m_pitchRate.Evaluate(_speed) * rate_airdensity;
    m_rr = m_rollRate.Evaluate(_speed);
}

// Takes the pressure ratio δ at height h, finds the impact pressure at Mach M, and converts it to
// the speed that would produce it at sea level. At h = 0 the powers cancel and the result is
// 661.4786 * M, so Mach 0.5 reads about 331 knots. Above roughly 44,300 m the base of δ turns
// negative and the result is not a number, which ComputeInputs screens out.
double Computer::IndicatedAirspeed(double M, double h) {
    const double δ = std::pow(1.0 - 6.8755856e-06 * 3.28 * h, 5.2558797);
    return 661.4786 *
           std::sqrt(5.0 * (std::pow(δ * (std::pow(1.0 + 0.2 * M * M, 3.5) - 1.0) + 1.0, 0.28571428571) - 1.0));
}

void Computer::Compute(double) {
    ComputeInputs();
}

// Air data comes first, then the gain state, the inputs and the hand-over. Without a controller or
// core it returns before writing anything, so the controller keeps its previous inputs.
void Computer::ComputeInputs() {
    Controller* root = controller.get();
    if (root == nullptr || !root->m_core) return;
    const SkyralisCore& core = *root->m_core;
    const FAtmosphere& air = core.m_atmosphere;

    m_Vm = core.V;
    m_VKTS = m_Vm * 1.94384;
    m_Mach = air.M;
    m_KIAS = FiniteOr0(IndicatedAirspeed(m_Mach, core.z));
    m_Qbar = core.ρ * m_Vm * m_Vm * 0.5 * 0.00194032033;
    m_Ps = air.Ps * 0.020885434273;
    m_dynamicPressue = air.qc * 0.02;
    m_pressureFactor = FiniteOr0(m_Qbar / m_Ps);

    // With the refuel door open and the pressure below the threshold, the takeoff and landing
    // gains apply whatever the gear and flaps do. Otherwise either one being down selects them.
    if (m_dynamicPressue >= 30930.6473 || m_refuel == RefuelDoor::Closed) {
        const bool low = root->m_gearState == Controller::GearState::Down || m_flapState == Flaps::Down;
        m_gainState = low ? GainState::TakeoffLanding : GainState::Cruise;
    } else {
        m_gainState = GainState::TakeoffLanding;
    }

    const SkyralisInput& in = root->m_input;
    b_pitchTrimInput = in._pitchTrimInput;
    b_rollTrimInput = in._rollTrimInput;
    b_yawTrimInput = in._yawTrimInput;
    // Pitch and roll are inverted here and yaw is not. The laws depend on this: they read a
    // negative b_pitchInput as a demand for positive g.
    b_pitchInput = -in.m_pitchInput();
    b_rollInput = -in.m_rollInput();
    b_yawInput = in.m_yawInput();
    b_throttleInput = in._throttleInput;
    b_mixtureInput = in._mixtureInput;
    b_propPitchInput = in._propPitchInput;
    b_carbHeatInput = in._carbHeatInput;
    b_collectiveInput = in._collectiveInput;

    // This has to come before the hand-over below, so that manual inputs reach the controller in
    // the same step.
    if (m_mode == Mode::Manual) {
        m_pitch = b_pitchInput;
        m_roll = b_rollInput;
        m_yaw = b_yawInput;
        m_pitchTrim = b_pitchTrimInput;
        m_rollTrim = b_rollTrimInput;
        m_yawTrim = b_yawTrimInput;
        m_throttleInput = b_throttleInput;
        m_mixtureInput = b_mixtureInput;
        m_propPitchInput = b_propPitchInput;
        m_carbHeatInput = b_carbHeatInput;
        m_collectiveInput = b_collectiveInput;
    }

    // In the augmented and autonomous modes these are the previous step's outputs: the surfaces lag one step.
    root->_pitchInput = static_cast<float>(m_pitch);
    root->_rollInput = static_cast<float>(m_roll);
    root->_yawInput = static_cast<float>(m_yaw);
    root->_pitchTrimInput = static_cast<float>(m_pitchTrim);
    root->_rollTrimInput = static_cast<float>(m_rollTrim);
    root->_yawTrimInput = static_cast<float>(m_yawTrim);
    root->_throttleInput = static_cast<float>(m_throttleInput);
    root->_mixtureInput = static_cast<float>(m_mixtureInput);
    root->_propPitchInput = static_cast<float>(m_propPitchInput);
    root->_carbHeatInput = static_cast<float>(m_carbHeatInput);
    root->_collectiveInput = static_cast<float>(m_collectiveInput);
}

}  // namespace sortie

SORTIE_RECORD_AS(sortie::Computer::Commands, "Computer::Commands") {
    using C = sortie::Computer::Commands;
    c.Field("m_commandRollRate", &C::m_commandRollRate);
    c.Field("m_commandBankAngle", &C::m_commandBankAngle);
    c.Field("m_commandTurnRate", &C::m_commandTurnRate);
    c.Field("m_commandHeading", &C::m_commandHeading);
    c.Field("m_commandRadius", &C::m_commandRadius);
    c.Field("m_commandAltitude", &C::m_commandAltitude);
    c.Field("m_commandClimbRate", &C::m_commandClimbRate);
    c.Field("m_commandPitchRate", &C::m_commandPitchRate);
    c.Field("m_commandPitchAngle", &C::m_commandPitchAngle);
    c.Field("m_commandSpeed", &C::m_commandSpeed);
    c.Field("m_commandYawRate", &C::m_commandYawRate);
    c.Field("m_commandYawAngle", &C::m_commandYawAngle);
}

// Only the settings are registered. The curves and the current gains are left out, since
// Initialize and Compute derive them.
SORTIE_RECORD_AS(sortie::Computer::GainSystem, "Computer::GainSystem") {
    using G = sortie::Computer::GainSystem;
    c.Field("m_state", &G::m_state);
    c.Field("m_pitchGains", &G::m_pitchGains);
    c.Field("m_rollGains", &G::m_rollGains);
}

// Air data, pilot inputs and outputs are absent because they are working values of the steps.
SORTIE_REGISTER_AS(sortie::Computer, "Computer") {
    using C = sortie::Computer;
    c.Field("m_mode", &C::m_mode);
    c.Field("m_refuel", &C::m_refuel);
    c.Field("m_flapState", &C::m_flapState);
    c.Field("m_gainSystem", &C::m_gainSystem);
    c.Field("m_commands", &C::m_commands);
    c.Field("maximumRollRate", &C::maximumRollRate);
    c.Field("maximumPitchRate", &C::maximumPitchRate);
    c.Field("maximumYawRate", &C::maximumYawRate);
    c.Field("maximumPitchAngle", &C::maximumPitchAngle);
    c.Field("minimumPitchAngle", &C::minimumPitchAngle);
    c.Field("maximumClimbRate", &C::maximumClimbRate);
    c.Field("maximumDecentRate", &C::maximumDecentRate);
    c.Field("maximumTurnRate", &C::maximumTurnRate);
    c.Field("maximumTurnBank", &C::maximumTurnBank);
    c.Field("maximumLoadFactor", &C::maximumLoadFactor);
    c.Field("minimumLoadFactor", &C::minimumLoadFactor);
}
