#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace sortie {

// The afterburner flame: the flame and its particle shapes stretch with the burner intensity, the light grows, the
// tint warms and the fire sphere streams. The intensity comes from the engine-state channel (its x) or is written by
// the nozzle. Seen, it animates every frame; unseen, it jumps to its target every 0.25 s.
class SimABVFXController : public engine::Component {
public:
    static constexpr float kSlowPeriod = 0.25f;      // s
    static constexpr float kFireSphereFloor = 0.1f;  // intensity at or below which the fire sphere is out

    engine::Ref<engine::Transform> input_rotateTransform;  // the engine-state channel; optional
    float burner_intensity = 1.0f;
    float burner_flame_intensity = 0.0f;  // smoothed
    engine::Ref<engine::Renderer> engineFlameRenderer;
    engine::Ref<engine::ParticleSystem> burner_flame_particle, burner_In_particle, burner_Out_particle,
        burner_Ring_particle;
    float burner_flame_Z_scale = 1.0f, burner_In_Z_scale = 0.4f, burner_Out_Z_scale = 0.4f, burner_Ring_Z_scale = 0.3f;
    engine::Ref<engine::Light> burnerLight;
    float burner_light_intensity_factor = 10.0f;  // light range at full intensity
    engine::Color engineFlameColor_off{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color engineFlameColor_on{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::ParticleSystem> burner_FireSphere_particle;
    float FireSphere_emission_max = 100.0f;
    float FireSphere_vel_z_max = 10.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SlowUpdate();
    // One animation step of s seconds (1 jumps to the target).
    void Animate(float s);

private:
    bool FlameSeen() const;
};

}  // namespace sortie
