#pragma once

// The shared instrument library: units and axes of the cockpit drives and gauges, and the helpers they share. This
// file holds what the radar displays use so far; the instrument drives complete it.

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie {

class InstrumentLib : public engine::Component {
public:
    enum class RotateAxis { X = 0, Y = 1, Z = 2 };
    enum class MassUnit { kg = 0, pound = 1 };
    enum class SpeedUnitType { kmh = 0, mph = 1, Kts = 2, Mach = 3, KIAS = 4 };
    enum class FuelFlowUnitType { pph = 0, kgs = 1 };
    enum class VerticalSpeedUnitType { meter_per_sec = 0, foot_per_minute = 1 };

    // The angle (negated when invert) on the component of axis; the zero vector for any other axis value.
    static engine::Vector3 v3_angle(RotateAxis axis, float angle, bool invert);
    // Quaternion::Euler(v3_angle(axis, angle, invert)) to the bit, with only the one angle's sine and cosine worked
    // out: the other two half-angles are +0, whose sine and cosine are exactly +0 and 1.
    static engine::Quaternion AxisTurn(RotateAxis axis, float angle, bool invert);
};

}  // namespace sortie
