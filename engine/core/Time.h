#pragma once

namespace sortie::engine {

// The current world's clock. Inside a fixed step, time is the fixed-step time and deltaTime the fixed delta.
class Time {
public:
    static float time();
    static float deltaTime();
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();  // unscaled simulated time: a headless run stays deterministic
    static float maximumDeltaTime();
    static int frameCount();
    static bool inFixedTimeStep();
    static double timeAsDouble();
};

}  // namespace sortie::engine
