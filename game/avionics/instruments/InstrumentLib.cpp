#include "game/avionics/instruments/InstrumentLib.h"

#include "engine/core/Register.h"

namespace sortie {

engine::Vector3 InstrumentLib::v3_angle(RotateAxis axis, float angle, bool invert) {
    const float a = invert ? -angle : angle;
    switch (axis) {
        case RotateAxis::X:
            return {a, 0.0f, 0.0f};
        case RotateAxis::Y:
            return {0.0f, a, 0.0f};
        case RotateAxis::Z:
            return {0.0f, 0.0f, a};
    }
    return engine::Vector3::zero();
}

}  // namespace sortie

using sortie::InstrumentLib;
SORTIE_REGISTER(InstrumentLib) {}
