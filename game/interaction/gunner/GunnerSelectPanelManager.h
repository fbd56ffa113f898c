#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace sortie {

class GunnerSelectController;

// The seat-selection panel on the screen (one per scene): one button per seat over the selection camera's
// picture; while it is open the aircraft flies on its autopilot.
class GunnerSelectPanelManager : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectRawImg;  // where the selection camera's picture is shown
    engine::Ref<engine::GameObject> gunnerSelectPanel;
    engine::Ref<engine::Transform> buttonPanel;  // parent of the seat buttons
    engine::Ref<GunnerSelectController> selectController;
    engine::Ref<engine::GameObject> buttonTemplate;
    bool savedHUDActive = false;  // kept for the content; nothing reads it

    void Activate();
    void TurnOff();
    void ButtonClick(engine::GameObject* button);
};

}  // namespace sortie
