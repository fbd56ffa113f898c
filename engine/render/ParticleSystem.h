#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };

struct ParticleMainModule {
    float duration = 5.0f;  // s of one emission cycle
    bool loop = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;  // s
    float startSpeed = 5.0f;     // m/s
    float startSize = 1.0f;      // m
    Color startColor = Color::white();
    float gravityModifier = 0.0f;
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    float rateOverDistance = 0.0f;
    // The constant rate, as scripts scale it.
    float rateOverTimeMultiplier() const { return rateOverTime; }
    void SetRateOverTimeMultiplier(float v) { rateOverTime = v; }
};

struct ParticleVelocityModule {
    bool enabled = false;
    Vector3 velocity;  // m/s over each particle's life
    float speedModifier = 1.0f;
};

// One live particle.
struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;  // m/s
    float startLifetime = 0.0f;
    float remainingLifetime = 0.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
};

// Emission state, advanced with scaled time: particles are born by rate at the system's position moving along its
// forward axis at the start speed, drift with velocity over lifetime and gravity, and die after their lifetime.
// They are not drawn; a front end and tests read them.
class ParticleSystem : public Component {
public:
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleVelocityModule velocityOverLifetime;

    void OnEnable() override;
    void OnDisable() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    void Simulate(float seconds, bool withChildren = true, bool restart = true);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Copies the live particles into out (resized); returns how many.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles with the first count of in (those with no lifetime left are dropped).
    void SetParticles(const std::vector<Particle>& in, int count);
    long long totalEmitted() const { return totalEmitted_; }

    // The render system's frame.
    void Advance(float dt);

private:
    template <class F>
    void ForTree(bool withChildren, F f);
    void Spawn(int count);

    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    float accumulator_ = 0.0f;
    std::vector<Particle> particles_;
    long long totalEmitted_ = 0;
    Vector3 lastPosition_;
    bool hasLastPosition_ = false;
};

}  // namespace sortie::engine
