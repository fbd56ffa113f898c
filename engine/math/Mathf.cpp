#include "engine/math/Mathf.h"

#include <cstdint>

namespace sortie::engine {

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    // A critically damped spring with the exponential approximated by a polynomial, stable for any step.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the goal: stop on it instead.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    constexpr int largest = 1 << 30;  // the largest power of two an int holds
    if (value >= largest) return largest;
    int power = 1;
    while (power < value)
        power <<= 1;
    return power;
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    const int next = NextPowerOfTwo(value);
    const int previous = next >> 1;
    if (previous == 0) return next;
    return (next - value) > (value - previous) ? previous : next;
}

float Mathf::GammaToLinearSpace(float value) {
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

namespace {

// Integer hash of a lattice point, so the noise needs no table and repeats nowhere within the int range.
std::uint32_t HashLattice(std::uint32_t ix, std::uint32_t iy) {
    std::uint32_t h = ix * 0x8da6b343u ^ iy * 0xd8163841u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// Dot of the lattice point's gradient (one of eight unit directions) with the offset from it.
float Gradient(std::uint32_t hash, float dx, float dy) {
    constexpr float d = 0.70710678f;
    constexpr float gx[8] = {1.0f, -1.0f, 0.0f, 0.0f, d, -d, d, -d};
    constexpr float gy[8] = {0.0f, 0.0f, 1.0f, -1.0f, d, d, -d, -d};
    const std::uint32_t i = hash >> 29;
    return gx[i] * dx + gy[i] * dy;
}

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // Wrapping the cell index keeps very large inputs defined; the pattern repeats only past 2^32 cells.
    const auto ix = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::fmod(fx, 4294967296.0f)));
    const auto iy = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::fmod(fy, 4294967296.0f)));
    const float dx = x - fx;
    const float dy = y - fy;
    const float n00 = Gradient(HashLattice(ix, iy), dx, dy);
    const float n10 = Gradient(HashLattice(ix + 1u, iy), dx - 1.0f, dy);
    const float n01 = Gradient(HashLattice(ix, iy + 1u), dx, dy - 1.0f);
    const float n11 = Gradient(HashLattice(ix + 1u, iy + 1u), dx - 1.0f, dy - 1.0f);
    const float u = Fade(dx);
    const float v = Fade(dy);
    const float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
    // With unit gradients the raw value stays within about +-0.71.
    return Clamp01(0.5f + n * 0.7f);
}

}  // namespace sortie::engine
