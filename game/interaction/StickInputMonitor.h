#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"

namespace sortie {

// The on-screen stick symbol: glides toward the current stick command.
class StickInputMonitor : public engine::Component {
public:
    engine::Ref<engine::RectTransform> stickSymbol;
    float max_X = 15.0f;  // canvas units for a full command
    float max_Y = 15.0f;
    engine::Vector2 output;
    // 1 while a pilot-input hub exists: show its raw commands; 0: the touch panel's own command statics.
    static inline int mode = 0;

    void Update() override;
};

}  // namespace sortie
