#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

// Switches its targets off when it is enabled (and back on when disabled, if asked).
class DisableOnEnable : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> targets;
    bool isReEnableWhenDisable = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sortie
