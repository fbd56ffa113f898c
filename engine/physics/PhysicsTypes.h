#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace sortie::engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bit flags; FreezePosition and FreezeRotation combine the three axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Every layer.
constexpr int kAllLayers = ~0;
constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // out of the other collider's surface, toward this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0.0f;  // negative while penetrating
};

// What a component receives in OnCollisionEnter/Stay/Exit: the other side and the contacts.
struct Collision {
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;  // the other side's velocity minus this side's, at the first contact
    Vector3 impulse;           // total impulse the solver applied over the step
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other side's body, or nullptr for a static collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the body's transform, or the collider's when it has none
};

// Surface properties, shared by name between colliders.
struct PhysicMaterial {
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
};

struct JointSpring {
    float spring = 0.0f;          // N/m, or N·m/rad for a hinge
    float damper = 0.0f;          // N·s/m
    float targetPosition = 0.0f;  // degrees for a hinge; 0..1 of the travel for a wheel
};

struct JointLimits {
    float min = 0.0f;  // degrees
    float max = 0.0f;  // degrees
    float bounciness = 0.0f;
};

struct JointMotor {
    float targetVelocity = 0.0f;  // degrees per second
    float force = 0.0f;           // N·m
    bool freeSpin = false;
};

// Tyre force against slip: rises to the extremum, falls to the asymptote, flat beyond.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    float Evaluate(float slip) const;
};

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;  // N, the suspension's push
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

}  // namespace sortie::engine
