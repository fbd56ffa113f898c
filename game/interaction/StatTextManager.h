#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace sortie {

// The one-line status text that aircraft systems write to; it hides itself 5 s after the last write.
class StatTextManager : public engine::Component {
public:
    static constexpr float kShowSeconds = 5.0f;

    engine::Ref<engine::Text> textStatText;
    // Shown and hidden by the airframe overspeed check, never by this line.
    engine::Ref<engine::GameObject> overSpeedRedText;

    void Start() override;

    // Shows the text now, replacing what was there; the line hides kShowSeconds after this call.
    void AddText(const std::string& text);
    // Empties the text; the line stays enabled until its pending hide.
    void Clear();
    // The one-shot timer that hides the text element (its text stays).
    void DisableText();
};

}  // namespace sortie
