#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sortie {

// The device tilt reader: roll from the accelerometer, pitch from the accelerometer or the gyroscope attitude,
// centred at the last calibration. State only; the component itself carries no behaviour.
class GyroInput : public engine::Component {
public:
    // Whether the device reports a gyroscope; a front end without one clears it.
    static inline bool deviceHasGyroscope = true;
    // The gyroscope was enabled by the last calibration.
    static inline bool gyro = false;
    static inline bool gyroEnabled = false;
    static inline float elevatorCenter = 0.0f;  // degrees (gyroscope) or g (accelerometer)
    static inline bool useAccleroZ = false;

    // Picks the tilt source and stores the current pitch reading as the centre; returns gyroEnabled.
    static bool Calibration();
    // (roll tilt, pitch tilt, 0).
    static engine::Vector3 GetInput();
    // Euler angles (0..360) of the inverse gyroscope attitude.
    static engine::Vector3 GetGyroAngles();
    static float GetGyroOutput();
    static float GetTiltOutput();
};

}  // namespace sortie
