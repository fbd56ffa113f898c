#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/detail/RotationLanes.h"

namespace sortie::engine {
namespace {

std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// The product in lanes against the operator, element by element to the bit; an element that is not a number is not
// one in both (which of two such values meeting in a sum or a product comes out is the compiler's choice of operand
// order, in the operator as well).
void ExpectSameProduct(const Quaternion& a, const Quaternion& b) {
    const Quaternion lanes = detail::RotationProduct(a, b);
    const Quaternion scalar = a * b;
    for (int i = 0; i < 4; ++i)
        if (std::isnan(scalar[i]))
            EXPECT_TRUE(std::isnan(lanes[i])) << "element " << i;
        else
            EXPECT_EQ(Bits(lanes[i]), Bits(scalar[i]))
                << "element " << i << " of (" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") * (" << b.x
                << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

TEST(RotationLanes, MatchesTheOperatorOnUnitRotations) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(-360.0f, 360.0f);
    for (int i = 0; i < 2000; ++i) {
        const Quaternion a = Quaternion::Euler(angle(random), angle(random), angle(random));
        const Quaternion b = Quaternion::Euler(angle(random), angle(random), angle(random));
        ExpectSameProduct(a, b);
        ExpectSameProduct(b, a);
    }
}

// Elements that make sums round, cancel or overflow, signed zeros, values too small to be normal, infinities and
// values that are not numbers, of either sign: every pairing of them, in each element.
TEST(RotationLanes, MatchesTheOperatorOnEdgeElements) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float denormal = std::numeric_limits<float>::denorm_min();
    const std::vector<float> edges = {0.0f,    -0.0f, 1.0f,   -1.0f, 0.5f,        1e-30f,
                                      -3e-20f, 1e20f, -3e38f, 3e38f, denormal,    -denormal,
                                      inf,     -inf,  nan,    -nan,  0.70710678f, 1.0f + 1e-7f};
    const std::size_t n = edges.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            for (int lane = 0; lane < 4; ++lane) {
                Quaternion a(0.25f, -0.5f, 0.125f, 0.8f), b(-0.3f, 0.6f, 0.2f, -0.7f);
                a[lane] = edges[i];
                b[(lane + static_cast<int>(j)) % 4] = edges[j];
                b[lane] = edges[(i + j) % n];
                ExpectSameProduct(a, b);
            }
}

}  // namespace
}  // namespace sortie::engine
