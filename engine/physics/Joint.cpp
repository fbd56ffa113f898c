#include "engine/physics/Joint.h"

#include "engine/core/Register.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace sortie::engine {

void Joint::OnEnable() {
    PhysicsWorld::Of(world()).Add(this);
}

void Joint::OnDisable() {
    if (PhysicsWorld* p = PhysicsWorld::Find(world())) p->Remove(this);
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
