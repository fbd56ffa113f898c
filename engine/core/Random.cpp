/*
 * A single generator state serves the whole process, and every draw goes through Next, which
 * advances it. A sequence repeats only when the same calls are made in the same order from the
 * same state, which InitState or SetState can set.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace sortie::engine {

namespace {
Random::State state_ = {{0x6C078965u, 0x5D588B65u, 0x2F2B8A1Du, 0x1234567u}};

std::uint32_t Rotl(std::uint32_t x, int k) {
    // k must be 1 to 31, as a shift by 32 is undefined.
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Random::InitState(int seed) {
    // Spread the seed over the four words (the usual MT-style initialiser) so that close seeds differ at once.
    std::uint32_t s = static_cast<std::uint32_t>(seed);
    for (int i = 0; i < 4; ++i) {
        s = 1812433253u * (s ^ (s >> 30)) + static_cast<std::uint32_t>(i + 1);
        state_.s[i] = s;
    }
    // An all-zero state would stay zero and make Next return 0 forever.
    if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;
}

Random::State Random::state() {
    return state_;
}
void Random::SetState(const State& s) {
    state_ = s;
}

// This is the xoshiro128** step. t is taken before s[1] changes, and the order of the xors
// matters, since each uses words already updated.
std::uint32_t Random::Next() {
    std::uint32_t* s = state_.s;
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::value() {
    // 23 bits over [0, 1], both ends included.
    return static_cast<float>(Next() >> 9) / 8388607.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The difference is taken in 64 bits because it can exceed an int. Range(-2, 3) has a span of
    // 5 and yields -2 to 2.
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

Vector3 Random::insideUnitSphere() {
    Vector3 p;
    // Points in the cube's corners are thrown away to keep the density even, so the number of
    // draws varies.
    do {
        p = Vector3(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    } while (p.sqrMagnitude() > 1.0f);
    return p;
}

Vector3 Random::onUnitSphere() {
    Vector3 p;
    float m = 0.0f;
    do {
        p = insideUnitSphere();
        m = p.magnitude();
    } while (m < 1e-4f);
    return p / m;
}

Vector2 Random::insideUnitCircle() {
    Vector2 p;
    do {
        p = Vector2(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    } while (p.sqrMagnitude() > 1.0f);
    return p;
}

Quaternion Random::rotation() {
    // Uniform over rotations (Shoemake).
    float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    // The squares of a and b add up to 1, so the quaternion has unit length.
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3));
}

}  // namespace sortie::engine
