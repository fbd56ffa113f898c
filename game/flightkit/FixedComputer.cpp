/*
 * Runs a fixed-wing aircraft's flight computer: control laws by mode, auto-throttle, and G and
 * stall warnings. Initialize links the parts back to this computer and creates the warning sounds.
 * Each Compute reads the inputs, updates the gains, runs the laws of the current mode, then
 * collects wing limits through FilterWingData and judges the warnings from them. The scene
 * autopilot methods switch the mode that the next Compute follows.
 */
#include "game/flightkit/FixedComputer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/flightkit/FixedController.h"
#include "game/flightkit/Handler.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/flightkit/SkyralisCore.h"

namespace sortie {

namespace {
const char* ModeName(Computer::Mode m) {
    switch (m) {
        case Computer::Mode::Manual:
            return "Manual";
        case Computer::Mode::Augmented:
            return "Augmented";
        case Computer::Mode::Autonomous:
            return "Autonomous";
    }
    // Reached only by a value outside the three enumerators.
    return "";
}
}  // namespace

// Null when either the controller or its core is absent; Compute then skips the whole step.
SkyralisCore* FixedComputer::core() const {
    const Controller* root = controller.get();
    return root != nullptr ? root->m_core.get() : nullptr;
}

// Prefers the explicit link. Otherwise the cast yields null for a controller of another type, and
// FilterWingData then finds no wings.
FixedController* FixedComputer::aircraft() const {
    if (m_aircraft) return m_aircraft.get();
    return dynamic_cast<FixedController*>(controller.get());
}

void FixedComputer::Initialize() {
    // All five links are set before any part is initialized, so no part's Initialize meets an
    // unset link to this computer.
    m_commandAugmentation._flcs = this;
    m_stabilityAugmentation._flcs = this;
    m_autopilot._flcs = this;
    m_gainSystem.m_controller = this;
    m_throttleAugmentation.m_controller = this;
    m_autopilot.Initialize();
    m_gainSystem.Initialize();
    // Happens only if this augmentation is already selected; selecting it later does not pass
    // through here.
    if (m_augmentation == AugmentationType::CommandAugmentation) m_commandAugmentation.Initialize();

    engine::GameObject* sources = world().CreateGameObject("Sources", transform());
    sources->transform()->SetLocalPosition(engine::Vector3::zero());
    // Stays null unless a setup call fills it in. Each setup runs only when its warning is active
    // and has a clip, so a silent warning costs no source.
    engine::AudioSource* source = nullptr;
    if (stallWarner == ControlState::Active && m_stallClip &&
        Handler::SetupSoundSource(sources->transform(), m_stallClip, "Stall Sound Point", 100.0f, false, false,
                                  source)) {
        source->volume = m_alarmVolume;
        stallWarnerSource = source;
    }
    if (gWarner == ControlState::Active && m_gClip &&
        Handler::SetupSoundSource(sources->transform(), m_gClip, "G Sound Point", 100.0f, true, false, source)) {
        source->volume = m_gAlarmVolume;
        gWarnerSource = source;
    }

    // Falls back to this object's own name when there is no controller.
    const std::string name = controller ? controller->gameObject()->name : gameObject()->name;
    // Augmented mode is logged as the kind of augmentation in use, since that decides which
    // control law runs.
    const char* mode = m_mode == Mode::Augmented
                           ? (m_augmentation == AugmentationType::CommandAugmentation ? "CommandAugmentation"
                                                                                      : "StabilityAugmentation")
                           : ModeName(m_mode);
    engine::Debug::Log("Flight computer on " + name + " is starting in " + mode + " mode");
}

void FixedComputer::Compute(double dt) {
    SkyralisCore* c = core();
    if (c == nullptr) return;
    ComputeInputs();

    const double g = c->m_atmosphere.g;
    // Dividing by a speed near zero would make the rate explode, so at 2 or below the last
    // maximumTurnRate is kept.
    if (m_Vm > 2.0) {
        const double bank = maximumTurnBank / 57.29578;
        // Rate of a level coordinated turn, g tan(bank) / V, with 57.29578 converting between
        // radians and degrees. At 30 degrees of bank, 100 m/s and g = 9.81 it is about 3.2 degrees
        // per second. The tangent is cached by bank angle.
        maximumTurnRate = g * _turnBankTan.Get({bank}, [bank] { return std::tan(bank); }) / m_Vm * 57.29578;
    }

    // Runs ahead of the control laws, so what it sets applies in the same step.
    m_gainSystem.Compute(m_KIAS, c->ρ);

    if (m_mode == Mode::Augmented) {
        if (m_augmentation == AugmentationType::CommandAugmentation) {
            m_commandAugmentation.Compute(dt);
            // Command augmentation is followed by the autopilot in the same step, while stability
            // augmentation runs without it. Manual mode runs neither.
            m_autopilot.Compute(dt);
        } else {
            m_stabilityAugmentation.Compute(dt);
        }
    } else if (m_mode == Mode::Autonomous) {
        m_autopilot.Compute(dt);
    }
    // Depends on its own switch and not on the mode, so it can also run in Manual.
    if (m_autoThrottle == ControlState::Active) m_throttleAugmentation.Compute(dt);

    // Has to come before the stall test, which uses the wing area, lift coefficient, largest wing
    // angle and alphaFloor gathered here.
    FilterWingData();

    if (gWarner == ControlState::Active && m_mode != Mode::Manual) {
        // The lowered value is stored back, so raising maximumLoadFactor later does not bring the
        // old threshold back.
        gThreshold = std::min(gThreshold, maximumLoadFactor);
        // The positive limit is adjustable, the negative one fixed at -3.
        m_overging = c->n > gThreshold || c->n < -3.0;
        if (engine::AudioSource* s = gWarnerSource.get()) {
            // Copied on every step, so a change of m_gAlarmVolume is heard while the alarm sounds.
            s->volume = m_gAlarmVolume;
            // Checking isPlaying avoids restarting the sound on every step of a long overload.
            if (m_overging && !s->isPlaying()) s->Play();
            if (!m_overging && s->isPlaying()) s->Stop();
        }
    }

    // The lift equation's factor 2: V = sqrt(2 L / (ρ S CL)).
    const float weight = controller ? controller->currentWeight : 0.0f;
    // The lift needed at the present load factor, with currentWeight used as a mass. The absolute
    // value keeps the root below real in negative G.
    wingLift = std::abs(c->n) * weight * 9.81;
    // At load factor 1, mass 1000, density 1.225, area 16 and coefficient 1.5 this is sqrt(19620 /
    // 29.4), about 25.8 m/s. Load factor 4 doubles it.
    m_stallSpeed = std::sqrt(2.0 * wingLift / (c->ρ * wingArea * baseliftCoefficient));
    const bool atStallSpeed = std::abs(static_cast<float>(m_stallSpeed) - static_cast<float>(c->V)) <=
                              std::max(1e-6f * std::abs(static_cast<float>(c->V)), 1e-6f);
    // Height and speed must both exceed their floors, so a parked or slowly rolling aircraft gives
    // no warning. The floors are in feet and knots and are converted to metres and m/s: 50 knots
    // becomes 25.7 m/s.
    m_stalling = c->z > minimumStallAltitude / 3.2808 && c->V > minimumStallSpeed / 1.94384 &&
                 (std::abs(maximumWingAlpha) >= std::abs(alphaFloor) || atStallSpeed);
    if (stallWarner == ControlState::Active && m_stalling) {
        // Unlike the G alarm, this one is only started here, not stopped; it is played again if it
        // has ended while the stall lasts.
        if (engine::AudioSource* s = stallWarnerSource.get(); s != nullptr && !s->isPlaying()) s->Play();
    }
}

void FixedComputer::FilterWingData() {
    // The lists and the area are rebuilt on each call; without clearing, they would grow with
    // every step.
    wingStallAngles.clear();
    wingLiftCoefficient.clear();
    wingArea = 0.0;
    // A low starting value, so that the first wing's angle normally replaces it.
    maximumWingAlpha = -90.0;
    if (FixedController* a = aircraft()) {
        for (const auto& ref : a->m_wings) {
            const SkyralisAerofoil* wing = ref.get();
            if (wing == nullptr) continue;
            // Taken before the type filter, so aerofoils that are not wings count toward the
            // largest angle too. Area and stall limits come only from wings with both a root and a
            // tip airfoil.
            maximumWingAlpha = std::max(maximumWingAlpha, wing->m_maximumAOA);
            if (wing->m_foilType != SkyralisAerofoil::AerofoilType::Wing || !wing->rootAirfoil || !wing->tipAirfoil)
                continue;
            wingStallAngles.push_back(wing->rootAirfoil->stallAngle);
            wingStallAngles.push_back(wing->tipAirfoil->stallAngle);
            wingLiftCoefficient.push_back(wing->rootAirfoil->upperLiftLimit);
            wingLiftCoefficient.push_back(wing->tipAirfoil->upperLiftLimit);
            wingArea += wing->m_area;
        }
    }
    if (!wingStallAngles.empty()) {
        // The section that stalls first sets the limit: 16 and 14 degrees give 14. The
        // coefficient's minimum is sought separately, so it may come from another section.
        baseStallAngle = *std::min_element(wingStallAngles.begin(), wingStallAngles.end());
        baseliftCoefficient = *std::min_element(wingLiftCoefficient.begin(), wingLiftCoefficient.end());
    }
    // A stall angle of zero or above 90 is unusable, so both values are replaced as a pair: 15
    // degrees and 1.5.
    if (baseStallAngle == 0.0 || baseStallAngle > 90.0) {
        baseStallAngle = 15.0;
        baseliftCoefficient = 1.5;
    }
    // Sixty percent of the stall angle: 15 degrees gives 9.
    alphaProt = baseStallAngle * 0.6;
    // Comes from the configured threshold, not from the wings, and its sign does not matter.
    alphaFloor = std::abs(alphaThreshold);
}

// Expects to be paired with DisableSceneAutopilot. A second enable in a row would store Autonomous
// as the mode to return to.
void FixedComputer::EnableSceneAutopilot() {
    if (controller) controller->m_sceneAutopilotState = Controller::SceneAutopilotState::Active;
    // Saved before the mode is overwritten, so that DisableSceneAutopilot can restore it.
    m_modeStorage = m_mode;
    m_mode = Mode::Autonomous;
    m_autopilot.m_lateralMode = Autopilot::LateralMode::HeadingHold;
    m_autopilot.m_longitudinalMode = Autopilot::LongitudinalMode::AltitudeHold;
    m_autoThrottle = ControlState::Active;
}

// Switches auto-throttle off even if it was on before the scene autopilot took over. The autopilot
// keeps its heading and altitude hold modes.
void FixedComputer::DisableSceneAutopilot() {
    if (controller) controller->m_sceneAutopilotState = Controller::SceneAutopilotState::Off;
    m_autoThrottle = ControlState::Off;
    m_mode = m_modeStorage;
}

}  // namespace sortie

