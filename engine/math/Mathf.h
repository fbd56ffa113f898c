#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace sortie::engine {

// Lets Max(0, speed) or Clamp(x, 0, 1) pick the float version instead of failing as an ambiguous call:
// any floating argument makes the call float, all-integral arguments make it int.
template <class T>
concept MathfNumber = std::is_arithmetic_v<T>;
template <class... T>
using MathfValue = std::conditional_t<(std::is_integral_v<T> && ...), int, float>;

// Scalar helpers in 32-bit float. Angles are in degrees unless the name says otherwise.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive (denormal) float, as tolerance floors elsewhere expect.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
    // Saturates for the one int without a positive counterpart.
    static constexpr int Abs(int v) {
        return v >= 0 ? v : (v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -v);
    }
    template <MathfNumber T>
    static constexpr MathfValue<T> Abs(T v) {
        return Abs(static_cast<MathfValue<T>>(v));
    }

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    template <MathfNumber A, MathfNumber B>
    static constexpr MathfValue<A, B> Min(A a, B b) {
        return Min(static_cast<MathfValue<A, B>>(a), static_cast<MathfValue<A, B>>(b));
    }
    // An empty list gives 0.
    static constexpr float Min(std::initializer_list<float> values) {
        if (values.size() == 0) return 0.0f;
        float best = *values.begin();
        for (float v : values)
            best = v < best ? v : best;
        return best;
    }
    static constexpr int Min(std::initializer_list<int> values) {
        if (values.size() == 0) return 0;
        int best = *values.begin();
        for (int v : values)
            best = v < best ? v : best;
        return best;
    }

    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    template <MathfNumber A, MathfNumber B>
    static constexpr MathfValue<A, B> Max(A a, B b) {
        return Max(static_cast<MathfValue<A, B>>(a), static_cast<MathfValue<A, B>>(b));
    }
    static constexpr float Max(std::initializer_list<float> values) {
        if (values.size() == 0) return 0.0f;
        float best = *values.begin();
        for (float v : values)
            best = v > best ? v : best;
        return best;
    }
    static constexpr int Max(std::initializer_list<int> values) {
        if (values.size() == 0) return 0;
        int best = *values.begin();
        for (int v : values)
            best = v > best ? v : best;
        return best;
    }

    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float v, float p) { return std::pow(v, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float v) { return std::log(v); }
    static float Log(float v, float base) { return std::log(v) / std::log(base); }
    static float Log10(float v) { return std::log10(v); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float v) { return std::asin(v); }
    static float Acos(float v) { return std::acos(v); }
    static float Atan(float v) { return std::atan(v); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    // Half to even (2.5 -> 2, 3.5 -> 4), independent of the floating-point environment.
    static float Round(float v) {
        const float down = std::floor(v);
        const float frac = v - down;  // exact for every float
        if (frac < 0.5f) return down;
        if (frac > 0.5f) return down + 1.0f;
        return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
    }
    static int FloorToInt(float v) { return ToInt(std::floor(v)); }
    static int CeilToInt(float v) { return ToInt(std::ceil(v)); }
    static int RoundToInt(float v) { return ToInt(Round(v)); }

    // 1 for zero and positive values.
    static constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
    static constexpr int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
    template <MathfNumber V, MathfNumber A, MathfNumber B>
    static constexpr MathfValue<V, A, B> Clamp(V v, A min, B max) {
        using R = MathfValue<V, A, B>;
        return Clamp(static_cast<R>(v), static_cast<R>(min), static_cast<R>(max));
    }
    static constexpr float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Interpolates along the shorter way round; the result is not wrapped into 0..360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }

    // t wrapped into 0..length.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    // t bounced between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.0f - 2.0f * t);
        return to * t + from * (1.0f - t);
    }

    // Critically damped approach to target; the caller keeps currentVelocity between calls.
    // deltaTime is explicit because this library knows nothing of time; deltaTime <= 0 leaves everything as it is.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                                 float deltaTime);

    // True when a and b differ by less than a relative 1e-6, with a floor for values near zero.
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // Powers of two are positive: 0 is not one. The next and closest of values <= 0 are 0.
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    static int NextPowerOfTwo(int value);
    static int ClosestPowerOfTwo(int value);

    // The sRGB transfer curve, for colour channels in 0..1.
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);

    // Deterministic gradient noise in 0..1 (about 0.5 on integer lattice points), smooth in x and y.
    static float PerlinNoise(float x, float y);

private:
    // Saturates instead of the undefined behaviour of casting an out-of-range float; NaN gives 0.
    static int ToInt(float v) {
        if (!(v == v)) return 0;
        if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (v < -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    }
};

}  // namespace sortie::engine
