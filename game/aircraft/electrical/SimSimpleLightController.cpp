/*
 * Turns the level of a cockpit switch into the emission colour of two renderer groups. Awake
 * prepares the materials and takes the first level, OnEnable paints it, and later clicks and the
 * quick start both go through SwitchHandling, which reads the level again and repaints. The
 * brightness field is the link between reading and painting, so it has to be set before ColourStep
 * runs.
 */
#include "game/aircraft/electrical/SimSimpleLightController.h"

#include "engine/core/Register.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Format.h"
#include "game/aircraft/electrical/CockpitSwitching.h"
#include "game/interaction/Interactable_Object.h"

namespace sortie {

namespace {
void PrepareGroup(const std::vector<engine::Ref<engine::Renderer>>& group,
                  const std::shared_ptr<engine::Texture>& texture) {
    for (const auto& renderer : group) {
        if (!renderer) continue;
        engine::Material* m = renderer->material();
        if (m == nullptr) continue;
        m->EnableKeyword("_EMISSION");
        // A group without a texture keeps whatever emission map its material already has.
        if (texture) m->SetTexture("_EmissionMap", texture);
    }
}
}  // namespace

void SimSimpleLightController::Awake() {
    PrepareGroup(targetRenderers, emissiveTexture);
    PrepareGroup(targetRenderers2, emissiveTexture2);
    if (Interactable_Object* sw = sw_level_control.get()) {
        // Without a switch the configured brightness stays in force, and OnEnable paints that.
        brightness = cockpit::SwitchLevel(*sw);
        // A panel dimmer may share its switch with another controller; the first one keeps it.
        if (!sw->connectController) sw->connectController = gameObject();
    }
}

void SimSimpleLightController::OnEnable() {
    ColourStep();
}

void SimSimpleLightController::OnDisable() {
    // Only the colour goes dark; brightness is kept, so enabling again restores the former glow.
    SetColour(emissionColor_Disable);
}

void SimSimpleLightController::SetColour(const engine::Color& c) {
    for (const auto* group : {&targetRenderers, &targetRenderers2})
        for (const auto& renderer : *group)
            if (renderer)
                if (engine::Material* m = renderer->material()) m->SetColor("_EmissionColor", c);
}

void SimSimpleLightController::ColourStep() {
    // Clamped so that a configured brightness outside 0 to 1 cannot push the colour past either
    // end. With the default colours a brightness of 0.25 gives a green of 0.25.
    const float t = engine::Mathf::Clamp(brightness, 0.0f, 1.0f);
    SetColour(emissionColor_Disable + (emissionColor_Enable - emissionColor_Disable) * t);
}

void SimSimpleLightController::SwitchHandling() {
    const Interactable_Object* sw = sw_level_control.get();
    if (sw == nullptr) return;
    brightness = cockpit::SwitchLevel(*sw);
    ColourStep();
    if (!showMessageName.empty())
        cockpit::ShowStatus(*this, showMessageName + " " + engine::Format::Number(brightness, "P0"));
}

void SimSimpleLightController::InteractableObjectUpdate(engine::GameObject* sender) {
    const Interactable_Object* sw = sw_level_control.get();
    // Messages about other switches are ignored, so they neither repaint the panel nor show a
    // status line.
    if (sw == nullptr || !cockpit::IsOwnSwitch(sw, sender)) return;
    SwitchHandling();
}

void SimSimpleLightController::EngineQuickStartNow() {
    // UpdateRender moves the switch without a click and so sends no message, which is why
    // SwitchHandling is called directly, and only after the move, since it reads the level from
    // the switch.
    if (Interactable_Object* sw = sw_level_control.get()) sw->UpdateRender(quickStartSelectedMode);
    SwitchHandling();
}

}  // namespace sortie

using sortie::SimSimpleLightController;
SORTIE_REGISTER(SimSimpleLightController) {
    using S = SimSimpleLightController;
    c.Field("showMessageName", &S::showMessageName);
    c.Field("emissionColor_Enable", &S::emissionColor_Enable);
    c.Field("emissionColor_Disable", &S::emissionColor_Disable);
    c.Field("emissiveTexture", &S::emissiveTexture);
    c.Field("targetRenderers", &S::targetRenderers);
    c.Field("emissiveTexture2", &S::emissiveTexture2);
    c.Field("targetRenderers2", &S::targetRenderers2);
    c.Field("sw_level_control", &S::sw_level_control);
    c.Field("brightness", &S::brightness);
    c.Field("quickStartSelectedMode", &S::quickStartSelectedMode);
    c.Method("InteractableObjectUpdate", &S::InteractableObjectUpdate);
    c.Method("EngineQuickStartNow", &S::EngineQuickStartNow);
}
