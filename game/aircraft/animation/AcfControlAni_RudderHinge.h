#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/aircraft/animation/HingePose.h"

namespace sortie {

// The cockpit's rudder pedals follow the pilot's raw yaw command.
class AcfControlAni_RudderHinge : public engine::Component {
public:
    engine::Ref<engine::Transform> rudderPedalHinge;
    float rudderPedal_max_angle = 15.0f;  // degrees
    engine::Vector3 rudderPedal_rotate_axis{0.0f, 1.0f, 0.0f};
    engine::Quaternion rudderPedal_baseRotation;  // rest pose, taken when it starts

    void Start() override;
    void Update() override;

private:
    HingePose pose_;
};

}  // namespace sortie
