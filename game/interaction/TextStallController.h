#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

// Shows the stall warning object while the shared flag is set, checked every 0.5 s while enabled.
class TextStallController : public engine::Component {
public:
    static constexpr float kCheckSeconds = 0.5f;

    // Shared by all: the stall warning is to be shown.
    static inline bool show = false;

    engine::Ref<engine::GameObject> GO_textStall;

    void OnEnable() override;
    void OnDisable() override;
    void SlowUpdate();
};

}  // namespace sortie
