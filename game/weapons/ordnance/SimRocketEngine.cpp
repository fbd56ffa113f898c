/*
 * Takes a motor through a timed sequence: Fire waits out the delay, SlowFire starts the effects
 * and the thrust, and StopEngine ends them. The flag act ties that sequence to FixedUpdate, which
 * pushes the body only while it is set. Effects do not depend on the thrust, so a remote copy with
 * NoForceIfIsRemote set still shows and sounds its burn without pushing anything.
 */
#include "game/weapons/ordnance/SimRocketEngine.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

namespace sortie {

void SimRocketEngine::Smoke(bool on) {
    if (smokeRender) smokeRender->emission.enabled = on;
}

// Keeps the smoke off until ignition, whatever the particle system was set to.
void SimRocketEngine::Awake() {
    Smoke(false);
}

void SimRocketEngine::Fire() {
    Invoke("SlowFire", engineFireDelay);
}

void SimRocketEngine::SlowFire() {
    Smoke(true);
    act = true;
    if (flameRender) flameRender->SetActive(true);
    // The burn is timed from ignition, not from Fire: with a delay of 2 s and a duration of 10 s
    // the thrust ends 12 s after Fire.
    Invoke("StopEngine", duration);
    if (engineSoundFX) engineSoundFX->Play();
    // StopEngine does not switch these objects off again.
    for (const auto& go : GOsToEnableWhenLaunch)
        if (go) go->SetActive(true);
}

void SimRocketEngine::FixedUpdate() {
    if (!act || (NoForceIfIsRemote && isRemote_)) return;
    // While no body is found, the lookup below repeats on each burning step and the motor burns
    // without thrust.
    if (engine::Rigidbody* body = mainRigid.get()) {
        // The force acts at the motor's own position, so a motor mounted off the line through the
        // centre of mass also turns the body.
        body->AddForceAtPosition(transform()->forward() * force, transform()->position());
        return;
    }
    // The push starts with the next step.
    mainRigid = GetComponent<engine::Rigidbody>();
}

void SimRocketEngine::StopEngine() {
    act = false;
    if (flameRender) flameRender->SetActive(false);
    if (smokeRender) smokeRender->emission.SetRateOverTimeMultiplier(0.0f);
    Smoke(false);
    if (engineSoundFX) engineSoundFX->Stop();
}

}  // namespace sortie

using sortie::SimRocketEngine;
SORTIE_REGISTER(SimRocketEngine) {
    c.Field("mainRigid", &SimRocketEngine::mainRigid);
    c.Field("duration", &SimRocketEngine::duration);
    c.Field("force", &SimRocketEngine::force);
    c.Field("engineFireDelay", &SimRocketEngine::engineFireDelay);
    c.Field("flameRender", &SimRocketEngine::flameRender);
    c.Field("smokeRender", &SimRocketEngine::smokeRender);
    c.Field("act", &SimRocketEngine::act);
    c.Field("engineSoundFX", &SimRocketEngine::engineSoundFX);
    c.Field("NoForceIfIsRemote", &SimRocketEngine::NoForceIfIsRemote);
    c.Field("GOsToEnableWhenLaunch", &SimRocketEngine::GOsToEnableWhenLaunch);
    c.Method("Fire", &SimRocketEngine::Fire);
    c.Method("SetRemoteMode", &SimRocketEngine::SetRemoteMode);
    c.Method("SlowFire", &SimRocketEngine::SlowFire);
    c.Method("StopEngine", &SimRocketEngine::StopEngine);
}
