/*
 * Adds and removes a joint with its component's enabling, and works out a welded body's reaction
 * torque on demand. StoreReactionLater leaves the inputs and a pending flag, and the first
 * currentTorque() call settles them here.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Register.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletRecords.h"

namespace sortie::engine {

void Joint::OnEnable() {
    PhysicsWorld::Of(world()).Add(this);
}

void Joint::OnDisable() {
    if (PhysicsWorld* p = PhysicsWorld::Find(world())) p->Remove(this);
}

void Joint::SettleTorque() const {
    const HeldTorque& h = heldTorque_;
    auto matrix = [](const float* r) { return btMatrix3x3(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]); };
    const btMatrix3x3 axes = matrix(h.axes);
    // The carrier's axes come first in the product, since the body's are given relative to them;
    // otherwise the stored axes are already the body's.
    const btMatrix3x3 turn = h.product ? axes * matrix(h.inCarrier) : axes;
    currentTorque_ = detail::HeldTorqueOf(turn, h.turned, h.inertia, h.dt);
    // Clearing the flag makes later reads reuse the result until a step stores a new reaction.
    torquePending_ = false;
}

}  // namespace sortie::engine

using sortie::engine::Joint;
SORTIE_REGISTER(Joint) {
    c.Field("connectedBody", &Joint::connectedBody);
    c.Field("anchor", &Joint::anchor);
    c.Field("axis", &Joint::axis);
    c.Field("connectedAnchor", &Joint::connectedAnchor);
    c.Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor);
    c.Field("breakForce", &Joint::breakForce);
    c.Field("breakTorque", &Joint::breakTorque);
    c.Field("enableCollision", &Joint::enableCollision);
}
