/*
 * Copies two flight values from the aircraft's core into public fields and a transform ten times a
 * second while enabled. The transform serves as a data channel here: its x and y angles carry
 * plain numbers, not a rotation to be seen.
 */
#include "game/flightkit/VantoSkyra_AircraftSpeedOutput.h"

#include "engine/core/Register.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/SkyralisCore.h"

namespace sortie {

void VantoSkyra_AircraftSpeedOutput::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickPeriod, kTickPeriod);
}

void VantoSkyra_AircraftSpeedOutput::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void VantoSkyra_AircraftSpeedOutput::SlowUpdate() {
    const Controller* vehicle = m_vehicle.get();
    const SkyralisCore* core = vehicle != nullptr ? vehicle->m_core.get() : nullptr;
    // Without a vehicle or core the last published values stay in place rather than dropping to
    // zero.
    if (core == nullptr) return;
    mach_speed = static_cast<float>(core->m_atmosphere.M);
    aoa = static_cast<float>(core->α);
    if (engine::Transform* out = outputTransform.get()) out->SetLocalEulerAngles({mach_speed, aoa, 0.0f});
}

}  // namespace sortie

using sortie::VantoSkyra_AircraftSpeedOutput;
SORTIE_REGISTER(VantoSkyra_AircraftSpeedOutput) {
    c.Field("m_vehicle", &VantoSkyra_AircraftSpeedOutput::m_vehicle);
    c.Field("outputTransform", &VantoSkyra_AircraftSpeedOutput::outputTransform);
    c.Method("SlowUpdate", &VantoSkyra_AircraftSpeedOutput::SlowUpdate);
}
