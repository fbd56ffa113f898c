#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class AdvancedTouchControlController;

// The named "Fire" axis as one fire and one release per press (in and out of VR).
class VR_FireButtonInput : public engine::Component {
public:
    static constexpr float kPressed = 0.1f;
    static inline bool act = true;

    bool fireButtonRelease = true;
    bool fireCannonButtonRelease = true;  // kept for the content; nothing reads it
    engine::Ref<AdvancedTouchControlController> touchControler;

    void Start() override;
    void Update() override;
};

}  // namespace sortie
