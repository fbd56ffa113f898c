/*
 * Pushes the aircraft with a force that is worked out rarely and applied often. SlowUpdate derives
 * engineThrust and thrustForce from the turbine and the air density, and FixedUpdate applies the
 * latest thrustForce on every physics step. Both stop at Flies, so an AI aircraft is pushed by one
 * client and not once by each.
 */
#include "game/aircraft/engines/SimJetThrust.h"

#include "engine/core/Register.h"
#include "engine/net/NetClient.h"
#include "game/aircraft/engines/EngineContrail.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"

namespace sortie {

void SimJetThrust::Start() {
    t = transform();
    // The body is copied once, so the aircraft's myRigid has to be set before this runs.
    if (SimAircraft* body = aircraft.get()) aircraftRig = body->myRigid;
    if (engine::Rigidbody* rig = aircraftRig.get()) pose_.Bind(transform(), rig->transform());
    AttachContrail(transform(), aircraft.get(), turbineEngine.get(), false);
}

void SimJetThrust::OnEnable() {
    InvokeRepeating("SlowUpdate", kPeriod, kPeriod);
}

void SimJetThrust::OnDisable() {
    CancelInvoke("SlowUpdate");
}

bool SimJetThrust::Flies() const {
    return !isAI || engine::NetClient::Current().isMasterClient();
}

void SimJetThrust::SlowUpdate() {
    const SimTurbineEngine* jet = turbineEngine.get();
    if (!Flies() || jet == nullptr) return;
    // Without an atmosphere the last density stays; it begins at 0, which means no thrust.
    if (const SimAtmosphere* air = atmosphere.get()) density = air->density;
    engineThrust = jet->engineRPM * RPM_Thurst_Ratio * jet->enginePercent;
    // 10000 RPM at ratio 1 and enginePercent 0.5 gives 5000 N; the default afterburner makes it
    // 34410 N, and a density of 1.2 gives 41292 N.
    thrustForce = density * (engineThrust + (jet->afterBurner ? AfterBurnerThrust : 0.0f));
}

void SimJetThrust::FixedUpdate() {
    engine::Rigidbody* rig = aircraftRig.get();
    if (rig == nullptr || !Flies()) return;
    engine::Quaternion q;
    engine::Vector3 at;
    pose_.Get(q, at);
    rig->AddForceAtPosition(q * engine::Vector3::forward() * thrustForce, at);
}

void SimJetThrust::SetAIAircraft() {
    isAI = true;
}

}  // namespace sortie

using sortie::SimJetThrust;
SORTIE_REGISTER(SimJetThrust) {
    using J = SimJetThrust;
    c.Field("atmosphere", &J::atmosphere);
    c.Field("turbineEngine", &J::turbineEngine);
    c.Field("aircraft", &J::aircraft);
    c.Field("RPM_Thurst_Ratio", &J::RPM_Thurst_Ratio);
    c.Field("AfterBurnerThrust", &J::AfterBurnerThrust);
    c.Field("isAI", &J::isAI);
    c.Method("SlowUpdate", &J::SlowUpdate);
    c.Method("SetAIAircraft", &J::SetAIAircraft);
}
