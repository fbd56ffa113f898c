#pragma once

// The screen overlay's label layers (friendly, enemy and black-dot target labels) and its two reticles. The label
// layers stay hidden until the battle's start-up knows the room's rules; the label searches, the labels themselves
// and the reticle drive complete this class in this file and its .cpp.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace sortie {

class HUDPanel_controller : public engine::Component {
public:
    // What the reticles follow; none hides them. The gun lead sets the red one, the gunner seat clears the white.
    static inline engine::Ref<engine::Transform> white_Rectile_driver_transform;
    static inline engine::Ref<engine::Transform> red_Rectile_driver_transform;

    engine::Ref<engine::RectTransform> canvasRect;
    std::vector<engine::Ref<engine::GameObject>> friendly_label_HUDs;
    std::vector<engine::Ref<engine::GameObject>> enemy_label_HUDs;
    std::vector<engine::Ref<engine::GameObject>> blackDot_label_HUDs;
    engine::Ref<engine::Image> white_Rectile;
    engine::Ref<engine::Image> red_Rectile;

    void Awake() override;

    // Shows the label layers the room's rules switch on and hides both reticles; called by the start-up once the
    // player's aircraft is there.
    void InitHUDPanel();
};

}  // namespace sortie
