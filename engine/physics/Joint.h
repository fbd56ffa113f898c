#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace sortie::engine {

namespace detail {
struct JointRec;
}

// Ties the body on this object to connectedBody (or to the world when it is null). A reaction force above
// breakForce, or a torque above breakTorque, breaks the joint: OnJointBreak(force) goes to the object's
// components and the joint is removed.
//
// The joint starts on a cache line of its own; what the step reads and writes of it each step (the limits, the
// reaction and what a welded body's torque is worked out from) fills the two lines after the anchor and axis, and
// what the sync reads of it each step (the connected body and the anchor rule) starts the line after them.
class alignas(64) Joint : public Component {
public:
    Vector3 anchor;                   // in this object's local space
    Vector3 axis = Vector3::right();  // in this object's local space

    alignas(64) float breakForce = Mathf::Infinity;  // N
    float breakTorque = Mathf::Infinity;             // N·m

private:
    Vector3 currentForce_;
    mutable bool torquePending_ = false;

public:
    // The torque a welded body's joint gave it over a step, from what the step left: the change of its angular
    // velocity (world space), its principal inertia, the step and its axes, either as they are or as the product of
    // its carrier's axes and its axes in the carrier (each a 3 x 3 matrix by rows).
    struct HeldTorque {
        bool product = false;
        Vector3 turned;
        Vector3 inertia;
        float dt = 0.0f;
        float axes[9] = {};
        float inCarrier[9] = {};
    };

private:
    HeldTorque heldTorque_;

public:
    alignas(64) Ref<Rigidbody> connectedBody;
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;
    Vector3 connectedAnchor;  // in the connected body's space (world when none)

    void OnEnable() override;
    void OnDisable() override;

    // Reaction at the last step. A welded body's torque is worked out when first read (see HeldTorque).
    Vector3 currentForce() const { return currentForce_; }
    Vector3 currentTorque() const {
        if (torquePending_) SettleTorque();
        return currentTorque_;
    }

    enum class Kind { Fixed, Hinge };
    virtual Kind kind() const = 0;
    detail::JointRec* rec() const { return rec_; }
    void SetRec(detail::JointRec* rec) { rec_ = rec; }
    void StoreReaction(const Vector3& f, const Vector3& t) {
        currentForce_ = f;
        currentTorque_ = t;
        torquePending_ = false;
    }
    // The force now, the torque when first read: from what the caller fills in.
    HeldTorque& StoreReactionLater(const Vector3& f) {
        currentForce_ = f;
        torquePending_ = true;
        return heldTorque_;
    }

private:
    void SettleTorque() const;

    mutable Vector3 currentTorque_;
    detail::JointRec* rec_ = nullptr;
};

}  // namespace sortie::engine
