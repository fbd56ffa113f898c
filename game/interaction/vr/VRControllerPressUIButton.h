#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace sortie {

// Presses a UI button from a named controller button, through the UI's submit event.
class VRControllerPressUIButton : public engine::Component {
public:
    engine::Ref<engine::Button> targetButton;
    std::string controllerButton = "Menu";

    void Update() override;
};

}  // namespace sortie
