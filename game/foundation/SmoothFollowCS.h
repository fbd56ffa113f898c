#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

// Rides along with a tagged target, level and facing world forward (the spectator rig).
class SmoothFollowCS : public engine::Component {
public:
    std::string targetTag = "PlayerAircraft";
    engine::Ref<engine::Transform> target;
    bool isFollowing = true;
    engine::Ref<engine::Transform> t;  // its own transform

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};

}  // namespace sortie