// Registered under an explicit name without the sortie namespace. The link _flcs is not listed,
// since Initialize sets it.
SORTIE_RECORD_AS(sortie::FixedComputer::CommandAugmentation, "FixedComputer::CommandAugmentation") {
    using A = sortie::FixedComputer::CommandAugmentation;
    c.Field("m_commandPreset", &A::m_commandPreset);
    c.Field("m_maximumRollRate", &A::m_maximumRollRate);
    c.Field("rollBreakPoint", &A::rollBreakPoint);
    c.Field("pitchBreakPoint", &A::pitchBreakPoint);
    c.Field("m_flapLimit", &A::m_flapLimit);
    c.Field("yawStabilizerFactor", &A::yawStabilizerFactor);
}

SORTIE_RECORD_AS(sortie::FixedComputer::StabilityAugmentation::SASAuthorityLimit,
                 "FixedComputer::StabilityAugmentation::SASAuthorityLimit") {
    using L = sortie::FixedComputer::StabilityAugmentation::SASAuthorityLimit;
    c.Field("m_leveler", &L::m_leveler);
    c.Field("m_rateLimiter", &L::m_rateLimiter);
    c.Field("m_attitudeRateLimiter", &L::m_attitudeRateLimiter);
}

SORTIE_RECORD_AS(sortie::FixedComputer::StabilityAugmentation, "FixedComputer::StabilityAugmentation") {
    using S = sortie::FixedComputer::StabilityAugmentation;
    c.Field("ρ0", &S::ρ0);
    c.Field("m_rollBreakout", &S::m_rollBreakout);
    c.Field("m_pitchBreakout", &S::m_pitchBreakout);
    c.Field("m_pitchSAS", &S::m_pitchSAS);
    c.Field("m_pitchLeveler", &S::m_pitchLeveler);
    c.Field("m_pitchRateLimiter", &S::m_pitchRateLimiter);
    c.Field("m_pitchAttitudeRateLimiter", &S::m_pitchAttitudeRateLimiter);
    c.Field("m_rollSAS", &S::m_rollSAS);
    c.Field("m_rollLeveler", &S::m_rollLeveler);
    c.Field("m_rollRateLimiter", &S::m_rollRateLimiter);
    c.Field("m_rollAttitudeRateLimiter", &S::m_rollAttitudeRateLimiter);
    c.Field("m_pitchSASLimit", &S::m_pitchSASLimit);
    c.Field("m_rollSASLimit", &S::m_rollSASLimit);
    c.Field("m_pitchAuthorityLimits", &S::m_pitchAuthorityLimits);
    c.Field("m_rollAuthorityLimits", &S::m_rollAuthorityLimits);
    c.Field("τθ", &S::τθ);
    c.Field("τq", &S::τq);
    c.Field("τδθ", &S::τδθ);
    // The last letter here is the Cyrillic ф, not the Greek φ, as in the other ф names of this
    // record. Text that refers to the field must use the same character.
    c.Field("τф", &S::τф);
    c.Field("τp", &S::τp);
    c.Field("τδф", &S::τδф);
    c.Field("Kθ", &S::Kθ);
    c.Field("Kq", &S::Kq);
    c.Field("Kδθ", &S::Kδθ);
    c.Field("Kф", &S::Kф);
    c.Field("Kp", &S::Kp);
    c.Field("Kδф", &S::Kδф);
    c.Field("m_groundYawGain", &S::m_groundYawGain);
}

