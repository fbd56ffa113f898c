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
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;                   // in this object's local space
    Vector3 axis = Vector3::right();  // in this object's local space
    Vector3 connectedAnchor;          // in the connected body's space (world when none)
    bool autoConfigureConnectedAnchor = true;
    float breakForce = Mathf::Infinity;   // N
    float breakTorque = Mathf::Infinity;  // N·m
    bool enableCollision = false;

    void OnEnable() override;
    void OnDisable() override;

    // Reaction at the last step.
    Vector3 currentForce() const { return currentForce_; }
    Vector3 currentTorque() const { return currentTorque_; }

    enum class Kind { Fixed, Hinge };
    virtual Kind kind() const = 0;
    detail::JointRec* rec() const { return rec_; }
    void SetRec(detail::JointRec* rec) { rec_ = rec; }
    void StoreReaction(const Vector3& f, const Vector3& t) {
        currentForce_ = f;
        currentTorque_ = t;
    }

private:
    Vector3 currentForce_;
    Vector3 currentTorque_;
    detail::JointRec* rec_ = nullptr;
};

}  // namespace sortie::engine
