/*
 * Turns the core's power factors into thrust, pushes the aircraft's body with it and works out the
 * fuel flow. Nothing runs until Initialize has found the computer, the controller and its
 * rigidbody. SlowCompute then steps the core and stores engineThrust and thrustFactor, and Compute
 * applies those stored values on physics steps until the next SlowCompute replaces them. The
 * afterburner switches only set a flag in the core, which the next SlowCompute reads.
 */
#include "game/flightkit/SkyralisTurbofan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/ParentPose.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/foundation/UtilityFunctions.h"

namespace sortie {

namespace {
// One NaN or infinite component is enough to fail the whole vector.
bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void SkyralisTurbofan::Initialize() {
    if (!computer) {
        engine::Debug::LogError("Prerequisites not met on Engine " + gameObject()->name + "....Core not connected");
        allOk = false;
    } else if (!controller || !controller->m_rigidbody) {
        engine::Debug::LogError("Prerequisites not met on Engine " + gameObject()->name + "....Aircraft not connected");
        allOk = false;
    } else {
        allOk = true;
    }
    // A failed check leaves before initialized is set, so SlowCompute and Compute keep returning
    // at once.
    if (!allOk) return;
    core.engine = transform();
    // Reheat needs both an afterburning system and a mixed-flow engine. These flags are set before
    // core.Initialize so that it can already rely on them.
    core.canUseAfterburner = reheatSystem == ReheatSystem::Afterburning && engineType == EngineType::Mixed;
    core.reverseThrustAvailable = reverseThrustMode == ReverseThrust::Available;
    core.Initialize(controller.get(), intakePoint.get());
    initialized = true;
}

void SkyralisTurbofan::SlowCompute() {
    if (!initialized) return;
    core.Compute();
    AnalyseThermodynamics();
    // The sign of reverse thrust lives here and engineThrust stays positive, which the test in
    // Compute needs. At 50 percent and a factor of 0.6 this gives -0.3, so 80000 N becomes a push
    // of 24000 N the other way.
    thrustFactor = core.reverseThrustAvailable && core.reverseThrustEngaged
                       ? -(core.reverseThrustPercentage * core.reverseThrustFactor) / 100.0f
                       : 1.0f;
}

// With the default ratings, factors adding up to 1 give 80 kN at height 0, and factors adding up
// to 2 would give 160 but are capped at 130. The dry flow is then 80 * 80 / 3600, about 1.78 kg/s.
void SkyralisTurbofan::AnalyseThermodynamics() {
    const double ρ0 = UtilityFunctions::rho0;
    const SkyralisCore* air = computer.get();
    const double h = air != nullptr ? air->m_height : 0.0;
    // Held at zero so that great height cannot turn the thrust negative.
    const double f = std::max(0.0, ρ0 - altitudeEffect * h / 10000.0);
    // The cap comes before the height factor, so the greatest thrust falls with height too.
    const double T = std::min(static_cast<double>(baseThrust_kN) * (core.coreFactor + core.burnerFactor),
                              static_cast<double>(afterBunerThrust_kN)) *
                     f / ρ0;
    TSFC = core.afterburnerOperative ? wetFuelConsumptionRate : fuelConsumptionRate;
    currentThrust = static_cast<float>(T);
    engineThrust = static_cast<float>(1000.0 * T);
    if (T > 1.0) mf = static_cast<float>(T * TSFC / 3600.0);
}

void SkyralisTurbofan::Compute(float dt, const engine::Vector3* centre) {
    if (!initialized) return;
    const Controller* root = controller.get();
    engine::Rigidbody* body = root != nullptr ? root->m_rigidbody.get() : nullptr;
    const engine::Transform* exitAt = exitPoint.get();
    if (engineThrust > 0.0f && std::isfinite(engineThrust) && body != nullptr && exitAt != nullptr) {
        // The exit point's pose is read for the push only.
        const engine::Transform& exit = *exitAt;
        const bool keep = SkyralisCore::keepStepWork;
        const engine::Vector3 at = keep ? PositionFromParent(exit) : exit.position();
        const engine::Vector3 force = (keep ? RotationFromParent(exit) * engine::Vector3::forward() : exit.forward()) *
                                      (engineThrust * thrustFactor);
        // A force at a point equals the same force at the centre of mass plus the torque of its
        // lever arm, so both calls are needed together. A centre from an earlier step would give a
        // wrong arm.
        if (centre != nullptr && Finite(force) && Finite(at)) {
            // The general push's force and torque about the centre, without working the centre out again.
            body->AddForce(force);
            body->AddTorque(engine::Vector3::Cross(at - *centre, force));
        } else {
            body->AddForceAtPosition(force, at);
        }
    }
    // Closes a share of the gap to the target on each step, 0.001 of it at dt = 0.02. The clamp
    // stops a very long step from overshooting. This also runs without thrust, so the temperature
    // keeps following the target.
    EGT += std::clamp(0.05f * dt, 0.0f, 1.0f) * (core.EGT_target - EGT);
}

void SkyralisTurbofan::EngageAfterburner() {
    if (reheatSystem == ReheatSystem::Afterburning && !core.reverseThrustEngaged) core.afterburnerOperative = true;
}

void SkyralisTurbofan::ToggleAfterburner() {
    if (reheatSystem == ReheatSystem::Afterburning) core.afterburnerOperative = !core.afterburnerOperative;
}

// Runs as a coroutine: it gives up control at the wait and clears both requests when resumed,
// whichever of them was set.
engine::Routine SkyralisTurbofan::ReturnIgnition() {
    co_await engine::Seconds(0.5f);
    core.start = false;
    core.shutdown = false;
}

}  // namespace sortie

// Only settings, references and the core are listed as fields. Results such as engineThrust, TSFC
// and EGT are worked out again by the step methods.
SORTIE_REGISTER_AS(sortie::SkyralisTurbofan, "SkyralisTurbofan") {
    using T = sortie::SkyralisTurbofan;
    c.Field("engineType", &T::engineType);
    c.Field("intakeType", &T::intakeType);
    c.Field("reheatSystem", &T::reheatSystem);
    c.Field("reverseThrustMode", &T::reverseThrustMode);
    c.Field("intakePoint", &T::intakePoint);
    c.Field("exitPoint", &T::exitPoint);
    c.Field("fanExhaustPoint", &T::fanExhaustPoint);
    c.Field("controller", &T::controller);
    c.Field("computer", &T::computer);
    c.Field("core", &T::core);
    c.Field("baseThrust_kN", &T::baseThrust_kN);
    c.Field("afterBunerThrust_kN", &T::afterBunerThrust_kN);
    c.Field("altitudeEffect", &T::altitudeEffect);
    c.Field("fuelConsumptionRate", &T::fuelConsumptionRate);
    c.Field("wetFuelConsumptionRate", &T::wetFuelConsumptionRate);
    c.Method("ReturnIgnition", &T::ReturnIgnition);
    c.Method("EngageAfterburner", &T::EngageAfterburner);
    c.Method("DisEngageAfterburner", &T::DisEngageAfterburner);
}
