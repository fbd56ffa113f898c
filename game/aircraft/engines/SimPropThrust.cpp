/*
 * Works out thrust on a slow tick and keeps it in thrustForce, which each physics step applies to
 * the body that Start took from the aircraft. Both halves ask Flies first, so an AI aircraft is
 * pushed only on the master client.
 */
#include "game/aircraft/engines/SimPropThrust.h"

#include "engine/core/Register.h"
#include "engine/net/NetClient.h"
#include "game/aircraft/engines/EngineContrail.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"
#include "game/foundation/GlobalInput.h"

namespace sortie {

void SimPropThrust::Start() {
    t = transform();
    if (SimAircraft* body = aircraft.get()) aircraftRig = body->myRigid;
    AttachContrail(transform(), aircraft.get(), turbineEngine.get(), true);
    // Read once, at the start. With the factor at zero, EnableEngineTorque alone does not bring
    // the torque back.
    if (GlobalInput::easyFlightModel) engineTorqueFactor = 0.0f;
}

void SimPropThrust::OnEnable() {
    InvokeRepeating("SlowUpdate", kPeriod, kPeriod);
}

void SimPropThrust::OnDisable() {
    CancelInvoke("SlowUpdate");
}

bool SimPropThrust::Flies() const {
    return !isAI || engine::NetClient::Current().isMasterClient();
}

void SimPropThrust::SlowUpdate() {
    const SimTurbineEngine* prop = turbineEngine.get();
    // An early return keeps the last thrust instead of clearing it.
    if (!Flies() || prop == nullptr) return;
    // 2000 RPM at half range gives 2000 * 0.004 * 1200 * 0.5 = 4800 N with the defaults. At or
    // below idle enginePercent is 0, and so is the thrust.
    engineThrust = prop->engineRPM * propEfficiencyConst * enginePowerHP * prop->enginePercent;
    thrustForce = engineThrust;
}

void SimPropThrust::FixedUpdate() {
    engine::Rigidbody* rig = aircraftRig.get();
    const engine::Transform* self = t.get();
    if (rig == nullptr || self == nullptr || !Flies()) return;
    // Pushing at the propeller's own position means an off-centre engine also turns the aircraft.
    rig->AddForceAtPosition(self->forward() * thrustForce, self->position());
    // 4800 N of thrust gives 1200 N m at the default factor. AI aircraft get the thrust without
    // the torque.
    if (actEngTorque && !isAI) rig->AddRelativeTorque(engine::Vector3(0.0f, 0.0f, engineTorqueFactor * thrustForce));
}

void SimPropThrust::SetAIAircraft() {
    isAI = true;
}

void SimPropThrust::DisableEngineTorque() {
    actEngTorque = false;
}

void SimPropThrust::EnableEngineTorque() {
    actEngTorque = true;
}

}  // namespace sortie

using sortie::SimPropThrust;
SORTIE_REGISTER(SimPropThrust) {
    using P = SimPropThrust;
    c.Field("atmosphere", &P::atmosphere);
    c.Field("turbineEngine", &P::turbineEngine);
    c.Field("aircraft", &P::aircraft);
    c.Field("enginePowerHP", &P::enginePowerHP);
    c.Field("propEfficiencyConst", &P::propEfficiencyConst);
    c.Field("engineTorqueFactor", &P::engineTorqueFactor);
    c.Field("actEngTorque", &P::actEngTorque);
    c.Field("isAI", &P::isAI);
    c.Method("SlowUpdate", &P::SlowUpdate);
    c.Method("SetAIAircraft", &P::SetAIAircraft);
    c.Method("DisableEngineTorque", &P::DisableEngineTorque);
    c.Method("EnableEngineTorque", &P::EnableEngineTorque);
}
