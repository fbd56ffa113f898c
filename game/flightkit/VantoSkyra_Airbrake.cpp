/*
 * Sets a body's drag twice a second from the airbrake and gear levels.
 */
#include "game/flightkit/VantoSkyra_Airbrake.h"

#include "engine/core/Register.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisActuator.h"

namespace sortie {

// The body's own drag is read once, as the base for every later sum; reading it again after a tick
// would count the extra drag twice.
void VantoSkyra_Airbrake::Start() {
    if (const Controller* c = aircraft.get())
        rig = c->m_rigidbody ? c->m_rigidbody.get() : c->GetComponent<engine::Rigidbody>();
    if (rig) orgBodyDrag = rig->drag;
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

// Starts from the base each time, so drag set elsewhere is overwritten. With default drags, a
// half-open brake and the gear down add 0.0075 + 0.005 = 0.0125. A missing actuator leaves its
// level as it was, initially 0.
void VantoSkyra_Airbrake::SlowUpdate() {
    engine::Rigidbody* body = rig.get();
    if (body == nullptr) return;
    if (const SkyralisActuator* brake = airbrakeActuator.get())
        airbrakeLevel = invert ? 1.0f - brake->currentActuationLevel : brake->currentActuationLevel;
    // The gear's level 0 is down.
    if (const SkyralisActuator* gear = gearActuator.get())
        gearStatus = invertGear ? gear->currentActuationLevel : 1.0f - gear->currentActuationLevel;
    body->drag = orgBodyDrag + airbrakeLevel * airbrakeDrag + gearStatus * gearDrag;
}

}  // namespace sortie

using sortie::VantoSkyra_Airbrake;
SORTIE_REGISTER(VantoSkyra_Airbrake) {
    using A = VantoSkyra_Airbrake;
    c.Field("aircraft", &A::aircraft);
    c.Field("airbrakeActuator", &A::airbrakeActuator);
    c.Field("gearActuator", &A::gearActuator);
    c.Field("invert", &A::invert);
    c.Field("invertGear", &A::invertGear);
    c.Field("airbrakeDrag", &A::airbrakeDrag);
    c.Field("gearDrag", &A::gearDrag);
    c.Method("SlowUpdate", &A::SlowUpdate);
}
