#pragma once

#include "engine/core/Component.h"

namespace sortie {

// Switches its own object off at creation (with `useAwake`) or when it starts.
class DisableOnStart : public engine::Component {
public:
    bool useAwake = false;

    void Awake() override;
    void Start() override;

private:
    void SwitchOff();
};

}  // namespace sortie
