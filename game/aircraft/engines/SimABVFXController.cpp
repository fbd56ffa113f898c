/*
 * Eases a smoothed intensity towards burner_intensity and shapes the particles, light, tint and
 * fire sphere from the two. Update and SlowUpdate share Animate and divide the work by visibility,
 * so one of them is idle at a time: frame-sized steps while the flame is seen, one full step
 * otherwise. With no flame renderer assigned, the slow path does all the animating.
 */
#include "game/aircraft/engines/SimABVFXController.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace sortie {

using engine::Mathf;

namespace {
void StretchZ(engine::ParticleSystem* particles, float z) {
    if (particles == nullptr) return;
    engine::Transform* t = particles->transform();
    const engine::Vector3 s = t->localScale();
    // Only the length changes; width and height stay as the content set them.
    t->SetLocalScale(engine::Vector3(s.x, s.y, z));
}
}  // namespace

void SimABVFXController::OnEnable() {
    InvokeRepeating("SlowUpdate", kSlowPeriod, kSlowPeriod);
}

void SimABVFXController::OnDisable() {
    CancelInvoke("SlowUpdate");
}

bool SimABVFXController::FlameSeen() const {
    const engine::Renderer* flame = engineFlameRenderer.get();
    return flame != nullptr && flame->isVisible();
}

void SimABVFXController::Update() {
    if (FlameSeen()) Animate(world().deltaTime());
}

void SimABVFXController::SlowUpdate() {
    if (!FlameSeen()) Animate(1.0f);
    // The transform serves as a number carrier: an x angle of 0.5 degrees means an intensity of
    // 0.5. It is read after the animation step, so an unseen flame shows a new value one slow tick
    // later.
    if (const engine::Transform* channel = input_rotateTransform.get())
        burner_intensity = channel->localEulerAngles().x;
}

void SimABVFXController::Animate(float s) {
    // A frame of 0.02 s closes 4 % of the gap, so from 0 towards 1 the first step gives 0.04. The
    // clamp stops a frame longer than half a second from overshooting.
    burner_flame_intensity += Mathf::Clamp01(2.0f * s) * (burner_intensity - burner_flame_intensity);
    StretchZ(burner_flame_particle.get(), burner_flame_Z_scale * burner_flame_intensity);
    StretchZ(burner_In_particle.get(), burner_In_Z_scale * burner_flame_intensity);
    StretchZ(burner_Out_particle.get(), burner_Out_Z_scale * burner_flame_intensity);
    StretchZ(burner_Ring_particle.get(), burner_Ring_Z_scale * burner_flame_intensity);
    if (engine::Light* light = burnerLight.get()) {
        // The light follows the raw intensity at half the flame's rate. At intensity 1 and the
        // default factor the range settles at 10 and the light's own intensity at 1.
        light->range += Mathf::Clamp01(s) * (burner_intensity * burner_light_intensity_factor - light->range);
        light->intensity = light->range / 10.0f;
    }
    // The tint reaches its full colour at half the smoothed intensity; 0.25 gives an even mix of
    // both colours.
    if (engine::Renderer* flame = engineFlameRenderer.get())
        if (engine::Material* material = flame->material())
            material->SetColor("_TintColor", engine::Color::Lerp(engineFlameColor_off, engineFlameColor_on,
                                                                 Mathf::Clamp01(2.0f * burner_flame_intensity)));
    if (engine::ParticleSystem* sphere = burner_FireSphere_particle.get()) {
        // The raw intensity is used here, so the sphere cuts in and out without easing. With the
        // defaults 0.1 emits nothing, while 0.5 gives a rate of 50 and a z velocity of -5.
        const float i = burner_intensity > kFireSphereFloor ? burner_intensity : 0.0f;
        sphere->emission.SetRateOverTimeMultiplier(FireSphere_emission_max * i);
        sphere->velocityOverLifetime.velocity.z = -i * FireSphere_vel_z_max;
    }
}

}  // namespace sortie

using sortie::SimABVFXController;
SORTIE_REGISTER(SimABVFXController) {
    using V = SimABVFXController;
    c.Field("input_rotateTransform", &V::input_rotateTransform);
    c.Field("burner_intensity", &V::burner_intensity);
    c.Field("engineFlameRenderer", &V::engineFlameRenderer);
    c.Field("burner_flame_particle", &V::burner_flame_particle);
    c.Field("burner_In_particle", &V::burner_In_particle);
    c.Field("burner_Out_particle", &V::burner_Out_particle);
    c.Field("burner_Ring_particle", &V::burner_Ring_particle);
    c.Field("burner_flame_Z_scale", &V::burner_flame_Z_scale);
    c.Field("burner_In_Z_scale", &V::burner_In_Z_scale);
    c.Field("burner_Out_Z_scale", &V::burner_Out_Z_scale);
    c.Field("burner_Ring_Z_scale", &V::burner_Ring_Z_scale);
    c.Field("burnerLight", &V::burnerLight);
    c.Field("burner_light_intensity_factor", &V::burner_light_intensity_factor);
    c.Field("engineFlameColor_off", &V::engineFlameColor_off);
    c.Field("engineFlameColor_on", &V::engineFlameColor_on);
    c.Field("burner_FireSphere_particle", &V::burner_FireSphere_particle);
    c.Field("FireSphere_emission_max", &V::FireSphere_emission_max);
    c.Field("FireSphere_vel_z_max", &V::FireSphere_vel_z_max);
    c.Method("SlowUpdate", &V::SlowUpdate);
}
