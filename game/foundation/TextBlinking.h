#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace sortie {

// Flashes a text between opaque red and invisible every `delay` s from its start, enabled or not.
class TextBlinking : public engine::Component {
public:
    float delay = 0.25f;  // s
    engine::Ref<engine::Text> text;
    bool toggle = false;

    void Start() override;

    void Blink();
};

}  // namespace sortie
