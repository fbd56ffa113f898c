/*
 * Runs one engine's start, running and shutdown states and derives its power, RPM, exhaust
 * temperature target and nozzle target. Compute is the entry point: it calls AnalyseCore, which
 * ramps the power, gathers shutdown causes, lets StateStep choose the RPM target and then eases
 * the RPM toward it. Requests travel as flags: StartEngine and ShutDownEngine raise start and
 * shutdown, and the next StateStep acts on them. Initialize has to come first, because AnalyseCore
 * does nothing without a controller.
 */
#include "game/flightkit/EngineCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/SkyralisCore.h"

namespace sortie {

void EngineCore::Initialize(Controller* owner, engine::Transform* intake) {
    controller = owner;
    intakeFan = intake;
    gFactor = 1.0f;
    // The band is worked out once: 1000 RPM with 3 % allowance gives 970 to 1030. A later change
    // of functionalRPM or overspeedAllowance does not move it.
    minimumRPM = functionalRPM * (1.0f - overspeedAllowance / 100.0f);
    maximumRPM = functionalRPM * (1.0f + overspeedAllowance / 100.0f);
    nozzleTarget = 0.0f;
}

void EngineCore::StartEngine() {
    Controller* root = controller.get();
    if (root == nullptr || !root->isControllable) return;
    if (root->fuelLevel > 1.0f) {
        if (root->m_startMode == Controller::StartMode::Hot) {
            active = true;
            // AnalyseCore ramps corePower with trueCoreAcceleration before it reaches StateStep,
            // so the rate and the RPM target are set here, not a frame later.
            ActiveStep();
            clutching = false;
            CurrentEngineState = EngineState::Active;
        } else {
            start = true;
        }
    } else {
        engine::Debug::LogWarning("Engine " + engineIdentifier + " cannot start due to low fuel");
    }
}

void EngineCore::RunEngine() {
    clutching = false;
    CurrentEngineState = EngineState::Active;
}

void EngineCore::Compute() {
    // Comes first because the nozzle target reads active, coreFactor and burnerFactor, which this
    // call updates.
    AnalyseCore();
    nozzleTarget = !active ? 0.0f : (burnerFactor != 0.0f ? 1.0f : coreFactor * controlInput) - burnerFactor;
    if (SkyralisActuator* nozzle = m_actuator.get()) nozzle->targetActuationLevel = nozzleTarget;
}

// StateStep sends the same message when leaving Off and on both ways back to Off. A hot start
// skips it.
void EngineCore::Ignition() {
    // The turbofan on that object handles it; an engine object without one is reported.
    if (engine) engine->gameObject()->SendMessage("ReturnIgnition", {}, engine::SendMessageOptions::RequireReceiver);
}

void EngineCore::ActiveStep() {
    idleIntakeRPM = functionalRPM * idlePercentage / 100.0f;
    trueCoreAcceleration = baseCoreAcceleration;
    // Linear from idle to maximum: with idle 100, maximum 1030 and half throttle the target is 100
    // + 930 * 0.5 = 565 RPM.
    norminalRPM = idleIntakeRPM + (maximumRPM - idleIntakeRPM) * controlInput;
    Controller* root = controller.get();
    const SkyralisCore* core = root != nullptr ? root->m_core.get() : nullptr;
    const double mach = core != nullptr ? core->m_atmosphere.M : 0.0;
    const double machShare = mach / engineTopSpeedMACH;
    // The larger of throttle and Mach share sets the temperature. The throttle part is divided by
    // maximumRPM, so full throttle alone gives 930 / 1030 = 0.90, or a target of about 851 between
    // 400 and 900.
    const double share = std::clamp(std::max<double>((norminalRPM - idleIntakeRPM) / maximumRPM, machShare), 0.0, 1.0);
    EGT_target = static_cast<float>(EGT_idle + (EGT_max - EGT_idle) * share);
    // Stays set once raised. AnalyseCore tests it ahead of StateStep, so the shutdown follows on
    // the next frame. With a top speed of Mach 2.9 the limit is Mach 3.19.
    if (machShare > 1.1) damaged = true;
}

void EngineCore::StateStep() {
    switch (CurrentEngineState) {
        case EngineState::Off:
            if (start) {
                // Drops an old shutdown request, which would otherwise send the Starting state
                // straight back to Off.
                shutdown = false;
                clutching = true;
                active = true;
                Ignition();
                CurrentEngineState = EngineState::Starting;
            } else {
                norminalRPM = 0.0f;
                EGT_target = 0.0f;
                // A fifth of the base rate makes run-down slower: 0.25 becomes 0.05, so full
                // corePower takes 20 seconds to reach zero.
                trueCoreAcceleration = baseCoreAcceleration / 5.0f;
            }
            break;
        case EngineState::Starting:
            // Tested before clutching, so a shutdown request wins over a start in progress.
            if (shutdown) {
                clutching = false;
                active = false;
                CurrentEngineState = EngineState::Off;
                Ignition();
                norminalRPM = 0.0f;
                EGT_target = 0.0f;
            } else if (clutching) {
                trueCoreAcceleration = baseCoreAcceleration / 7.0f;
                EGT_target = EGT_startup;
                norminalRPM = functionalRPM * clutchingRPM_percent / 100.0f;
            }
            break;
        case EngineState::Active:
            if (shutdown) {
                CurrentEngineState = EngineState::Off;
                active = false;
                Ignition();
                norminalRPM = 0.0f;
                EGT_target = 0.0f;
            } else {
                ActiveStep();
            }
            break;
    }
}

void EngineCore::AnalyseCore() {
    Controller* root = controller.get();
    if (root == nullptr) return;
    const float dt = root->_timestep;
    if (!active) {
        if (corePower > 0.0f) corePower -= dt * trueCoreAcceleration;
    } else {
        // Only raises the request; StateStep further down acts on it in the same frame.
        if (root->fuelLevel < 5.0f || !root->isControllable) shutdown = true;
        if (corePower < 1.0f) corePower += dt * trueCoreAcceleration;
    }
    controlInput = std::min(controlInput, 1.0f);
    corePower = std::clamp(corePower, 0.0f, 1.0f);

    const bool burning = active && canUseAfterburner && afterburnerOperative;
    if (active) {
        if (root->fuelExhausted || damaged) shutdown = true;
    }
    // Reset on each call, so the surge ends once fuelLow clears. While it lasts, the sine moves
    // the factor between 0.2 and 0.85.
    fuelFactor = 1.0f;
    burnerFactor += burning ? dt * trueCoreAcceleration : -dt * trueCoreAcceleration;
    burnerFactor = std::clamp(burnerFactor, 0.0f, 1.0f);
    // Running dry: the engine surges.
    if (active && root->fuelLow) fuelFactor = 0.325f * std::sin(3.0f * engine::Time::time()) + 0.525f;

    // Has to precede the easing below, which uses the norminalRPM and trueCoreAcceleration chosen
    // here.
    StateStep();

    // Per frame, so over the frame's length: the spool then takes as long at any frame rate.
    const float k = std::clamp(2.0f * trueCoreAcceleration * dt, 0.0f, 1.0f);
    // Closes the share k of the gap: at rate 0.25 and 0.02 s, k is 0.01. Its limit of 1 keeps a
    // long frame from overshooting the target.
    factorRPM += k * (norminalRPM - factorRPM);
    factorRPM = std::min(factorRPM, functionalRPM * (100.0f + overspeedAllowance) / 100.0f);
    coreRPM = factorRPM * corePower * fuelFactor * gFactor;
    // Zero at idle and one at maximum; negative while coreRPM is still below idle.
    coreFactor = (coreRPM - idleIntakeRPM) / (maximumRPM - idleIntakeRPM);

    // Once the core turns, Hot is replaced by Cold. Until then Hot exempts a hot start from the
    // low-RPM shutdown below, which would stop it while it spools up from zero.
    if (coreRPM >= 10.0f) root->m_startMode = Controller::StartMode::Cold;
    if (CurrentEngineState == EngineState::Active && coreRPM < 10.0f && root->m_startMode != Controller::StartMode::Hot)
        shutdown = true;
}

}  // namespace sortie

