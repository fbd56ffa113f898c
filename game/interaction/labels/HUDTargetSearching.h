#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace sortie {

// Lists the colliders around the main camera on a layer mask, every few seconds, for one layer of labels.
class HUDTargetSearching : public engine::Component {
public:
    static constexpr float kFirstSearch = 5.0f;  // s after it is enabled

    std::vector<engine::Ref<engine::Collider>> targetList;  // the last search's colliders
    int layerMask = 0;
    float radarRadius = 10000.0f;  // m
    float searchRate = 2.0f;       // s

    void OnEnable() override;
    void OnDisable() override;

    void SlowUpdate();
};

}  // namespace sortie
