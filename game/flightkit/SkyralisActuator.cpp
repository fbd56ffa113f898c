/*
 * Moves a level towards a commanded end and shows it by playing one animator state at that
 * normalized time. Engage and disengage requests pass through one gate that sets the target;
 * Compute then moves the level each step, plays the pose and turns an arrival into a new state.
 * Nothing moves until Initialize has found an animator. The target is also a public field, so code
 * that writes it directly gets travel without a flagged movement.
 */
#include "game/flightkit/SkyralisActuator.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "game/flightkit/SameText.h"

namespace sortie {

void SkyralisActuator::Start() {
    if (evaluate) Initialize();
}

// Without an animator initialized stays false, which makes Command and Compute return at once.
void SkyralisActuator::Initialize() {
    if (!actuatorAnimator) {
        engine::Debug::LogError("Animator for " + gameObject()->name + " has not been assigned");
        return;
    }
    if (actuatorMode == ActuatorMode::DefaultOpen) actuatorState = ActuatorState::Engaged;
    initialized = true;
}

void SkyralisActuator::Command(float target) {
    // A command that comes during a flagged movement is dropped, not queued.
    if (!activate || !initialized || engaged) return;
    targetActuationLevel = target;
    // A movement counts only from the far end; a half-way actuator still travels but raises no flag.
    const bool away = target == 0.0f ? currentActuationLevel > 0.99f : currentActuationLevel < 0.01f;
    if (away) engaged = true;
}

void SkyralisActuator::EngageActuator() {
    Command(invertMotion ? 1.0f : 0.0f);
}

void SkyralisActuator::DisengageActuator() {
    Command(invertMotion ? 0.0f : 1.0f);
}

[[gnu::noinline]] int SkyralisActuator::StateHash() {
    // Until the first Rehash stateHash_ holds no real hash, so matching names alone are not
    // enough.
    return !hashed_ || hashedName_ != animationName ? Rehash() : stateHash_;
}

[[gnu::noinline]] int SkyralisActuator::Rehash() {
    hashedName_ = animationName;
    stateHash_ = engine::Animator::StringToHash(animationName);
    hashed_ = true;
    return stateHash_;
}

void SkyralisActuator::Compute(float dt) {
    if (!initialized) return;
    if (currentActuationLevel != targetActuationLevel) {
        // At speed 0.2, multiplier 1 and dt 0.02 the step is 0.004; a gap of 0.003 then lands
        // exactly on the target, so the level neither overshoots nor hunts around it.
        const float step = actuationSpeed * dt * multiplier;
        const float gap = targetActuationLevel - currentActuationLevel;
        currentActuationLevel =
            std::abs(gap) <= step ? targetActuationLevel : currentActuationLevel + (gap > 0.0f ? step : -step);
    }
    if (engine::Animator* animator = actuatorAnimator.get()) {
        const int hash = !quickNameCheck                                   ? StateHash()
                         : hashed_ && SameText(hashedName_, animationName) ? stateHash_
                                                                           : Rehash();
        // Played at rest too, so the pose follows a level set from elsewhere.
        animator->Play(hash, animationLayer, currentActuationLevel);
    }
    if (actuatorType == ActuatorType::EngineNozzle || actuatorType == ActuatorType::ControlSurface || !engaged) return;
    const bool closeMode = actuatorMode == ActuatorMode::DefaultClose;
    // The flag drops within 0.05 of the end, while the level still travels the remainder in later
    // steps. Level 0 means Engaged for a default-open actuator and Disengaged for a default-close
    // one.
    if (targetActuationLevel == 0.0f && currentActuationLevel <= 0.05f) {
        engaged = false;
        actuatorState = closeMode ? ActuatorState::Disengaged : ActuatorState::Engaged;
    } else if (targetActuationLevel == 1.0f && currentActuationLevel >= 0.95f) {
        engaged = false;
        actuatorState = closeMode ? ActuatorState::Engaged : ActuatorState::Disengaged;
    }
}

}  // namespace sortie

// The initialized and engaged flags and the kept hash are not registered; they are worked out at
// run time.
SORTIE_REGISTER_AS(sortie::SkyralisActuator, "SkyralisActuator") {
    using A = sortie::SkyralisActuator;
    c.Field("actuatorState", &A::actuatorState);
    c.Field("actuatorMode", &A::actuatorMode);
    c.Field("actuatorType", &A::actuatorType);
    c.Field("actuatorAnimator", &A::actuatorAnimator);
    c.Field("animationName", &A::animationName);
    c.Field("animationLayer", &A::animationLayer);
    c.Field("currentActuationLevel", &A::currentActuationLevel);
    c.Field("targetActuationLevel", &A::targetActuationLevel);
    c.Field("actuationSpeed", &A::actuationSpeed);
    c.Field("multiplier", &A::multiplier);
    c.Field("invertMotion", &A::invertMotion);
    c.Field("activate", &A::activate);
    c.Field("evaluate", &A::evaluate);
    c.Method("EngageActuator", &A::EngageActuator);
    c.Method("DisengageActuator", &A::DisengageActuator);
}
