#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie::engine {
class LensFlare;
class Light;
}  // namespace sortie::engine

namespace sortie {

// A strobe beacon: freq flashes a second, each lit for strobeDuration, with a flare that dims with the main
// camera's distance. It hides its own object when created and runs only while something else shows it.
class SimAntiCollisionLightController : public engine::Component {
public:
    std::vector<engine::Ref<engine::Light>> lights;
    std::vector<engine::Ref<engine::LensFlare>> flares;
    float freq = 0.5f;            // flashes per second
    float strobeDuration = 0.1f;  // s lit per flash
    float flareInstenseMax = 0.3f;
    float flareInstensity = 1.0f;  // flare brightness at 1 m
    engine::Ref<engine::Transform> t;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Strobe();
    void LightOff();

private:
    void LightUp();
    void ShowLights(bool show);
};

}  // namespace sortie
