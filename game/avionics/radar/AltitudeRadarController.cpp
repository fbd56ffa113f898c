/*
 * Measures height by casting one ray along world down from the aircraft on a repeating tick, so
 * bank and pitch do not tilt the measurement.
 */
#include "game/avionics/radar/AltitudeRadarController.h"

#include "engine/core/Register.h"
#include "engine/physics/Physics.h"

namespace sortie {

void AltitudeRadarController::Start() {
    if (aircraftRigidbody) tAircraft = aircraftRigidbody->transform();
}

void AltitudeRadarController::OnEnable() {
    InvokeRepeating("AltitudeUpdate", kPeriod, kPeriod);
}

void AltitudeRadarController::OnDisable() {
    CancelInvoke("AltitudeUpdate");
}

void AltitudeRadarController::AltitudeUpdate() {
    // tAircraft is filled in Start from the rigidbody; without a body the readings keep their
    // initial values.
    if (!tAircraft) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(tAircraft->position(), engine::Vector3::down(), hit, kMaxDistance, kGroundMask))
        return;
    // Both results are written only after a hit, so they belong to the same return.
    hitGND = hit;
    altitudeAGL = hit.distance;
}

}  // namespace sortie

using sortie::AltitudeRadarController;
SORTIE_REGISTER(AltitudeRadarController) {
    c.Field("aircraftRigidbody", &AltitudeRadarController::aircraftRigidbody);
    c.Method("AltitudeUpdate", &AltitudeRadarController::AltitudeUpdate);
}
