#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "game/flightkit/Computer.h"
#include "game/flightkit/FPID.h"
#include "game/flightkit/Lag.h"
#include "game/flightkit/LeadingEdgeFlap.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/SecondOrderFilter.h"

namespace sortie::engine {
class AudioSource;
}

namespace sortie {

class FixedController;
class SkyralisCore;

// The fixed-wing flight computer: every physics step it passes the pilot through (Manual), runs command or
// stability augmentation (Augmented) or the autopilot (Autonomous), with the autothrottle on top, and keeps the
// stall and over-g warnings.
class FixedComputer : public Computer {
public:
    enum class AugmentationType { StabilityAugmentation = 0, CommandAugmentation = 1 };
    enum class Speedbrake { Open = 0, Closed = 1 };
    enum class ControlState { Active = 0, Off = 1 };
    enum class ControlMode { Automatic = 0, Manual = 1, Custom = 2 };

    // Roll-rate and load-factor command law with bank and g limiters, automatic slats and flaps.
    class CommandAugmentation {
    public:
        enum class CommandPreset { Airliner = 0, Fighter = 1 };
        enum class BankLimitState { Off = 0, Left = 1, Right = 2 };
        enum class PitchLimitState { Off = 0, Up = 1, Down = 2 };

        CommandPreset m_commandPreset = CommandPreset::Fighter;
        BankLimitState m_bankState = BankLimitState::Off;
        PitchLimitState m_pitchState = PitchLimitState::Off;
        FixedComputer* _flcs = nullptr;
        Lag m_lateralStick, m_pedalStick, m_longStickFilter, m_gCommandFilter;
        float m_maximumRollRate = 220.0f;  // deg/s
        float rollBreakPoint = 0.4f;
        float pitchBreakPoint = 0.4f;
        bool rollLimitActive = false, gLimitActive = false;
        double presetRollAngle = 0, commandG = 0, m_rollRateCommand = 0, m_rudderCommand = 0;
        LeadingEdgeFlap m_slatLogic;
        double m_slatCommand = 0;
        double m_flapIntegral = 0;
        double m_flapLimit = 20;  // deg
        double m_flapCommand = 0;
        double gMax = 0, gMin = 0;
        float yawStabilizerFactor = 1.0f;  // written by per-aircraft scripts

        void Initialize();
        void Compute(double dt);
    };

    // The pilot's deflections plus small attitude, rate and attitude-rate feedback within authority limits.
    class StabilityAugmentation {
    public:
        struct SASAuthorityLimit {
            double m_leveler = 0.4, m_rateLimiter = 0.3, m_attitudeRateLimiter = 0.3;
        };

        FixedComputer* _flcs = nullptr;
        Lag m_pitchAttitudeFilter, m_pitchAttitudeRateFilter, m_pitchRateFilter;
        Lag m_rollAttitudeFilter, m_rollAttitudeRateFilter, m_rollRateFilter, m_yawRateFilter;
        double ρ0 = 1.225, ρH = 0;
        float ρhρ0 = 0;
        float m_rollBreakout = 0.6f, m_pitchBreakout = 0.5f;
        ControlState m_pitchSAS = ControlState::Active, m_pitchLeveler = ControlState::Active,
                     m_pitchRateLimiter = ControlState::Active, m_pitchAttitudeRateLimiter = ControlState::Active;
        ControlState m_rollSAS = ControlState::Active, m_rollLeveler = ControlState::Active,
                     m_rollRateLimiter = ControlState::Active, m_rollAttitudeRateLimiter = ControlState::Active;
        double m_pitchSASLimit = 0.4, m_rollSASLimit = 0.4;
        SASAuthorityLimit m_pitchAuthorityLimits, m_rollAuthorityLimits;
        double τθ = 0.08, τq = 0.08, τδθ = 0.08, τф = 0.08, τp = 0.08, τδф = 0.08;  // s
        double Kθ = 0.15, Kq = 0.015, Kδθ = 0.015, Kф = 0.15, Kp = 0.015, Kδф = 0.015;
        double m_groundYawGain = 0.28;
        double δeθ = 0, δeq = 0, δeδθ = 0, δe = 0, δaф = 0, δap = 0, δaδф = 0, δa = 0;

        void Initialize() {}
        void Compute(double dt);
    };

    // The holds and the sensor block: filtered rates, attitudes and climb data for the augmentation too.
    class Autopilot {
    public:
        enum class LateralMode { HeadingHold = 0, AttitudeHold = 1, TurnHold = 2, RadiusHold = 3 };
        enum class LongitudinalMode { AttitudeHold = 0, AltitudeHold = 1 };