// Lists settings and links, not run state such as corePower. The controller is absent because
// Initialize supplies it.
SORTIE_RECORD(sortie::EngineCore) {
    using E = sortie::EngineCore;
    c.Field("engineIdentifier", &E::engineIdentifier);
    c.Field("engine", &E::engine);
    c.Field("intakeFan", &E::intakeFan);
    c.Field("nozzlePivot", &E::nozzlePivot);
    c.Field("engineNumber", &E::engineNumber);
    c.Field("enginePosition", &E::enginePosition);
    c.Field("vectoringType", &E::vectoringType);
    c.Field("m_actuator", &E::m_actuator);
    c.Field("baseCoreAcceleration", &E::baseCoreAcceleration);
    c.Field("functionalRPM", &E::functionalRPM);
    c.Field("idlePercentage", &E::idlePercentage);
    c.Field("clutchingRPM_percent", &E::clutchingRPM_percent);
    c.Field("overspeedAllowance", &E::overspeedAllowance);
    c.Field("engineTopSpeedMACH", &E::engineTopSpeedMACH);
    c.Field("reverseThrustPercentage", &E::reverseThrustPercentage);
    c.Field("EGT_startup", &E::EGT_startup);
    c.Field("EGT_idle", &E::EGT_idle);
    c.Field("EGT_max", &E::EGT_max);
    c.Field("maximumPitchDeflection", &E::maximumPitchDeflection);
    c.Field("maximumRollDeflection", &E::maximumRollDeflection);
    c.Field("maximumYawDeflection", &E::maximumYawDeflection);
}
