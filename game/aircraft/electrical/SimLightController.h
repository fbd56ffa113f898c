#pragma once

#include <string>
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
class SimPowerBus;

// A powered light group (landing, taxi, formation, flood lights): its level follows a cockpit switch while its bus
// is at exactly operate_voltage. A 24-V bus leaves 115-V lights dark.
class SimLightController : public engine::Component {
public:
    std::string showMessageName;  // status-line label; empty shows nothing
    std::string light_render_color_property_name = "_EmissionColor";
    float operate_voltage = 115.0f;               // V, exactly
    engine::Ref<SimPowerBus> input_power;         // optional: without it the lights need no power
    engine::Ref<Interactable_Object> sw_control;  // optional level switch
    engine::Color light_off = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    engine::Color light_on = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    float maxLightIntensity = 1.0f;
    float maxLensFlareBrightness = 1.0f;
    bool only_on_off = false;  // any level above 0 counts as 1
    int quickStartSelectedMode = 0;
    std::vector<engine::Ref<engine::Light>> lights;
    std::vector<engine::Ref<engine::GameObject>> halos;
    std::vector<engine::Ref<engine::LensFlare>> flares;
    std::vector<engine::Ref<engine::Renderer>> light_renders;
    std::vector<engine::Ref<engine::GameObject>> light_objects;  // shown while the level is above 0

    void Start() override;
    void OnDisable() override;

    void InteractableObjectUpdate(engine::GameObject* sender);
    void PowerSourceUpdate();
    void EngineQuickStartNow();

    // The level the switch asks for (1 without a switch), before power is considered.
    float SwitchLevel() const;

private:
    void SwitchHandling();
    void Output(float intensity, float flareBrightness, const engine::Color& colour);
    void ShowLightObjects(bool show);
};

}  // namespace sortie
