/*
 * Moves engineRPM once per frame towards a target chosen from throttle, power and damage, then
 * derives the two fractions that thrust, nozzle and sound use. UpdateSound and the afterburner
 * test run before those fractions are refreshed, so they work with last frame's values. Starting,
 * stopping and failing set flags and pass the news on; the RPM itself follows in Update.
 */
#include "game/aircraft/engines/SimTurbineEngine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/aircraft/flightmodel/SimAircraftControl.h"
#include "game/aircraft/flightmodel/SimAtmosphere.h"
#include "game/foundation/GlobalInput.h"

namespace sortie {

using engine::Mathf;

void SimTurbineEngine::Awake() {
    if (engine::AudioSource* sound = engineSound.get()) sound->volume = 0.0f;
}

void SimTurbineEngine::Start() {
    afterBurner = false;
    if (isPistonEngine) {
        // The doubling changes the fields themselves, 0.25 to 0.5 and 0.15 to 0.3 by default, so
        // it must run once per engine.
        engineUPResponse *= 2.0f;
        engineDNResponse *= 2.0f;
    }
}

float SimTurbineEngine::Throttle() const {
    const SimAircraftControl* control = aircraftControl.get();
    return control != nullptr ? control->inputThrottle : 0.0f;
}

// Without an atmosphere the full 29.9 inHg is assumed, which costs a piston engine no power.
float SimTurbineEngine::AmbientInHg() const {
    const SimAtmosphere* air = simAtmosphere_piston_only.get();
    return air != nullptr ? air->pressure_inHg : kMaxManifoldInHg;
}

void SimTurbineEngine::Update() {
    const float dt = world().deltaTime();
    UpdateSound(dt);

    if (!useThrottle) {
        // The auxiliary units spool by the physics step, whatever the frame rate says.
        const float r = engineON ? engineUPResponse : engineDNResponse;
        const float target = engineON ? engineMaxRPM : 0.0f;
        // A response of 0.25 and a physics step of 0.02 s close 0.5 % of the gap per frame.
        engineRPM += (target - engineRPM) * Mathf::Clamp01(r * world().fixedDeltaTime());
    } else {
        if (!engineON || engineDestroyed) {
            targetRPM = 0.0f;
            if (engineDestroyed) {
                // One-shot: the flag is used up here and the RPM drops to zero at once. Other
                // failures let the RPM run down through the response below.
                if (disrupt) {
                    disrupt = false;
                    engineRPM = 0.0f;
                }
                // Overrides the slow fade in UpdateSound, so a destroyed engine is silent at once
                // while a plain shutdown dies away.
                if (engine::AudioSource* sound = engineSound.get()) sound->volume = 0.0f;
            }
        } else {
            const float throttle = Throttle();
            if (isPistonEngine && simAtmosphere_piston_only) {
                const float minMP = pistonEngine_min_manifold_pressure_inHg;
                const float maxMP = pistonEngine_max_manifold_pressure_inHg;
                const float ambient = AmbientInHg();
                // Boosted ambient pressure, capped at 29.9, decides how much of the manifold range
                // is left. With the defaults, an ambient of 20 boosts to the cap and gives 1; an
                // ambient of 10 boosts to 20 and gives (20 - 15.5) / 14.4 = 0.3125. The floor at 0
                // keeps thin air from pulling the target RPM below idle.
                manifold_pressure_factor = Mathf::Max(
                    (maxMP + (Mathf::Min(ambient * PistonEngineBoostFactor, kMaxManifoldInHg) - kMaxManifoldInHg) -
                     minMP) /
                        (maxMP - minMP),
                    0.0f);
                // In that second case full throttle reads 10 + 14.4 * 0.3125 = 14.5 inHg.
                pistonEngine_manifold_pressure =
                    Mathf::Min(minMP, ambient) + (maxMP - minMP) * manifold_pressure_factor * throttle;
            }
            // Half throttle with a factor of 1 gives 1000 + 5000 * 0.5 = 3500 RPM; with 0.3125 it
            // gives about 1781. Only the piston branch above recomputes the factor.
            targetRPM = engineMinRPM + (engineMaxRPM - engineMinRPM) * throttle * manifold_pressure_factor;
        }

        float f = 1.0f;
        // A jet below idle is either starting or running down, and the throttle has no say until
        // it reaches idle.
        if (!isPistonEngine && engineRPM < engineMinRPM) {
            if (engineON) {
                if (no_interactive_cockpit) engineRPM = engineMinRPM;
                // Aiming at the maximum carries the RPM through idle. Aimed at idle itself, the
                // approach would get ever slower and this phase would hardly end.
                targetRPM = engineMaxRPM;
                f = GlobalInput::jetEngineStartTimeFactor;
            } else {
                targetRPM = 0.0f;
                // The last part of a rundown moves at four times the rate factor of a start.
                f = 4.0f * GlobalInput::jetEngineStartTimeFactor;
            }
        }
        const float r = targetRPM > engineRPM ? engineUPResponse : engineDNResponse;
        // Clamp01 limits the move to the whole gap, so a long frame lands on the target and never
        // beyond it.
        engineRPM += (targetRPM - engineRPM) * Mathf::Clamp01(f * dt * r);

        if (hasAfterBurner) {
            // Last frame's position in the range decides; a stopped engine spooling down through the top of its
            // range does not light it again.
            const bool lit = engineON && !engineDestroyed && enginePercent >= kAfterburnerPercent;
            SetAfterburner(lit);
            if (engine::AudioSource* sound = afterburnerSound.get()) {
                const float target = lit ? enginePercent * engineSoundABVolumeFactor : 0.0f;
                // The burner sound fades out twice as fast as it comes in.
                sound->volume += (target - sound->volume) * Mathf::Clamp01((lit ? 1.0f : 2.0f) * dt);
            }
        }
    }

    engineRPMpercent = engineMaxRPM != 0.0f ? engineRPM / engineMaxRPM : 0.0f;
    const float range = engineMaxRPM - engineMinRPM;
    // 3500 RPM is 0.5 here but about 0.58 in engineRPMpercent. Below idle the result is held at 0;
    // there is no cap at the top. Equal idle and maximum give 0 instead of a division by zero.
    enginePercent = range != 0.0f ? Mathf::Max((engineRPM - engineMinRPM) / range, 0.0f) : 0.0f;
}

void SimTurbineEngine::UpdateSound(float dt) {
    engine::AudioSource* sound = engineSound.get();
    // The pitch is set in every state, so it keeps following the RPM while a stopped engine runs
    // down.
    if (sound != nullptr)
        sound->pitch = Mathf::Min(engineSoundPitchMin + engineRPMpercent * engineSoundPitchFactor, engineSoundPitchMax);
    if (!engineON || engineDestroyed) {
        if (sound != nullptr) sound->volume += (0.0f - sound->volume) * Mathf::Clamp01(0.5f * dt);
        // With the engine stopped the gauge drifts back to ambient pressure.
        if (isPistonEngine)
            pistonEngine_manifold_pressure +=
                (AmbientInHg() - pistonEngine_manifold_pressure) * Mathf::Clamp01(0.5f * dt);
    } else if (sound != nullptr) {
        // Below the minimum the volume eases up instead of jumping, which covers the start from
        // the silence set in Awake.
        if (sound->volume < engineSoundVolumeMin)
            sound->volume += (engineSoundVolumeMin - sound->volume) * Mathf::Clamp01(0.5f * dt);
        else
            sound->volume = engineSoundVolumeMin + engineSoundVolumeFactor * engineRPMpercent;
    }
}

// Other clients see the burner through the relay, so every change goes up to it, not only the one at a join.
void SimTurbineEngine::SetAfterburner(bool lit) {
    // Update calls this each frame, so without this return the message would go out each frame
    // too.
    if (lit == afterBurner) return;
    afterBurner = lit;
    SendMessageUpwards(lit ? "AfterburnON" : "AfterburnOFF");
}

// Damage is not cleared here: with a throttle, a destroyed engine keeps a target of 0 until
// RePair.
void SimTurbineEngine::EngineStart() {
    engineON = true;
    BroadcastMessage("EngineStartUp");
    if (engine::AudioSource* sound = engineStartSound.get()) sound->Play();
}

void SimTurbineEngine::EngineOff() {
    engineON = false;
    // Clearing the flag here means the next Update sees no change and does not send AfterburnOFF
    // again.
    afterBurner = false;
    SendMessageUpwards("AfterburnOFF");
    BroadcastMessage("EngineShutOff");
    if (engine::AudioSource* sound = engineShutdownSound.get()) sound->Play();
}

void SimTurbineEngine::Fail() {
    engineFAILED = true;
    // Power is cut along with the damage, so the engine is still off after a repair.
    engineON = false;
    afterBurner = false;
    SendMessageUpwards("AfterburnOFF");
    engineDestroyed = true;
}

void SimTurbineEngine::EngineFailed() {
    Fail();
    // The engine's sound object hears of a failure; a propeller strike silences it by its own message.
    if (engine::AudioSource* sound = engineSound.get()) sound->gameObject()->SendMessage("_EngineOff");
}

void SimTurbineEngine::Explode() {
    Fail();
}

void SimTurbineEngine::EngineFailedDisrupt() {
    Fail();
    disrupt = true;
}

// Only the damage flags go; EngineStart must follow before the engine runs again.
void SimTurbineEngine::RePair() {
    engineFAILED = false;
    engineDestroyed = false;
}

void SimTurbineEngine::SetAIAircraft() {
    isAI = true;
}

// Repeats the current state even when nothing changed, which SetAfterburner would not do.
void SimTurbineEngine::InitialStateSync() {
    SendMessageUpwards(afterBurner ? "AfterburnON" : "AfterburnOFF");
}

}  // namespace sortie

