/*
 * Each physics step turns elevator command and airspeed into a target torque, moves the stored
 * torque part of the way there and applies it to the rigid body found in Start.
 */
#include "game/aircraft/flightmodel/SimTorqueControl.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"

namespace sortie {

void SimTorqueControl::Start() {
    if (SimAircraft* body = aircraft.get()) aircraft_rig = body->myRigid;
}

void SimTorqueControl::FixedUpdate() {
    const SimAircraftControl* control = aircraftControl.get();
    const SimAircraft* body = aircraft.get();
    engine::Rigidbody* rig = aircraft_rig.get();
    if (control == nullptr || body == nullptr || rig == nullptr) return;
    const float target = control->inputEle * body->fwdAirspeed * elevatorTorqueFactor;
    // With the default factors, a command of 0.5 at 100 m/s targets 5000 N m; a 0.02 s step closes
    // 1 % of the gap, so from rest the first step gives 50 N m.
    elevatorTorque +=
        (target - elevatorTorque) * engine::Mathf::Clamp01(world().fixedDeltaTime() * elevatorTorqueSmooth);
    rig->AddRelativeTorque(engine::Vector3(elevatorTorque, 0.0f, 0.0f));
}

}  // namespace sortie

using sortie::SimTorqueControl;
SORTIE_REGISTER(SimTorqueControl) {
    using T = SimTorqueControl;
    c.Field("aircraftControl", &T::aircraftControl);
    c.Field("aircraft", &T::aircraft);
    c.Field("elevatorTorqueFactor", &T::elevatorTorqueFactor);
    c.Field("elevatorTorqueSmooth", &T::elevatorTorqueSmooth);
}
