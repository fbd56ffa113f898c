/*
 * Gives thrust in proportion to how far the engine's RPM lies between its idle and maximum values.
 * Start copies those limits from the turbine, SlowUpdate turns the current RPM and air density
 * into thrustForce, and FixedUpdate applies it at this object's position along its forward axis.
 * The timer works out the force on every client; the master-client test guards only the push.
 */
#include "game/aircraft/engines/SimJetThrust2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/net/NetClient.h"
#include "engine/physics/Rigidbody.h"
#include "game/aircraft/engines/SimTurbineEngine.h"
#include "game/aircraft/flightmodel/SimAircraft.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"

namespace sortie {

void SimJetThrust2::Start() {
    if (const SimTurbineEngine* jet = turbineEngine.get()) {
        // The limits are read once, so a later change to the turbine's own values is not picked up
        // here.
        engineMaxRPM = jet->engineMaxRPM;
        engineMinRPM = jet->engineMinRPM;
        deltaEngineRPM = engineMaxRPM - engineMinRPM;
    }
}

void SimJetThrust2::OnEnable() {
    InvokeRepeating("SlowUpdate", kPeriod, kPeriod);
}

void SimJetThrust2::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimJetThrust2::SlowUpdate() {
    const SimTurbineEngine* jet = turbineEngine.get();
    const SimAtmosphere* air = atmosphere.get();
    // Equal RPM limits would divide by zero below. On this return the previous thrustForce stays
    // in effect.
    if (jet == nullptr || air == nullptr || deltaEngineRPM == 0.0f) return;
    // Below idle the engine pushes nothing, rather than pulling the aircraft backwards.
    const float range = engine::Mathf::Max((jet->engineRPM - engineMinRPM) / deltaEngineRPM, 0.0f);
    // With limits of 6000 and 10000, 8000 RPM is a range of 0.5, or half of engineMILThrust_N
    // times density. There is no upper clamp, so RPM above the maximum gives more than full
    // thrust.
    thrustForce = air->density * engineMILThrust_N * range;
}

void SimJetThrust2::FixedUpdate() {
    // As with the other thrust models, only the master client pushes an AI aircraft.
    if (isAI && !engine::NetClient::Current().isMasterClient()) return;
    SimAircraft* body = aircraft.get();
    engine::Rigidbody* rig = body != nullptr ? body->myRigid.get() : nullptr;
    if (rig == nullptr) return;
    const engine::Transform* self = transform();
    rig->AddForceAtPosition(self->forward() * thrustForce, self->position());
}

void SimJetThrust2::SetAIAircraft() {
    isAI = true;
}

}  // namespace sortie

using sortie::SimJetThrust2;
SORTIE_REGISTER(SimJetThrust2) {
    using J = SimJetThrust2;
    c.Field("atmosphere", &J::atmosphere);
    c.Field("turbineEngine", &J::turbineEngine);
    c.Field("aircraft", &J::aircraft);
    c.Field("engineMILThrust_N", &J::engineMILThrust_N);
    c.Method("SlowUpdate", &J::SlowUpdate);
    c.Method("SetAIAircraft", &J::SetAIAircraft);
}