using sortie::SimTurbineEngine;
SORTIE_REGISTER(SimTurbineEngine) {
    using E = SimTurbineEngine;
    c.Field("aircraftControl", &E::aircraftControl);
    c.Field("simAtmosphere_piston_only", &E::simAtmosphere_piston_only);
    c.Field("no_interactive_cockpit", &E::no_interactive_cockpit);
    c.Field("engineMaxRPM", &E::engineMaxRPM);
    c.Field("engineMinRPM", &E::engineMinRPM);
    c.Field("engineRPM", &E::engineRPM);
    c.Field("targetRPM", &E::targetRPM);
    c.Field("engineUPResponse", &E::engineUPResponse);
    c.Field("engineDNResponse", &E::engineDNResponse);
    c.Field("engineON", &E::engineON);
    c.Field("engineFAILED", &E::engineFAILED);
    c.Field("engineDestroyed", &E::engineDestroyed);
    c.Field("hasAfterBurner", &E::hasAfterBurner);
    c.Field("useThrottle", &E::useThrottle);
    c.Field("isPistonEngine", &E::isPistonEngine);
    c.Field("engineSound", &E::engineSound);
    c.Field("afterburnerSound", &E::afterburnerSound);
    c.Field("engineStartSound", &E::engineStartSound);
    c.Field("engineShutdownSound", &E::engineShutdownSound);
    c.Field("engineSoundPitchMin", &E::engineSoundPitchMin);
    c.Field("engineSoundPitchMax", &E::engineSoundPitchMax);
    c.Field("engineSoundPitchFactor", &E::engineSoundPitchFactor);
    c.Field("engineSoundVolumeMin", &E::engineSoundVolumeMin);
    c.Field("engineSoundVolumeFactor", &E::engineSoundVolumeFactor);
    c.Field("engineSoundABVolumeFactor", &E::engineSoundABVolumeFactor);
    c.Field("pistonEngine_min_manifold_pressure_inHg", &E::pistonEngine_min_manifold_pressure_inHg);
    c.Field("pistonEngine_max_manifold_pressure_inHg", &E::pistonEngine_max_manifold_pressure_inHg);
    c.Field("pistonEngine_manifold_pressure", &E::pistonEngine_manifold_pressure);
    c.Field("manifold_pressure_factor", &E::manifold_pressure_factor);
    c.Field("PistonEngineBoostFactor", &E::PistonEngineBoostFactor);
    c.Method("EngineStart", &E::EngineStart);
    c.Method("EngineOff", &E::EngineOff);
    c.Method("EngineFailed", &E::EngineFailed);
    c.Method("Explode", &E::Explode);
    c.Method("EngineFailedDisrupt", &E::EngineFailedDisrupt);
    c.Method("RePair", &E::RePair);
    c.Method("SetAIAircraft", &E::SetAIAircraft);
    c.Method("InitialStateSync", &E::InitialStateSync);
}
