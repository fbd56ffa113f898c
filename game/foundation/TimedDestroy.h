#pragma once

#include "engine/core/Component.h"

namespace sortie {

// Removes its object a fixed time after it starts.
class TimedDestroy : public engine::Component {
public:
    float timeOut = 30.0f;        // s
    bool detachChildren = false;  // children survive at the scene root

    void Start() override;

    // Replaces a pending removal by one `time` seconds from now.
    void ApplyTime(float time);
    void DestroyNow();
};

}  // namespace sortie
