#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace sortie {

// The debug overlay: tilt readings, the tilt centre and the kit's fuel distribution.
class DebugInfo : public engine::Component {
public:
    engine::Vector3 gyroAngles;
    // Written by the kit's fuel system, kg.
    static inline float external_fuel = 0.0f;
    static inline float external_fuel_center = 0.0f;
    static inline float internal_fuel_center = 0.0f;
    static inline float internal_fuel_left = 0.0f;
    static inline float internal_fuel_right = 0.0f;

    void Start() override;
    void Update() override;
    void OnGUI();

    // The lines of the overlay, top to bottom.
    std::vector<std::string> Lines() const;
    int labelFontSize = 0;  // of the last GUI pass
};

}  // namespace sortie