        // What every step of the command law reads or writes first, packed (the roll and pitch sensors, their
        // filters and rate solvers, the bank solver's gain and the sensed values), then what the holds add.
        FixedComputer* _flcs = nullptr;
        // The core of the step under way, read once by Compute for the sensors and holds.
        SkyralisCore* _core = nullptr;
        LateralMode m_lateralMode = LateralMode::AttitudeHold;
        LongitudinalMode m_longitudinalMode = LongitudinalMode::AttitudeHold;
        Lag m_rollRateSensor, m_pitchRateSensor;
        SecondOrderFilter m_rollStructuralFilter, m_pitchStructuralFilter;
        FPID m_rollRateSolver, m_pitchRateSolver, m_bankSolver;
        double m_bankGain = 1.05;
        // Sensed values; rates and accelerations in degrees.
        double m_rollRate = 0, m_rollAcceleration = 0, m_bankAngle = 0, m_heading = 0, m_turnRate = 0, m_turnRadius = 0,
               m_pitchRate = 0, m_pitchAngle = 0, m_α = 0, m_flightPath = 0, m_altitude = 0, m_climbRate = 0,
               m_pitchAcceleration = 0, m_yawRate = 0, m_yawAngle = 0, m_yawAcceleration = 0;

        Lag m_yawRateSensor;
        Lag m_rollCommandFilter, m_pitchCommandFilter, m_yawCommandFilter;
        SecondOrderFilter m_yawStructuralFilter;
        FPID m_headingSolver, m_pitchAngleSolver, m_climbSolver, m_altitudeSolver, m_yawRateSolver, m_groundAngleSolver;
        double m_headingGain = 0.15, m_turnGain = 1.06, m_pitchGain = 0.95, m_climbGain = 0.8;
        double m_climbGainWashout = 0, m_altitudeGain = 0.15, m_altitudeIntegral = 0, m_altitudeWindup = 5;
        double m_altitudeGainWashout = 0.005;
        double m_takeoffSpeed = 100;  // knots
        double m_speedThreshold = 0;  // m/s
        double m_baseAltitude = 0;    // m

        // While set, the sensor block works out only what a law of this step reads: the yaw rate's sensor and
        // structural filter and the flight-path angle (read by no law) are left as they were, the heading is read
        // only for a running heading hold, and the heading, climb and altitude gains are handed to their solvers by
        // the holds that run them (the bank gain still goes over every step: the augmentation's bank limit runs the
        // bank solver next step). Unset, every sensed value and gain is refreshed every step.
        static inline bool senseWhatIsRead = true;

        void Initialize();
        void Compute(double dt);

    private:
        void Sense(double dt);
        // The holds' gains into their solvers.
        void HeadingGain();
        void ClimbGains();
        void Lateral(double dt);
        void Longitudinal(double dt);
    };

    // Holds the commanded speed in knots and engages or drops the afterburner.
    class AutoThrottle {
    public:
        FixedComputer* m_controller = nullptr;
        FPID m_throttleSolver, m_pitchSolver, m_mixtureSolver;
        double m_throttle = 0, m_mixture = 0, m_propellerPitch = 0;
        double speedError = 0, m_currentSpeed = 0;  // knots
        double m_ratedRPM = 2500, m_ratedAF = 12.05, m_coreRPM = 0, m_AF = 0;

        void Compute(double dt);
    };

    // What every step reads or writes of the computer's own first, then the laws (the command law's and the
    // sensor block's step members first within them), then the warnings' sounds.
    AugmentationType m_augmentation = AugmentationType::StabilityAugmentation;
    Speedbrake m_speedbrake = Speedbrake::Closed;
    engine::Ref<FixedController> m_aircraft;
    ControlState m_lateralAutopilot = ControlState::Active, m_longitudinalAutopilot = ControlState::Active,
                 m_autoThrottle = ControlState::Active;
    ControlState m_autoSlat = ControlState::Off, bankLimiter = ControlState::Off, gLimiter = ControlState::Off,
                 gWarner = ControlState::Off, stallWarner = ControlState::Off;
    ControlMode m_flapControl = ControlMode::Manual;
    bool m_stalling = false, m_overging = false;
    double m_stallSpeed = 100;
    std::vector<double> wingStallAngles, wingLiftCoefficient;
    double maximumWingAlpha = 0, baseStallAngle = 0, alphaProt = 10, alphaFloor = 10, alphaThreshold = 2;
    double minimumStallSpeed = 30;      // knots
    double minimumStallAltitude = 100;  // ft
    double wingArea = 0, baseliftCoefficient = 0, wingLift = 0;

private:
    Memo<1> _turnBankTan;  // of the bank limit, a setting

public:
    StabilityAugmentation m_stabilityAugmentation;
    CommandAugmentation m_commandAugmentation;
    Autopilot m_autopilot;
    AutoThrottle m_throttleAugmentation;
    // The warnings' sounds and thresholds, read when a warner is on.
    engine::Ref<engine::AudioSource> stallWarnerSource, gWarnerSource;
    engine::AudioClipRef m_stallClip, m_gClip;
    float m_alarmVolume = 0.75f, m_gAlarmVolume = 0.75f;
    double gThreshold = 8.5;  // g

    void Initialize() override;
    void Compute(double dt) override;
    void EnableSceneAutopilot() override;
    void DisableSceneAutopilot() override;

    // The stall angles, lift limits and area of the main wings, refreshed every step.
    void FilterWingData();

    SkyralisCore* core() const;
    FixedController* aircraft() const;
};

}  // namespace sortie
