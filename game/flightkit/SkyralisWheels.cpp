/*
 * Steers, brakes and senses the ground for a set of wheel colliders. Initialize needs the aircraft
 * and records the rest poses and the steering axis. ComputeUpdate then works out one steering
 * angle for the frame and goes through the wheels, updating the controller's ground state, the
 * brake and the steering of each. The brake commands only change brakeState, which reaches the
 * colliders at the next ComputeUpdate.
 */
#include "game/flightkit/SkyralisWheels.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/flightkit/Computer.h"
#include "game/flightkit/Controller.h"

namespace sortie {

namespace {
// Brings an angle of any size into -180..180: 725 becomes 5, 270 becomes -90. fmod keeps the sign
// of its input, hence the two corrections.
double Fold(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}
}  // namespace

void SkyralisWheels::Start() {
    // Evaluation: the wheels set themselves up without an aircraft controller stepping them.
    if (evaluate && !initialized) Initialize();
}

void SkyralisWheels::Initialize() {
    if (!aircraft) return;
    switch (rotationAxis) {
        case RotationAxis::X:
            steerAxis = engine::Vector3::right();
            break;
        case RotationAxis::Y:
            steerAxis = engine::Vector3::up();
            break;
        case RotationAxis::Z:
            steerAxis = engine::Vector3::forward();
            break;
    }
    // The axle's rest rotation, on which each later steering angle is built.
    if (steeringAxle) baseAxleRotation = steeringAxle->localRotation();
    // Cleared first so that a second set-up does not list the colliders twice. They come from the
    // aircraft's children, not from wheelSystem, so GroundCheck can also see wheels that are not
    // steered or braked here.
    wheelColliders.clear();
    for (engine::WheelCollider* w : aircraft->GetComponentsInChildren<engine::WheelCollider>())
        wheelColliders.emplace_back(w);
    for (WheelSystem& wheel : wheelSystem) {
        if (!wheel.wheelModel) continue;
        wheel.initialWheelPosition = wheel.wheelModel->localPosition();
        wheel.initialWheelRotation = wheel.wheelModel->localRotation();
    }
    initialized = true;
}

void SkyralisWheels::ComputeUpdate() {
    Controller* root = controller.get();
    if (!initialized || root == nullptr) return;
    // Each reference is read once for its uses here.
    const Computer* flcs = root->m_flcs.get();
    // In autonomous mode currentSteerAngle is not worked out from the pilot's inputs; the value it
    // already holds is applied below.
    const bool autonomous = flcs != nullptr && flcs->m_mode == Computer::Mode::Autonomous;
    if (!autonomous) {
        // With the defaults, a yaw input of 0.5 gives 3 degrees and a full tiller 40; their sum of
        // 43 is cut to 40. The maxima must not be negative, since std::clamp needs its lower bound
        // at or below the upper one.
        const float rudder = pedalLinkageEngaged ? std::clamp(root->yawInput() * maximumRudderSteer,
                                                              -maximumRudderSteer, maximumRudderSteer)
                                                 : 0.0f;
        const float tiller =
            std::clamp(root->_tillerInput * maximumTillerSteer, -maximumTillerSteer, maximumTillerSteer);
        currentSteerAngle = std::clamp(rudder + tiller, -maximumSteerAngle, maximumSteerAngle);
        if (invertAxleRotation) currentSteerAngle = -currentSteerAngle;
    }
    engine::Rigidbody* body = aircraft.get();
    aircraftSpeed = body != nullptr ? body->velocity().magnitude() : 0.0f;

    for (WheelSystem& wheel : wheelSystem) {
        engine::WheelCollider* collider = wheel.collider.get();
        if (collider == nullptr) continue;
        const bool contact = collider->isGrounded();
        // Acts only on a change of contact, when the present heading also becomes the yaw command.
        // The fold keeps that command in -180..180.
        if (root->m_grounded != contact) {
            if (root->m_flcs) root->m_flcs->m_commands.m_commandYawAngle = Fold(root->transform()->eulerAngles().y);
            root->m_grounded = contact;
        }
        Brake(wheel, *collider);
        if (activateSteering) {
            actualSteer = currentSteerAngle;
            if (wheel.steerable) collider->steerAngle = actualSteer;
            // The axle turns only while this wheel touches the ground, and otherwise keeps its
            // last rotation. Starting from the rest rotation keeps the angle from adding up frame
            // after frame.
            if (engine::Transform* axle = contact ? steeringAxle.get() : nullptr)
                axle->SetLocalRotation(baseAxleRotation * engine::Quaternion::AngleAxis(actualSteer, steerAxis));
        }
    }
}

// Steerable wheels are never braked; they supply the reference speed in steerWheelRPM. Their place
// in wheelSystem therefore matters: braked wheels listed after them compare with this frame's
// speed, those listed before with the last frame's.
void SkyralisWheels::Brake(WheelSystem& wheel, engine::WheelCollider& collider) {
    wheel.wheelRPM = collider.rpm();
    if (wheel.steerable) {
        collider.brakeTorque = 0.0f;
        steerWheelRPM = wheel.wheelRPM;
        return;
    }
    // A wheel turning at half the nose wheel's speed or less is skidding: its brake lets go for the frame.
    const bool skidding = wheel.wheelRPM <= steerWheelRPM * 0.5f && steerWheelRPM > 20.0f;
    if (skidding || brakeState == BrakeState::Disengaged) {
        collider.brakeTorque = 0.0f;
        collider.motorTorque = 0.001f;
    } else {
        collider.brakeTorque = brakeTorque;
        collider.motorTorque = 0.0f;
    }
}

// A missing aircraft is logged, while a set-up that has not run yet refuses the command silently.
bool SkyralisWheels::Ready() const {
    if (!aircraft) {
        engine::Debug::LogError("Aircraft for " + gameObject()->name + " has not been assigned");
        return false;
    }
    return initialized;
}

void SkyralisWheels::EngageBrakes() {
    if (Ready()) brakeState = BrakeState::Engaged;
}

void SkyralisWheels::ReleaseBrakes() {
    if (Ready()) brakeState = BrakeState::Disengaged;
}

void SkyralisWheels::ToggleBrakes() {
    if (Ready()) brakeState = brakeState == BrakeState::Engaged ? BrakeState::Disengaged : BrakeState::Engaged;
}

// One wheel in contact is enough. References that no longer point to a collider are skipped, and
// an empty list counts as airborne.
bool SkyralisWheels::GroundCheck() const {
    for (const auto& w : wheelColliders)
        if (w && w->isGrounded()) return true;
    return false;
}

}  // namespace sortie

