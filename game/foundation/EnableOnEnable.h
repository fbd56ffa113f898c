#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

// Switches its targets on and off with itself.
class EnableOnEnable : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> targets;

    void OnEnable() override;
    void OnDisable() override;
};

// Switches every set entry on or off; empty entries are skipped.
void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& targets, bool active);

}  // namespace sortie
