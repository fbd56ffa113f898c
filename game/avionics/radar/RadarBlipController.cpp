/*
 * Start names the blip after its template and its target's instance ID, destroys siblings already
 * bearing that name, and begins the fade; Update then dims the material through Paint until the
 * blip destroys itself. The contact must be filled in before Start runs: a blip without a target
 * replaces nothing and only fades.
 */
#include "game/avionics/radar/RadarBlipController.h"

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"

namespace sortie {

std::string RadarBlipController::TemplateName() const {
    constexpr std::string_view kClone = "(Clone)";
    std::string name = gameObject()->name;
    // A copy of a copy carries the suffix more than once: "Blip(Clone)(Clone)" becomes "Blip".
    while (name.ends_with(kClone))
        name.erase(name.size() - kClone.size());
    return name;
}

void RadarBlipController::Start() {
    t = transform();
    z = t->localPosition().z;
    if (engine::Transform* target = radarContactInfo.radarTarget.get()) {
        const std::string name = TemplateName() + "_" + std::to_string(target->gameObject()->GetInstanceID());
        // An older blip of the same target gives way to this one.
        if (engine::Transform* parent = t->parent()) {
            // Gathered first and destroyed afterwards, so the child list is not changed during the
            // walk.
            std::vector<engine::GameObject*> older;
            for (engine::Transform* sibling : parent->children())
                if (sibling != t.get() && sibling->gameObject()->name == name) older.push_back(sibling->gameObject());
            for (engine::GameObject* go : older)
                engine::Object::Destroy(go);
        }
        gameObject()->name = name;
    }
    if (blipRender && blipRender->material() != nullptr) {
        blipMaterial = blipRender->materials().front();
        blipMaterial->EnableKeyword("_EMISSION");
    }
    Paint(1.0f);
    fadeTimer = _fadeDuration_;
}

void RadarBlipController::Update() {
    fadeTimer -= engine::Time::deltaTime();
    // With 3 s left of 6 the factor is 0.5. A duration of zero or less gives 0, which avoids the
    // division.
    Paint(_fadeDuration_ > 0.0f ? engine::Mathf::Clamp01(fadeTimer / _fadeDuration_) : 0.0f);
    if (fadeTimer <= -1.0f) engine::Object::Destroy(gameObject());
}

// Emission fades in all four channels, while the base colour keeps its red, green and blue and
// takes f as its alpha in place of blipColor's own.
void RadarBlipController::Paint(float f) {
    if (!blipMaterial) return;
    blipMaterial->SetColor("_EmissionColor",
                           engine::Color(blipColor.r * f, blipColor.g * f, blipColor.b * f, blipColor.a * f));
    blipMaterial->SetColor("_Color", engine::Color(blipColor.r, blipColor.g, blipColor.b, f));
}

void RadarBlipController::Timer() {
    z_Offset += z_Offset_delta;
}

}  // namespace sortie

using sortie::RadarBlipController;
SORTIE_REGISTER(RadarBlipController) {
    c.Field("blipRender", &RadarBlipController::blipRender);
    c.Field("blipColor", &RadarBlipController::blipColor);
    c.Field("_fadeDuration_", &RadarBlipController::_fadeDuration_);
    c.Field("z_Offset_delta", &RadarBlipController::z_Offset_delta);
    c.Method("Timer", &RadarBlipController::Timer);
}
