#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "game/flightkit/Gain.h"

namespace sortie {

class Controller;

// The general flight computer of a kit vehicle: air data, gain schedule and the pilot inputs that the fixed-wing
// computer shapes (or passes through) into the controller's control inputs.
class Computer : public engine::Component {
public:
    enum class Mode { Manual = 0, Augmented = 1, Autonomous = 2 };
    enum class RefuelDoor { Open = 0, Closed = 1 };
    enum class Flaps { Down = 0, Up = 1 };
    enum class GainState { TakeoffLanding = 0, Cruise = 1 };

    // Targets of the holds, written by the game and by the holds themselves. The command law writes the pitch rate
    // every step: it is last, where the computer's step members begin.
    struct Commands {
        double m_commandRollRate = 0, m_commandBankAngle = 0, m_commandTurnRate = 0, m_commandHeading = 0;
        double m_commandRadius = 0, m_commandAltitude = 0, m_commandClimbRate = 0;
        double m_commandPitchAngle = 0;
        double m_commandSpeed = 0;  // knots
        double m_commandYawRate = 0, m_commandYawAngle = 0;
        double m_commandPitchRate = 0;
    };

    // Pitch and roll gains scheduled on indicated airspeed.
    class GainSystem {
    public:
        enum class State { Static = 0, Dynamic = 1 };

        Computer* m_controller = nullptr;
        State m_state = State::Static;
        engine::AnimationCurve m_pitchRate, m_rollRate;  // gain by knots
        std::vector<Gain> m_pitchGains, m_rollGains;
        float m_pr = 1.0f, m_rr = 1.0f;
        float rate_airdensity = 1.0f;
        float _speed = 0.0f;  // knots

        void Initialize();
        void Compute(double kias, double ρ);
    };

    // The targets first (the holds' and the ground's, with the command law's pitch rate last), then what every
    // step reads or writes.
    Commands m_commands;
    Mode m_mode = Mode::Augmented;
    Mode m_modeStorage = Mode::Manual;
    RefuelDoor m_refuel = RefuelDoor::Closed;
    Flaps m_flapState = Flaps::Up;
    GainState m_gainState = GainState::TakeoffLanding;
    engine::Ref<Controller> controller;
    GainSystem m_gainSystem;

    // Pilot inputs.
    double b_pitchInput = 0, b_rollInput = 0, b_yawInput = 0, b_pitchTrimInput = 0, b_rollTrimInput = 0,
           b_yawTrimInput = 0, b_throttleInput = 0, b_mixtureInput = 0, b_propPitchInput = 0, b_carbHeatInput = 0,
           b_collectiveInput = 0;
    // Outputs, handed to the controller at the start of the next step.
    double m_roll = 0, m_pitch = 0, m_yaw = 0, m_pitchTrim = 0, m_rollTrim = 0, m_yawTrim = 0, m_throttleInput = 0,
           m_mixtureInput = 0, m_propPitchInput = 0, m_carbHeatInput = 0, m_collectiveInput = 0;

    // Limits.
    double maximumRollRate = 15;      // deg/s
    double maximumPitchRate = 20;     // deg/s
    double maximumYawRate = 10;       // deg/s
    double maximumPitchAngle = 30;    // deg
    double minimumPitchAngle = 15;    // deg
    double maximumClimbRate = 1500;   // ft/min
    double maximumDecentRate = 1000;  // ft/min
    double maximumTurnRate = 4;       // deg/s
    double maximumTurnBank = 30;      // deg
    double maximumLoadFactor = 8;     // g
    double minimumLoadFactor = 3;     // g

    // Air data.
    double m_Vm = 0, m_VKTS = 0, m_KIAS = 0, m_Mach = 0;
    double m_dynamicPressue = 0, m_pressureFactor = 0, m_Qbar = 0, m_Ps = 0;

    virtual void Initialize() {}
    virtual void Compute(double dt);
    virtual void EnableSceneAutopilot() {}
    virtual void DisableSceneAutopilot() {}

    // Indicated airspeed in knots at Mach M and height h (metres).
    static double IndicatedAirspeed(double M, double h);

protected:
    // The input stage shared by every vehicle: air data, gain state, inputs, pass-through and the hand-over.
    void ComputeInputs();
};

}  // namespace sortie
