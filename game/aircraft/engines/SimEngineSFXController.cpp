/*
 * Turns the engine's state into sound, heat and fan motion. The state arrives packed in the local
 * Euler angles of inputTransform; SlowUpdate unpacks it on a timer, sets the heat radius directly
 * and leaves its pitch and volume targets in engine_pitch and engine_volume. Update eases the
 * audio sources toward their targets and spins the fan. Start has to run before the first tick,
 * because the heat radius is scaled from the value it stores.
 */
#include "game/aircraft/engines/SimEngineSFXController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace sortie {

using engine::Mathf;

void SimEngineSFXController::Start() {
    // Stored once so that each tick scales from the same base and the radius does not compound.
    if (engine::SphereCollider* heat = heatSignature.get()) heat_radius_org = heat->radius;
    if (!inputRenderer)
        if (engine::Transform* channel = inputTransform.get())
            inputRenderer = channel->GetComponent<engine::Renderer>();
    // The component carries on after this message: the other methods test each reference before
    // they use it.
    if (!inputTransform || !targetEngineAudioSource || !heatSignature)
        engine::Debug::LogError("SimEngineSFXController on " + gameObject()->name +
                                ": the engine-state channel, the engine sound and the heat sphere must be set");
}

void SimEngineSFXController::OnEnable() {
    InvokeRepeating("SlowUpdate", kSlowPeriod, kSlowPeriod);
}

void SimEngineSFXController::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void SimEngineSFXController::SlowUpdate() {
    const engine::Transform* channel = inputTransform.get();
    if (channel == nullptr) return;
    // These angles are three plain numbers, not a rotation: x is the afterburner, y the core, z
    // the RPM fraction.
    const engine::Vector3 state = channel->localEulerAngles();
    burnerFactor = state.x;
    coreFactor = state.y;
    coreRPMPercent = state.z;
    // Burner and core both at 1 give 2 + 1 + 1 = 4 times the base radius; both at 0 give the base.
    if (engine::SphereCollider* heat = heatSignature.get())
        heat->radius = heat_radius_org * (2.0f * burnerFactor + coreFactor + 1.0f);
    if (engine::AudioSource* burner = targetAfterBurnerAudioSource.get()) burner->pitch = 1.0f;
    if (coreRPMPercent > 0.01f) {
        // RPM and core both at 1 aim for a pitch of 2.5. Above the 0.01 threshold the volume
        // target stays at 0.25 or more, so a slow engine is still heard.
        engine_pitch = coreRPMPercent + coreFactor + 0.5f;
        engine_volume = Mathf::Max(coreRPMPercent, 0.25f);
    } else {
        engine_pitch = 0.5f;
        engine_volume = 0.0f;
    }
}

void SimEngineSFXController::Update() {
    const float dt = world().deltaTime();
    // The frame time serves as the share of the gap to close: 0.02 s closes 2%. The clamp stops a
    // frame longer than 1 s from overshooting.
    const float ease = Mathf::Clamp01(dt);
    if (engine::AudioSource* sound = targetEngineAudioSource.get()) {
        sound->pitch += (engine_pitch - sound->pitch) * ease;
        sound->volume += (engine_volume - sound->volume) * ease;
    }
    if (engine::AudioSource* burner = targetAfterBurnerAudioSource.get())
        burner->volume += (burnerFactor - burner->volume) * ease;
    if (engine::AudioSource* fanMax = targetFanMaxAudioSource.get()) {
        const float target = coreRPMPercent >= kFanMaxShare ? 1.0f : 0.0f;
        fanMax->volume += (target - fanMax->volume) * Mathf::Clamp01(4.0f * dt);
    }
    // A stroboscopic blur rather than a true rate, and only where someone can see it.
    engine::Transform* fan = tEngineFan.get();
    const engine::Renderer* seen = inputRenderer.get();
    if (fan != nullptr && seen != nullptr && seen->isVisible())
        fan->Rotate(engine::Vector3(0.0f, 0.0f, fanRotate_factor * coreRPMPercent * dt * kFanStrobe));
}

void SimEngineSFXController::Explode() {
    gameObject()->SetActive(false);
}

}  // namespace sortie

using sortie::SimEngineSFXController;
SORTIE_REGISTER(SimEngineSFXController) {
    using S = SimEngineSFXController;
    c.Field("inputTransform", &S::inputTransform);
    c.Field("targetEngineAudioSource", &S::targetEngineAudioSource);
    c.Field("targetAfterBurnerAudioSource", &S::targetAfterBurnerAudioSource);
    c.Field("targetFanMaxAudioSource", &S::targetFanMaxAudioSource);
    c.Field("tEngineFan", &S::tEngineFan);
    c.Field("fanRotate_factor", &S::fanRotate_factor);
    c.Field("inputRenderer", &S::inputRenderer);
    c.Field("heatSignature", &S::heatSignature);
    c.Method("SlowUpdate", &S::SlowUpdate);
    c.Method("Explode", &S::Explode);
}
