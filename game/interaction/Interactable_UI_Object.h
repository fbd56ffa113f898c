#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace sortie {

// One switch label: its button sends a click to the switch it stands for.
class Interactable_UI_Object : public engine::Component {
public:
    engine::Ref<engine::Text> txtLabel;
    engine::Ref<engine::GameObject> target_Interactable;

    void OnClick();
};

}  // namespace sortie