SORTIE_RECORD_AS(sortie::FixedComputer::Autopilot, "FixedComputer::Autopilot") {
    using A = sortie::FixedComputer::Autopilot;
    c.Field("m_lateralMode", &A::m_lateralMode);
    c.Field("m_longitudinalMode", &A::m_longitudinalMode);
    c.Field("m_rollRateSolver", &A::m_rollRateSolver);
    c.Field("m_pitchRateSolver", &A::m_pitchRateSolver);
    c.Field("m_yawRateSolver", &A::m_yawRateSolver);
    c.Field("m_groundAngleSolver", &A::m_groundAngleSolver);
    c.Field("m_bankGain", &A::m_bankGain);
    c.Field("m_headingGain", &A::m_headingGain);
    c.Field("m_turnGain", &A::m_turnGain);
    c.Field("m_pitchGain", &A::m_pitchGain);
    c.Field("m_climbGain", &A::m_climbGain);
    c.Field("m_climbGainWashout", &A::m_climbGainWashout);
    c.Field("m_altitudeGain", &A::m_altitudeGain);
    c.Field("m_altitudeIntegral", &A::m_altitudeIntegral);
    c.Field("m_altitudeWindup", &A::m_altitudeWindup);
    c.Field("m_altitudeGainWashout", &A::m_altitudeGainWashout);
    c.Field("m_takeoffSpeed", &A::m_takeoffSpeed);
}

