#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sortie {

// Shows cockpit-only objects while the player looks from the cockpit view (the main camera on layer 10).
class InstrumentManager : public engine::Component {
public:
    static constexpr float kTickPeriod = 0.1f;  // s
    static constexpr int kCockpitViewLayer = 10;

    engine::Ref<engine::GameObject> enableInCockpitOnly;  // optional
    std::vector<engine::Ref<engine::GameObject>> enableInCockpitOnlys;

    void OnEnable() override;
    void OnDisable() override;
    void SlowUpdate();
};

}  // namespace sortie
