/*
 * Checks the stick curve, the signed angle helpers and the byte form of engine Values in Utils.
 * Serialize and Deserialize are tested as a pair: plain values must survive the trip, damaged
 * bytes must give no value, and a Value that holds a record or an object gives no bytes at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/foundation/Utils.h"

namespace sortie {
namespace {

using engine::Quaternion;
using engine::Value;
using engine::Vector2;
using engine::Vector3;

// The expected values fit factor * x + (1 - factor) * x^3: 0.3 * 0.5 + 0.7 * 0.125 = 0.2375. Full
// deflection stays at 1 or -1 for the factors tried.
TEST(UtilsTest, ExpoFunction) {
    struct Case {
        float inp, factor, out;
    };
    const Case cases[] = {{0.5f, 0.3f, 0.2375f}, {1.0f, 0.3f, 1.0f},   {1.0f, 0.0f, 1.0f}, {-1.0f, 0.7f, -1.0f},
                          {0.5f, 1.0f, 0.5f},    {0.5f, 0.0f, 0.125f}, {0.0f, 0.5f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inp << " " << c.factor);
        EXPECT_NEAR(Utils::expo_function(c.inp, c.factor), c.out, 1e-6f);
    }
}

// Right of forward is positive. Straight behind gives 180 degrees but no side, and a zero target
// gives 0 for both.
TEST(UtilsTest, ContAngleAndAngleDirAroundUp) {
    const Vector3 fwd{0, 0, 1};
    const Vector3 up{0, 1, 0};
    struct Case {
        Vector3 target;
        float angle, side;
    };
    const Case cases[] = {
        {{0, 0, 1}, 0.0f, 0.0f},  {{0, 0, -3}, 180.0f, 0.0f}, {{-1, 0, 0}, -90.0f, -1.0f},
        {{1, 0, 0}, 90.0f, 1.0f}, {{1, 0, 1}, 45.0f, 1.0f},   {{0, 0, 0}, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y << "," << c.target.z);
        EXPECT_NEAR(Utils::ContAngle(fwd, c.target, up), c.angle, 1e-3f);
        EXPECT_FLOAT_EQ(Utils::AngleDir(fwd, c.target, up), c.side);
    }
}

TEST(UtilsTest, PlainValuesRoundTrip) {
    const Value values[] = {Value(),
                            Value(true),
                            Value(false),
                            Value(-123456789),
                            Value(2.5f),
                            Value(std::numeric_limits<float>::quiet_NaN()),
                            Value(1.0 / 3.0),
                            Value(std::string("F/A-18C")),
                            Value(std::string()),
                            Value(Vector2(1.5f, -2.0f)),
                            Value(Vector3(1, 2, 3)),
                            Value(Quaternion(0.1f, 0.2f, 0.3f, 0.9f))};
    for (const Value& v : values) {
        SCOPED_TRACE(v.Describe());
        const std::vector<std::uint8_t> bytes = Utils::Serialize(v);
        // Empty bytes are how Serialize answers for a value it can't write, so the trip stops here
        // instead of decoding nothing.
        ASSERT_FALSE(bytes.empty());
        const auto back = Utils::Deserialize(bytes);
        ASSERT_TRUE(back.has_value());
        // Bytes are canonical, so equal bytes mean an equal value (NaN included).
        EXPECT_EQ(Utils::Serialize(*back), bytes);
        EXPECT_EQ(back->Describe(), v.Describe());
    }
}

TEST(UtilsTest, MalformedBytesAreRefused) {
    const std::vector<std::uint8_t> good = Utils::Serialize(Value(std::string("abc")));
    // Each call damages one byte of a fresh copy, so the cases don't build on each other.
    auto with = [&](std::size_t at, std::uint8_t b) {
        auto bytes = good;
        bytes[at] = b;
        return bytes;
    };
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + n); };
    auto longer = good;
    longer.push_back(0);
    std::vector<std::uint8_t> bigLength = good;
    bigLength[6] = 0xFF;  // declares more text than there is

    // Covers empty input, cuts at several places, one byte too many and single altered bytes. Text
    // must end exactly where the data does, so both a missing and a surplus byte are refused.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {}, cut(3), cut(6), cut(good.size() - 1), longer, with(0, 'X'), with(4, 2), with(5, 99), bigLength,
    };
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_FALSE(Utils::Deserialize(bad[i]).has_value()) << "case " << i;

    auto flag = Utils::Serialize(Value(true));
    flag.back() = 2;  // a bool is 0 or 1
    EXPECT_FALSE(Utils::Deserialize(flag).has_value());
}

// The object pointer is refused even when null, so the kind of value decides, not what it points
// to.
TEST(UtilsTest, ReferencesHaveNoBytes) {
    struct Plain {
        int a;
    };
    EXPECT_TRUE(Utils::Serialize(Value::Record(Plain{1})).empty());
    EXPECT_TRUE(Utils::Serialize(Value(static_cast<engine::GameObject*>(nullptr))).empty());
}

}  // namespace
}  // namespace sortie
