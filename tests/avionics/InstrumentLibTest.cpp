#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "game/avionics/instruments/InstrumentLib.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::Vector3;
using engine::test::VectorNear;
using Axis = InstrumentLib::RotateAxis;

TEST(InstrumentLib, AnAngleGoesOnTheComponentOfItsAxis) {
    struct Case {
        Axis axis;
        float angle;
        bool invert;
        Vector3 expected;
    };
    for (const Case& c : {Case{Axis::X, 5, false, {5, 0, 0}}, Case{Axis::Y, 10, true, {0, -10, 0}},
                          Case{Axis::Z, -30, true, {0, 0, 30}}, Case{static_cast<Axis>(3), 10, false, {0, 0, 0}},
                          Case{static_cast<Axis>(-1), 10, true, {0, 0, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        EXPECT_TRUE(VectorNear(InstrumentLib::v3_angle(c.axis, c.angle, c.invert), c.expected, 0.0f));
    }
}

// The turn about one axis is the Euler rotation of that angle vector to the bit: each element's sign of zero, the
// quarter, half and whole turns where the sine or cosine rounds to or through zero, large and tiny angles, the
// non-finite ones; on every axis, either way, and on an axis out of range (no turn).
TEST(InstrumentLib, AnAxisTurnIsTheEulerRotationOfItsAngle) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float angles[] = {0.0f,   -0.0f,  1e-30f,   -1e-30f, 1e-42f,  0.5f,   -7.25f,  33.0f,  45.0f,
                            90.0f,  -90.0f, 179.999f, 180.0f,  -180.0f, 270.0f, 359.99f, 360.0f, -360.0f,
                            540.0f, 720.0f, -1234.5f, 1e7f,    -3e9f,   kInf,   -kInf,   kNaN};
    auto bits = [](const engine::Quaternion& q) {
        return std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
                                            std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
    };
    for (int axis = -1; axis <= 3; ++axis)
        for (bool invert : {false, true})
            for (float angle : angles) {
                const auto a = static_cast<Axis>(axis);
                const engine::Quaternion want = engine::Quaternion::Euler(InstrumentLib::v3_angle(a, angle, invert));
                const engine::Quaternion got = InstrumentLib::AxisTurn(a, angle, invert);
                if (bits(got) != bits(want))
                    ADD_FAILURE() << "axis " << axis << (invert ? " inverted" : "") << ", angle " << angle << ": ("
                                  << got.x << ", " << got.y << ", " << got.z << ", " << got.w << ") against (" << want.x
                                  << ", " << want.y << ", " << want.z << ", " << want.w << ")";
            }
}

}  // namespace
}  // namespace sortie
