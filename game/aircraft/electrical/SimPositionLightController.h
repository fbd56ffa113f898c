#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace sortie::engine {
class LensFlare;
class Light;
class Renderer;
}  // namespace sortie::engine

namespace sortie {

class Interactable_Object;

// Navigation lights on a three-position switch: 0 off, 1 steady, 2 (or no switch) flashing. The halos blink with
// the flash timers while the lights and materials follow smoothly. The component hides its own object a second
// after it starts; something else (a powered module) shows it.
class SimPositionLightController : public engine::Component {
public:
    static constexpr float kSlowPeriod = 0.5f;      // s
    static constexpr float kLateStartDelay = 1.0f;  // s

    engine::Ref<Interactable_Object> sw_control;  // optional; any switch message re-reads it
    std::vector<engine::Ref<engine::Light>> lights;
    std::vector<engine::Ref<engine::GameObject>> halos;
    std::vector<engine::Ref<engine::LensFlare>> flares;
    std::vector<engine::Ref<engine::Renderer>> light_renders;
    float maxLightIntensity = 2.0f;
    float bulbFastFactor = 2.0f;   // smoothing rate, per second
    float flashDelayStart = 0.0f;  // s
    float flashFreq = 1.0f;        // flashes per second
    float strobeDuration = 0.5f;   // s dark per flash
    float flareInstensity = 0.3f;
    float flareInstenseMax = 5.0f;
    bool isFlash = false;
    bool isON = false;
    engine::Color targetColor = engine::Color::black();
    engine::Color color = engine::Color::black();
    float targetLightIntensity = 0.0f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void InteractableObjectUpdate(engine::GameObject* sender);
    void SlowUpdate();
    void LateStart();
    void FlashOff();
    void FlashOn();

private:
    void SwitchHandling();
    void StopFlashing();
    void On();
    void AllOff();
    void ShowHalos(bool show);
    void SetEmission(const engine::Color& c);
};

}  // namespace sortie
