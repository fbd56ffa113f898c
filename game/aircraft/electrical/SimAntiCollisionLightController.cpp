/*
 * Flashes the lights with two timers: a repeating Strobe switches them on and a single LightOff
 * ends each flash. Enabling the object starts the cycle, and disabling it cancels both timers and
 * leaves the lights dark.
 */
#include "game/aircraft/electrical/SimAntiCollisionLightController.h"

#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace sortie {

void SimAntiCollisionLightController::Awake() {
    t = transform();
    ShowLights(false);
    gameObject()->SetActive(false);
}

void SimAntiCollisionLightController::OnEnable() {
    // Clears an earlier timer so that two cycles cannot overlap. The period is 1 / freq: 0.5
    // flashes per second gives one every 2 s.
    CancelInvoke("Strobe");
    // A rate of 0 or less never flashes.
    if (freq > 0.0f) InvokeRepeating("Strobe", 0.0f, 1.0f / freq);
}

void SimAntiCollisionLightController::OnDisable() {
    CancelInvoke("Strobe");
    CancelInvoke("LightOff");
    ShowLights(false);
}

void SimAntiCollisionLightController::ShowLights(bool show) {
    for (const auto& light : lights)
        if (light) light->gameObject()->SetActive(show);
}

void SimAntiCollisionLightController::Strobe() {
    // If strobeDuration exceeds the period, the previous flash's LightOff is still pending and
    // would cut this one short.
    CancelInvoke("LightOff");
    LightUp();
    Invoke("LightOff", strobeDuration);
}

void SimAntiCollisionLightController::LightUp() {
    // Without a main camera (no viewer yet) the flares keep their brightness.
    if (const engine::Camera* camera = engine::Camera::main(); camera != nullptr && t) {
        const float d = engine::Vector3::Distance(camera->transform()->position(), t->position());
        // Falls off with distance up to a cap. With the defaults, 10 m gives 1 / 10 = 0.1, while 2
        // m gives 0.5 and is capped at 0.3. Distance 0 takes the cap directly, avoiding a division
        // by zero.
        const float brightness =
            d > 0.0f ? engine::Mathf::Min(flareInstensity / d, flareInstenseMax) : flareInstenseMax;
        for (const auto& flare : flares)
            if (flare) flare->brightness = brightness;
    }
    ShowLights(true);
}

void SimAntiCollisionLightController::LightOff() {
    ShowLights(false);
}

}  // namespace sortie

using sortie::SimAntiCollisionLightController;
SORTIE_REGISTER(SimAntiCollisionLightController) {
    using A = SimAntiCollisionLightController;
    c.Field("lights", &A::lights);
    c.Field("flares", &A::flares);
    c.Field("freq", &A::freq);
    c.Field("strobeDuration", &A::strobeDuration);
    c.Field("flareInstenseMax", &A::flareInstenseMax);
    c.Field("flareInstensity", &A::flareInstensity);
    c.Field("t", &A::t);
    c.Method("Strobe", &A::Strobe);
    c.Method("LightOff", &A::LightOff);
}
