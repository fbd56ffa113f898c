#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace sortie::engine {
class Renderer;
class Texture;
}  // namespace sortie::engine

namespace sortie {

class Interactable_Object;

// A dimmer for emissive panel lighting (instrument backlight), without power: two renderer groups glow between
// the disabled and enabled colours at the switch's level.
class SimSimpleLightController : public engine::Component {
public:
    std::string showMessageName;  // status-line label; empty shows nothing
    engine::Color emissionColor_Enable = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    engine::Color emissionColor_Disable = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    std::shared_ptr<engine::Texture> emissiveTexture;
    std::vector<engine::Ref<engine::Renderer>> targetRenderers;
    std::shared_ptr<engine::Texture> emissiveTexture2;
    std::vector<engine::Ref<engine::Renderer>> targetRenderers2;
    engine::Ref<Interactable_Object> sw_level_control;  // optional
    float brightness = 1.0f;
    int quickStartSelectedMode = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void InteractableObjectUpdate(engine::GameObject* sender);
    void EngineQuickStartNow();

private:
    void SwitchHandling();
    void ColourStep();
    void SetColour(const engine::Color& c);
};

}  // namespace sortie
