#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sortie
