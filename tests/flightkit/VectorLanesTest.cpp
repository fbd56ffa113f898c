#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/VectorLanes.h"

namespace sortie {
namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Bit for bit, so that a sign of zero or a NaN counts as a difference only where Vector3's own would differ.
void ExpectSame(const Vector3& got, const Vector3& want) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got[i]), std::bit_cast<std::uint32_t>(want[i]))
            << "component " << i << ": " << got[i] << " against " << want[i];
}

// Vectors where lane arithmetic could part from Vector3's: lengths at and around the normalizing epsilon, signed
// zeros, lengths that overflow or underflow when squared, components of very different sizes, NaNs and infinities.
const std::vector<Vector3>& Vectors() {
    static const std::vector<Vector3> vectors = {
        {0, 0, 0},
        {-0.0f, 0, -0.0f},
        {1, 0, 0},
        {0.3f, -0.4f, 12.5f},
        {-7.25f, 3.0e-3f, 0.1f},
        {Vector3::kNormalizeEpsilon, 0, 0},
        {std::nextafter(Vector3::kNormalizeEpsilon, 1.0f), 0, 0},
        {6e-6f, -6e-6f, 6e-6f},
        {1e-20f, 1e-20f, 0},
        {3e19f, -4e19f, 1e19f},
        {2e38f, 1, -1},
        {1e-3f, 5e6f, -2e-7f},
        {kNaN, 1, 2},
        {kInf, 0, 0},
        {-kInf, kInf, 1},
    };
    return vectors;
}

// Each lane operation gives what the Vector3 operation it stands for gives, for every vector (and pair of vectors)
// of the table.
TEST(VectorLanes, GiveVector3sResultsBitForBit) {
    for (const Vector3& a : Vectors()) {
        SCOPED_TRACE(testing::Message() << "a " << a.x << " " << a.y << " " << a.z);
        const __m128 la = lanes::Load(a);
        ExpectSame(lanes::Store(la), a);
        ExpectSame(lanes::Store(lanes::Normalized(la)), a.normalized());
        EXPECT_EQ(std::bit_cast<std::uint32_t>(lanes::Magnitude(la)), std::bit_cast<std::uint32_t>(a.magnitude()));
        EXPECT_EQ(lanes::Finite(la), std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z));
        ExpectSame(lanes::Store(lanes::Times(la, -2.5f)), a * -2.5f);
        ExpectSame(lanes::Store(lanes::Negate(la)), -a);
        for (const Vector3& b : Vectors()) {
            SCOPED_TRACE(testing::Message() << "b " << b.x << " " << b.y << " " << b.z);
            const __m128 lb = lanes::Load(b);
            ExpectSame(lanes::Store(lanes::Cross(la, lb)), Vector3::Cross(a, b));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(lanes::Dot(la, lb)),
                      std::bit_cast<std::uint32_t>(Vector3::Dot(a, b)));
            for (double f : {0.0, 0.25, 0.7316, 1.0, -0.5})
                ExpectSame(lanes::Store(lanes::SectionPosition(la, lb, f)), MathBase::EstimateSectionPosition(a, b, f));
        }
    }
}

// A rotation in lanes turns each vector as Quaternion's product does: about the axes, about a slanted axis by a
// small and a large angle, by the identity, and by a quaternion that is not a unit one.
TEST(VectorLanes, RotateAsQuaternionsDo) {
    const Quaternion rotations[] = {
        Quaternion::identity(),
        Quaternion::AngleAxis(90.0f, Vector3(1, 0, 0)),
        Quaternion::AngleAxis(-30.0f, Vector3(0, 1, 0)),
        Quaternion::AngleAxis(0.01f, Vector3(0.3f, -0.5f, 0.8f).normalized()),
        Quaternion::AngleAxis(171.0f, Vector3(-0.6f, 0.2f, 0.7f).normalized()),
        Quaternion::Euler(3, 20, -4),
        Quaternion(0.5f, -1.5f, 0.25f, 2.0f),
    };
    for (const Quaternion& q : rotations) {
        SCOPED_TRACE(testing::Message() << "q " << q.x << " " << q.y << " " << q.z << " " << q.w);
        for (const Vector3& v : Vectors()) {
            SCOPED_TRACE(testing::Message() << "v " << v.x << " " << v.y << " " << v.z);
            ExpectSame(lanes::Store(lanes::Rotate(q, lanes::Load(v))), q * v);
        }
    }
}

// Loading a vector that its record follows with more floats leaves the fourth lane zero, whatever follows it.
TEST(VectorLanes, AFollowedLoadReadsOnlyTheVector) {
    struct Record {
        Vector3 v;
        float after;
    };
    for (float after : {0.0f, 1.0f, -kInf, kNaN}) {
        const Record r{Vector3(1.5f, -2.0f, 0.25f), after};
        const __m128 l = lanes::LoadFollowed(r.v);
        ExpectSame(lanes::Store(l), r.v);
        alignas(16) float f[4];
        _mm_store_ps(f, l);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(f[3]), 0u) << after;
    }
}

}  // namespace
}  // namespace sortie
