#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "game/avionics/radar/RadarContact.h"

namespace sortie {

// One blip on a radar or IRST screen: it takes the place of an older blip of the same target and fades out over
// _fadeDuration_, removing itself a second after it has gone dark.
class RadarBlipController : public engine::Component {
public:
    RadarContact radarContactInfo;
    engine::Ref<engine::Renderer> blipRender;
    engine::Color blipColor{0.0f, 1.0f, 0.0f, 1.0f};
    float _fadeDuration_ = 6.0f;       // s
    engine::MaterialRef blipMaterial;  // the renderer's own material
    float fadeTimer = 0.0f;
    float z = 0.0f;  // local depth at start
    engine::Ref<engine::Transform> t;
    float z_Offset_delta = -0.0001f;
    float z_Offset = 0.0f;

    void Start() override;
    void Update() override;

    // Nothing calls it and z_Offset is not read.
    void Timer();

    // The template's name this blip was copied from.
    std::string TemplateName() const;

private:
    void Paint(float f);
};

}  // namespace sortie
