#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

// Switches its targets off when it is disabled (and back on when enabled again, if asked).
class DisableOnDisable : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> targets;
    bool isReEnableWhenEnable = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sortie