SORTIE_RECORD_AS(sortie::SkyralisWheels::WheelSystem, "SkyralisWheels::WheelSystem") {
    using W = sortie::SkyralisWheels::WheelSystem;
    c.Field("Identifier", &W::Identifier);
    c.Field("collider", &W::collider);
    c.Field("wheelModel", &W::wheelModel);
    c.Field("rotationWheelAxis", &W::rotationWheelAxis);
    c.Field("steerable", &W::steerable);
}

// controller and aircraft are not among these fields, so code has to assign them before Initialize
// and ComputeUpdate can do their work.
SORTIE_REGISTER_AS(sortie::SkyralisWheels, "SkyralisWheels") {
    using S = sortie::SkyralisWheels;
    c.Field("wheelSystem", &S::wheelSystem);
    c.Field("showWheels", &S::showWheels);
    c.Field("evaluate", &S::evaluate);
    c.Field("brakeState", &S::brakeState);
    c.Field("brakeTorque", &S::brakeTorque);
    c.Field("maximumRudderSteer", &S::maximumRudderSteer);
    c.Field("maximumTillerSteer", &S::maximumTillerSteer);
    c.Field("maximumSteerAngle", &S::maximumSteerAngle);
    c.Field("pedalLinkageEngaged", &S::pedalLinkageEngaged);
    c.Field("steeringAxle", &S::steeringAxle);
    c.Field("rotationAxis", &S::rotationAxis);
    c.Field("invertAxleRotation", &S::invertAxleRotation);
    c.Field("activateSteering", &S::activateSteering);
    c.Field("AntiRoll", &S::AntiRoll);
    c.Method("EngageBrakes", &S::EngageBrakes);
    c.Method("ReleaseBrakes", &S::ReleaseBrakes);
    c.Method("ToggleBrakes", &S::ToggleBrakes);
}
