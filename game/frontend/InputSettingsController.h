#pragma once

// Declaration of the input settings page as far as the flight input uses it; the front-end code completes this
// class (sliders, toggles, per-aircraft keys) in this file and its .cpp.

#include "engine/core/Component.h"

namespace sortie {

class InputSettingsController : public engine::Component {
public:
    // The player's stick gains and curve scales; 0 until the settings page has loaded once.
    static inline float Roll_Sens = 0.0f;
    static inline float Pitch_Sens = 0.0f;
    static inline float Yaw_Sens = 0.0f;
    static inline float Roll_Curve = 0.0f;
    static inline float Pitch_Curve = 0.0f;
    static inline float Yaw_Curve = 0.0f;
    // The player's look-around gains; 0 until the settings page has loaded once (the look mounts then turn at 1).
    static inline float Look_Hor_Sens = 0.0f;
    static inline float Look_Ver_Sens = 0.0f;
    // Tilt from the gyroscope attitude instead of the accelerometer, when the device has one.
    static inline bool use_gyro = false;
};

}  // namespace sortie
