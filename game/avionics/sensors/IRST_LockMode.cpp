/*
 * Copies the gimbal angles that IRSTSensor::GimbalTick writes and moves the steering dot to match,
 * on a timer of its own.
 */
#include "game/avionics/sensors/IRST_LockMode.h"

#include "engine/core/Register.h"
#include "game/avionics/sensors/IRSTSensor.h"

namespace sortie {

void IRST_LockMode::OnEnable() {
    InvokeRepeating("DotUpdate", kPeriod, kPeriod);
}

void IRST_LockMode::OnDisable() {
    CancelInvoke("DotUpdate");
}

void IRST_LockMode::DotUpdate() {
    const IRSTSensor* sensor = Sensor.get();
    // Without a lock nothing is written, so the dot and the angles keep their last values.
    if (sensor == nullptr || !sensor->isLocked || !(sensor->half_FOV > 0.0f)) return;
    azimuth = sensor->azimuth;
    elev = sensor->elevation;
    // Azimuth 15 with half_FOV 30 and maxX 0.015 gives x 0.0075; elevation is positive down, hence
    // the minus.
    if (tSteeringDot)
        tSteeringDot->SetLocalPosition(
            engine::Vector3(azimuth / sensor->half_FOV * maxX, -elev / sensor->half_FOV * maxY, 0.0f));
}

}  // namespace sortie

using sortie::IRST_LockMode;
SORTIE_REGISTER(IRST_LockMode) {
    c.Field("Sensor", &IRST_LockMode::Sensor);
    c.Field("maxX", &IRST_LockMode::maxX);
    c.Field("maxY", &IRST_LockMode::maxY);
    c.Field("tSteeringDot", &IRST_LockMode::tSteeringDot);
    c.Method("DotUpdate", &IRST_LockMode::DotUpdate);
}
