#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

class NavMeshSystem;

// Walks its object over the navigation mesh toward a destination: accelerates to speed, turns at angularSpeed,
// slows down to arrive (autoBraking) and stops within stoppingDistance.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;             // m/s
    float angularSpeed = 120.0f;    // degrees per second
    float acceleration = 8.0f;      // m/s²
    float stoppingDistance = 0.0f;  // m
    bool autoBraking = true;
    float radius = 0.5f;      // m
    float height = 2.0f;      // m
    float baseOffset = 0.0f;  // m from the mesh to the object's position
    bool updatePosition = true;
    bool updateRotation = true;
    int areaMask = -1;

    NavMeshAgent();
    ~NavMeshAgent() override;

    void OnEnable() override;
    void OnDisable() override;

    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped) { stopped_ = stopped; }
    void ResetPath();
    // Moves to a point on the mesh at once, dropping the path.
    bool Warp(const Vector3& position);

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v) { velocity_ = v; }
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    Vector3 steeringTarget() const { return steeringTarget_; }
    Vector3 nextPosition() const { return position_; }
    bool pathPending() const { return false; }  // paths are found at once
    bool hasPath() const { return hasPath_; }
    float remainingDistance() const { return remaining_; }
    bool isOnNavMesh() const { return onMesh_; }

    // Internal: one frame of motion, and the floating-origin shift.
    void Tick(NavMeshSystem& nav, float dt);
    void Shift(const Vector3& offset);

    struct State;

private:
    bool Place(NavMeshSystem& nav, const Vector3& worldPosition);

    std::unique_ptr<State> state_;
    Vector3 destination_;
    Vector3 velocity_;
    Vector3 desiredVelocity_;
    Vector3 steeringTarget_;
    Vector3 position_;
    float remaining_ = 0.0f;
    bool stopped_ = false;
    bool hasPath_ = false;
    bool onMesh_ = false;
    bool wantsPath_ = false;
};

}  // namespace sortie::engine
