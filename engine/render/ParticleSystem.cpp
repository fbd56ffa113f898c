/*
 * Runs particle emission and motion on the CPU. Play, Stop and Pause only set flags, and Advance
 * does the work of a step: it ages and moves the live particles, drops the dead, then emits new
 * ones. Every birth, by rate or through Emit, goes through Spawn, which enforces the particle
 * limit. A system stays playing after emission ends until its last particle is gone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/render/EnumField.h"
#include "engine/render/RenderSystem.h"

namespace sortie::engine {

void ParticleSystem::OnEnable() {
    RenderSystem::Of(world()).Add(this);
    // Starts this system alone; a child system decides by its own playOnAwake when it is enabled.
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    if (auto* s = world().GetSystem<RenderSystem>()) s->Remove(this);
}

// With children, this system itself is reached only through the list that GetComponentsInChildren
// returns.
template <class F>
void ParticleSystem::ForTree(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        // A system that is paused or still running out its particles carries on with its clock;
        // only one that had ended starts again from zero. Forgetting the last position keeps
        // travel made while stopped from counting as emission distance.
        if (!p.playing_) {
            p.time_ = 0.0f;
            p.accumulator_ = 0.0f;
            p.hasLastPosition_ = false;
        }
        p.playing_ = true;
        p.paused_ = false;
        p.emitting_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& p) {
        p.emitting_ = false;
        // Unpausing lets the remaining particles age and die, since Advance skips a paused system.
        p.paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            p.particles_.clear();
            p.playing_ = false;
        }
        // Otherwise it keeps playing until the last particle has died.
        if (p.particles_.empty()) p.playing_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p.playing_) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

// Spawns at once, whatever the emission module or the playing state says, though Advance moves the
// particles only while the system plays.
void ParticleSystem::Emit(int count) {
    Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    // With a limit of 1000 and 990 alive, a request for 25 adds 10 and the other 15 are lost. The
    // floor of zero covers a limit lowered below the live count, and keeps the clamp's bounds in
    // order.
    const int room = std::max(0, main.maxParticles - static_cast<int>(particles_.size()));
    const int n = std::clamp(count, 0, room);
    Particle p;
    p.position = transform()->position();
    p.velocity = transform()->forward() * main.startSpeed;
    p.startLifetime = p.remainingLifetime = main.startLifetime;
    p.startSize = main.startSize;
    p.startColor = main.startColor;
    // All particles of one call are equal copies, with the same position and velocity.
    particles_.insert(particles_.end(), static_cast<std::size_t>(n), p);
    totalEmitted_ += n;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
    // The negative check comes before the cast, which would otherwise turn -1 into a huge count
    // and take the whole input. The particle limit is not applied here.
    const std::size_t n = std::min(in.size(), static_cast<std::size_t>(std::max(0, count)));
    particles_.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForTree(withChildren, [&](ParticleSystem& p) {
        if (restart) {
            p.particles_.clear();
            p.time_ = 0.0f;
            p.accumulator_ = 0.0f;
            p.playing_ = true;
            p.emitting_ = true;
        }
        // In frame-sized pieces, so a long simulation ages and emits as playing would.
        constexpr float kPiece = 1.0f / 60.0f;
        // A time of 0.04 s is split into two pieces of 1/60 s and one of about 0.0067 s.
        for (float left = seconds; left > 0.0f; left -= kPiece)
            p.Advance(std::min(left, kPiece));
        p.paused_ = true;
    });
}

// Existing particles move before new ones are born, so a newborn keeps its full lifetime and its
// birth position until the next step.
void ParticleSystem::Advance(float dt) {
    if (!playing_ || paused_ || !isActiveAndEnabled()) return;
    // From here on dt is in the system's own time, so ageing, motion and the emission clock all
    // follow simulationSpeed.
    dt *= main.simulationSpeed;
    // Gravity as the physics default, scaled by the modifier.
    const Vector3 gravity = Vector3(0.0f, -9.81f, 0.0f) * main.gravityModifier;
    // Drift is added to the movement but never stored in a particle's velocity, so switching the
    // module off ends it at once.
    const Vector3 drift = velocityOverLifetime.enabled ? velocityOverLifetime.velocity : Vector3::zero();
    const float speedScale = velocityOverLifetime.enabled ? velocityOverLifetime.speedModifier : 1.0f;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        // Velocity is updated first, and the position then uses the new value.
        p.velocity += gravity * dt;
        p.position += (p.velocity + drift) * (speedScale * dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
    if (emitting_) {
        const float before = time_;
        time_ += dt;
        // The part of this step inside the emitting window (after the delay, within one cycle unless looping).
        const float lo = std::max(before, main.startDelay);
        const float hi = main.loop ? time_ : std::min(time_, main.startDelay + main.duration);
        // With delay 1 and duration 5, not looping, a step from 0.9 to 1.1 gives 0.1 active
        // seconds, and so does one from 5.9 to 6.1. A step wholly before the delay has hi below lo
        // and gives 0.
        const float active = std::max(0.0f, hi - lo);
        if (emission.enabled) {
            accumulator_ += emission.rateOverTime * active;
            if (emission.rateOverDistance > 0.0f) {
                const Vector3 here = transform()->position();
                // The first step only records where the system is, as there is no earlier position
                // to measure from.
                if (hasLastPosition_)
                    accumulator_ += emission.rateOverDistance * Vector3::Distance(here, lastPosition_);
                lastPosition_ = here;
                hasLastPosition_ = true;
            }
            // The fraction is carried over, so low rates still emit. At 100 per second and steps
            // of 1/60 s, the first step holds 1.67, spawns 1 and keeps 0.67; the next holds 2.33
            // and spawns 2.
            const int whole = static_cast<int>(std::floor(accumulator_));
            accumulator_ -= static_cast<float>(whole);
            Spawn(whole);
        }
        // Tested after spawning, so the step that crosses the end still emits its share.
        if (!main.loop && time_ >= main.duration + main.startDelay) emitting_ = false;
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

SORTIE_RECORD(ParticleMainModule) {
    c.Field("duration", &ParticleMainModule::duration);
    c.Field("loop", &ParticleMainModule::loop);
    c.Field("startDelay", &ParticleMainModule::startDelay);
    c.Field("startLifetime", &ParticleMainModule::startLifetime);
    c.Field("startSpeed", &ParticleMainModule::startSpeed);
    c.Field("startSize", &ParticleMainModule::startSize);
    c.Field("startColor", &ParticleMainModule::startColor);
    c.Field("gravityModifier", &ParticleMainModule::gravityModifier);
    c.Field("simulationSpeed", &ParticleMainModule::simulationSpeed);
    c.Field("playOnAwake", &ParticleMainModule::playOnAwake);
    c.Field("maxParticles", &ParticleMainModule::maxParticles);
}
SORTIE_RECORD(ParticleEmissionModule) {
    c.Field("enabled", &ParticleEmissionModule::enabled);
    c.Field("rateOverTime", &ParticleEmissionModule::rateOverTime);
    c.Field("rateOverDistance", &ParticleEmissionModule::rateOverDistance);
}
SORTIE_RECORD(ParticleVelocityModule) {
    c.Field("enabled", &ParticleVelocityModule::enabled);
    c.Field("velocity", &ParticleVelocityModule::velocity);
    c.Field("speedModifier", &ParticleVelocityModule::speedModifier);
}
SORTIE_REGISTER(ParticleSystem) {
    c.Field("main", &ParticleSystem::main);
    c.Field("emission", &ParticleSystem::emission);
    c.Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime);
    c.Method("Emit", &ParticleSystem::Emit);
}

}  // namespace sortie::engine
