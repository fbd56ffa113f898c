#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace sortie {

// One target label: an icon, the owner's name and the distance.
class HUDItem_controller : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textDistance;
};

}  // namespace sortie
