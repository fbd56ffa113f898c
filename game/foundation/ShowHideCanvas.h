#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

namespace sortie {

// Shows or hides a canvas group, and the narrator banner with it.
class ShowHideCanvas : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool _interactable = true;  // the hidden group stays usable

    void ShowCanvas();
    void HideCanvas();
};

}  // namespace sortie
