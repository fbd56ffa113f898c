/*
 * Converts between the kit's double vector and the engine's float one, and computes the length in
 * doubles.
 */
#include "game/flightkit/Vector.h"

#include <cmath>

namespace sortie {

Vector::Vector(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}

engine::Vector3 Vector::ToVector3() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

double Vector::magnitude() const {
    return std::sqrt(x * x + y * y + z * z);
}

}  // namespace sortie
