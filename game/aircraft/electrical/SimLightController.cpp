/*
 * Drives a group of lights, halos, flares, materials and extra objects from one level. Switch
 * messages, power messages and the quick start meet in SwitchHandling, which tests the bus, gets
 * the level from SwitchLevel and passes scaled values to Output. ShowLightObjects handles
 * light_objects separately, so each path that darkens the group through SwitchHandling or
 * OnDisable calls both. No level is stored: it is worked out again from the switch each time.
 */
#include "game/aircraft/electrical/SimLightController.h"

#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/text/Format.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/aircraft/electrical/SimPowerBus.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

void SimLightController::Start() {
    // Everything starts dark. Without a switch the group stays so until a power message or the
    // quick start, since SwitchHandling is called here only for a switch.
    Output(0.0f, 0.0f, engine::Color::clear());
    if (Interactable_Object* sw = sw_control.get()) {
        sw->connectController = gameObject();
        SwitchHandling();
    }
}

void SimLightController::OnDisable() {
    // Enabling again does nothing by itself: the next switch or power message relights the group.
    Output(0.0f, 0.0f, engine::Color::clear());
    ShowLightObjects(false);
}

// Sets the whole group except light_objects. Intensity also decides whether light and halo objects
// are active, so exactly 0 switches them off and any other value, however small, keeps them on.
void SimLightController::Output(float intensity, float flareBrightness, const engine::Color& colour) {
    for (const auto& light : lights) {
        if (!light) continue;
        light->intensity = intensity;
        light->gameObject()->SetActive(intensity != 0.0f);
    }
    for (const auto& halo : halos)
        if (halo) halo->SetActive(intensity != 0.0f);
    for (const auto& renderer : light_renders)
        if (renderer)
            if (engine::Material* m = renderer->material()) m->SetColor(light_render_color_property_name, colour);
    for (const auto& flare : flares)
        if (flare) flare->brightness = flareBrightness;
}

void SimLightController::ShowLightObjects(bool show) {
    for (const auto& object : light_objects)
        if (object) object->SetActive(show);
}

float SimLightController::SwitchLevel() const {
    const Interactable_Object* sw = sw_control.get();
    float level = sw != nullptr ? cockpit::SwitchLevel(*sw) : 1.0f;
    // Applied before scaling, so a dimmer at 0.3 gives full light while 0 stays 0.
    if (only_on_off && level > 0.0f) level = 1.0f;
    return level;
}

void SimLightController::SwitchHandling() {
    // Lights test the bus for their exact voltage, not a minimum.
    if (const SimPowerBus* bus = input_power.get(); bus != nullptr && bus->bus_ouput_voltage != operate_voltage) {
        Output(0.0f, 0.0f, engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
        ShowLightObjects(false);
        return;
    }
    const float level = SwitchLevel();
    // Reached only with the voltage right or no bus set, so a switch moved without power shows no
    // text. Power messages that light the group show it as well.
    if (!showMessageName.empty())
        cockpit::ShowStatus(*this, showMessageName + " " + engine::Format::Number(level, "P0"));
    ShowLightObjects(level > 0.0f);
    // Only the colour blend is clamped. At level 0.5 with maxLightIntensity 2 the intensity is 1
    // and the colour lies halfway; at level 1.5 the intensity is 3 but the colour stops at
    // light_on.
    const float t = engine::Mathf::Clamp(level, 0.0f, 1.0f);
    Output(maxLightIntensity * level, level * maxLensFlareBrightness, light_off + (light_on - light_off) * t);
}

void SimLightController::InteractableObjectUpdate(engine::GameObject* sender) {
    if (!cockpit::IsOwnSwitch(sw_control.get(), sender)) return;
    SwitchHandling();
}

void SimLightController::PowerSourceUpdate() {
    SwitchHandling();
}

void SimLightController::EngineQuickStartNow() {
    // Set before SwitchHandling so that the level is read from the switch's new state. The default
    // position is 0.
    if (Interactable_Object* sw = sw_control.get()) sw->UpdateRender(quickStartSelectedMode);
    SwitchHandling();
}

}  // namespace sortie

using sortie::SimLightController;
SORTIE_REGISTER(SimLightController) {
    using L = SimLightController;
    c.Field("showMessageName", &L::showMessageName);
    c.Field("light_render_color_property_name", &L::light_render_color_property_name);
    c.Field("operate_voltage", &L::operate_voltage);
    c.Field("input_power", &L::input_power);
    c.Field("sw_control", &L::sw_control);
    c.Field("light_off", &L::light_off);
    c.Field("light_on", &L::light_on);
    c.Field("maxLightIntensity", &L::maxLightIntensity);
    c.Field("maxLensFlareBrightness", &L::maxLensFlareBrightness);
    c.Field("only_on_off", &L::only_on_off);
    c.Field("quickStartSelectedMode", &L::quickStartSelectedMode);
    c.Field("lights", &L::lights);
    c.Field("halos", &L::halos);
    c.Field("flares", &L::flares);
    c.Field("light_renders", &L::light_renders);
    c.Field("light_objects", &L::light_objects);
    c.Method("InteractableObjectUpdate", &L::InteractableObjectUpdate);
    c.Method("PowerSourceUpdate", &L::PowerSourceUpdate);
    c.Method("EngineQuickStartNow", &L::EngineQuickStartNow);
}
