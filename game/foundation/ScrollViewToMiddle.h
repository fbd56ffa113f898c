#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Widgets.h"

namespace sortie {

// Nudges a scroll view's layout group so that the list lays itself out again once shown (every 0.1 s in VR).
class ScrollViewToMiddle : public engine::Component {
public:
    engine::Ref<engine::ScrollRect> scrollRect;  // not used by code
    engine::Ref<engine::HorizontalLayoutGroup> horizontalLayoutGroup;

    void OnEnable() override;
    void OnDisable() override;

    void FlipLayout();
    void EnableLayout();
};

}  // namespace sortie
