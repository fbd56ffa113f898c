#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

// The one seedable random source of the process (xoshiro128**), so that a run with a seed repeats exactly.
class Random {
public:
    struct State {
        std::uint32_t s[4];
    };

    static void InitState(int seed);
    static State state();
    static void SetState(const State& s);

    static float value();                      // 0..1 inclusive
    static float Range(float min, float max);  // inclusive
    static int Range(int min, int max);        // min..max-1; min when max <= min
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();

private:
    static std::uint32_t Next();
};

}  // namespace sortie::engine
