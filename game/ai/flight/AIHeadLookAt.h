#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

namespace sortie::engine {
class Renderer;
class Transform;
}  // namespace sortie::engine

namespace sortie {

// Turns an AI pilot's head toward the aircraft's target within neck limits, and back to rest without one. Visual
// only: a head that is off screen keeps its pose.
class AIHeadLookAt : public engine::Component {
public:
    static constexpr float kDownedLookMin = 5.0f;   // s the pilot keeps watching a downed target, at least
    static constexpr float kDownedLookMax = 25.0f;  // s, at most

    engine::Ref<engine::Transform> head;
    float maxYaw = 60.0f;                      // degrees
    float maxPitch = 30.0f;                    // degrees
    float rotationSpeed = 5.0f;                // 1/s
    engine::Ref<engine::Renderer> headRender;  // optional: without it the head always updates
    engine::Ref<engine::Transform> target;
    engine::Quaternion initialLocalRotation;

    void Start() override;
    void LateUpdate() override;

    // Named call.
    void StopLookAtTarget();
};

}  // namespace sortie
