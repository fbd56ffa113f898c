#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

// A chase camera: behind and above a tagged target, turning and climbing after it with damping, looking at a
// second tagged object.
class SmoothFollowCSharp : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    std::string targetTag;
    bool useTargetParent = false;  // follow the tagged object's parent
    engine::Ref<engine::Transform> lookAtTarget;
    std::string lookAtTargetTag;
    float distance = 10.0f;        // m behind, horizontally
    float height = 5.0f;           // m above
    float heightDamping = 2.0f;    // 1/s
    float rotationDamping = 3.0f;  // 1/s

    void FixedUpdate() override;
};

}  // namespace sortie
