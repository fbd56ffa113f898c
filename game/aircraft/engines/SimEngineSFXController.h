#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"

namespace sortie {

// The engine's sounds, fan face and heat signature, read from the engine-state channel every 0.25 s and eased
// toward every frame. Infrared seekers read the heat sphere's radius as the engine's heat.
class SimEngineSFXController : public engine::Component {
public:
    static constexpr float kSlowPeriod = 0.25f;   // s
    static constexpr float kFanMaxShare = 0.95f;  // RPM fraction at which the fan-at-maximum sound comes in
    static constexpr float kFanStrobe = 10000.0f;

    engine::Ref<engine::Transform> inputTransform;  // the engine-state channel; required
    float burnerFactor = 0.0f, coreFactor = 0.0f, coreRPMPercent = 0.0f;
    engine::Ref<engine::AudioSource> targetEngineAudioSource;  // required
    engine::Ref<engine::AudioSource> targetAfterBurnerAudioSource, targetFanMaxAudioSource;
    engine::Ref<engine::Transform> tEngineFan;
    float fanRotate_factor = -1000.0f;
    engine::Ref<engine::Renderer> inputRenderer;        // seen, the fan turns
    engine::Ref<engine::SphereCollider> heatSignature;  // required
    float heat_radius_org = 0.0f;
    float engine_pitch = 0.5f, engine_volume = 0.0f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SlowUpdate();
    void Explode();
};

}  // namespace sortie