// The link m_controller is left out, because Initialize sets it.
SORTIE_RECORD_AS(sortie::FixedComputer::AutoThrottle, "FixedComputer::AutoThrottle") {
    using T = sortie::FixedComputer::AutoThrottle;
    c.Field("m_throttleSolver", &T::m_throttleSolver);
    c.Field("m_pitchSolver", &T::m_pitchSolver);
    c.Field("m_mixtureSolver", &T::m_mixtureSolver);
    c.Field("m_ratedRPM", &T::m_ratedRPM);
    c.Field("m_ratedAF", &T::m_ratedAF);
}

// Beside its own fields this registration takes in the Computer base and names two methods.
// Results that Compute works out, such as m_stallSpeed and maximumTurnRate, are not listed.
SORTIE_REGISTER_AS(sortie::FixedComputer, "FixedComputer") {
    using F = sortie::FixedComputer;
    c.Base<sortie::Computer>();
    c.Field("m_augmentation", &F::m_augmentation);
    c.Field("m_speedbrake", &F::m_speedbrake);
    c.Field("m_stabilityAugmentation", &F::m_stabilityAugmentation);
    c.Field("m_commandAugmentation", &F::m_commandAugmentation);
    c.Field("m_autopilot", &F::m_autopilot);
    c.Field("m_throttleAugmentation", &F::m_throttleAugmentation);
    c.Field("m_lateralAutopilot", &F::m_lateralAutopilot);
    c.Field("m_longitudinalAutopilot", &F::m_longitudinalAutopilot);
    c.Field("m_autoThrottle", &F::m_autoThrottle);
    c.Field("m_autoSlat", &F::m_autoSlat);
    c.Field("bankLimiter", &F::bankLimiter);
    c.Field("gLimiter", &F::gLimiter);
    c.Field("gWarner", &F::gWarner);
    c.Field("stallWarner", &F::stallWarner);
    c.Field("m_flapControl", &F::m_flapControl);
    c.Field("m_stallClip", &F::m_stallClip);
    c.Field("m_gClip", &F::m_gClip);
    c.Field("m_alarmVolume", &F::m_alarmVolume);
    c.Field("m_gAlarmVolume", &F::m_gAlarmVolume);
    c.Field("gThreshold", &F::gThreshold);
    c.Field("alphaThreshold", &F::alphaThreshold);
    c.Field("minimumStallSpeed", &F::minimumStallSpeed);
    c.Field("minimumStallAltitude", &F::minimumStallAltitude);
    c.Method("EnableSceneAutopilot", &F::EnableSceneAutopilot);
    c.Method("DisableSceneAutopilot", &F::DisableSceneAutopilot);
}
