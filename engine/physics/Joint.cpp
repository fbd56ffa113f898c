#include "engine/physics/Joint.h"

#include <cstring>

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
    static_assert(sizeof(btMatrix3x3) == sizeof(HeldTorque::axes));
    const HeldTorque& h = heldTorque_;
    auto matrix = [](const float* rows) {
        btMatrix3x3 m;
        std::memcpy(static_cast<void*>(&m), rows, sizeof(btMatrix3x3));
        return m;
    };
    const btMatrix3x3 axes = matrix(h.axes);
    const btMatrix3x3 turn = h.product ? axes * matrix(h.inCarrier) : axes;
    currentTorque_ = detail::HeldTorqueOf(turn, h.turned, h.inertia, h.dt);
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
