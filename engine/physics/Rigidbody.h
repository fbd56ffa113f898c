#pragma once

#include <cmath>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Setting.h"

namespace sortie::engine {

namespace detail {
struct BodyRec;
}

// A simulated body. Its colliders are those on its object and on descendants up to the next body below.
// Forces added between two steps accumulate and act at the next step; velocities are kept here, so they can be
// read and written while the object is inactive.
//
// The body starts on a cache line of its own, and its record and the settings the step reads for every body share
// the first line after the component's fields.
class alignas(64) Rigidbody : public Component {
    detail::BodyRec* rec_ = nullptr;

public:
    Setting<float, Rigidbody> mass{this, 1.0f};  // kg
    float drag = 0.0f;                           // 1/s: v <- v * max(0, 1 - drag * dt) each step
    float angularDrag = 0.05f;                   // 1/s, the same law for the angular velocity
    bool useGravity = true;
    Setting<bool, Rigidbody> isKinematic{this, false};
    bool detectCollisions = true;
    Setting<RigidbodyConstraints, Rigidbody> constraints{this, RigidbodyConstraints::None};
    Setting<CollisionDetectionMode, Rigidbody> collisionDetectionMode{this, CollisionDetectionMode::Discrete};
    float maxAngularVelocity = 7.0f;  // rad/s

    void OnEnable() override;
    void OnDisable() override;

    // Velocity of the centre of mass in world space, m/s; angular velocity in world space, rad/s.
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& w);

    // Centre of mass in the body's local space; set explicitly, or recomputed from the colliders.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments in body axes, kg·m²; computed from the colliders unless set.
    Vector3 inertiaTensor() const { return inertiaTensor_; }
    void SetInertiaTensor(const Vector3& principal);
    void ResetInertiaTensor();

    // Teleports: the body and its transform move at once, velocities kept.
    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Kinematic motion to a pose over the next step (contacts see the motion as a velocity).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    // A body at rest for a short while sleeps: it is not simulated until a force, a velocity, a move of its
    // transform, a touch of an awake body, a change of its settings or joints, or WakeUp wakes it. Kinematic and
    // welded bodies never sleep.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // Internal: a setting of this body was written with a new value.
    void SettingEdited();

    // Internal: the simulation's record, and what it reads and clears each step.
    detail::BodyRec* rec() const { return rec_; }
    void SetRec(detail::BodyRec* rec) { rec_ = rec; }
    struct Accumulated {
        Vector3 force, acceleration, impulse, velocityChange;  // linear, world space
        Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
        bool any = false;
    };
    Accumulated& accumulated() { return acc_; }
    const Accumulated& accumulated() const { return acc_; }
    void StoreState(const Vector3& v, const Vector3& w) {
        velocity_ = v;
        angularVelocity_ = w;
    }
    void StoreMassProperties(const Vector3& com, const Vector3& inertia) {
        if (!customCenterOfMass_) centerOfMass_ = com;
        if (!customInertia_) inertiaTensor_ = inertia;
    }
    bool customCenterOfMass() const { return customCenterOfMass_; }
    bool customInertia() const { return customInertia_; }
    bool TakeMove(Vector3& p, Quaternion& q);

private:
    void MarkMassChanged();
    // Inline: every force and torque passes here, and a bad one is rare.
    bool Finite(const Vector3& v, const char* what) const {
        return (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) || Refuse(v, what);
    }
    bool Refuse(const Vector3& v, const char* what) const;  // reports and returns false

    // On the line after the settings': what the step reads and writes of every body, a welded one's inertia
    // before its centre of mass (a welded body's step takes the centre from its record), so that a welded body's
    // step reads two lines of it and no more.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 inertiaTensor_{0.1f, 0.1f, 0.1f};
    Vector3 centerOfMass_;
    bool customCenterOfMass_ = false;
    bool customInertia_ = false;
    Accumulated acc_;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
};

}  // namespace sortie::engine
