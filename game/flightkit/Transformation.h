#pragma once

#include "engine/math/Vector3.h"
#include "game/flightkit/Matrix3x3.h"
#include "game/flightkit/Vector.h"

namespace sortie {

// Conversions between the engine's axes (x right, y up, z forward, left-handed) and the flight axes
// (north, east, down; bank, pitch, heading).
class Transformation {
public:
    // Engine Euler angles (degrees) to (bank, pitch, heading) in degrees, each folded to -180..180.
    static Vector EulerToFlightAngles(const engine::Vector3& euler);
    // Engine forward, right and up become north, east and down.
    static Vector EngineToEarth(const engine::Vector3& v);
    static engine::Vector3 EarthToEngine(const Vector& v);
    // Earth-to-body direction cosines of the yaw-pitch-roll sequence; angles in degrees.
    static Matrix3x3 EarthToBody(double θ, double Φ, double Ѱ);
};

}  // namespace sortie
