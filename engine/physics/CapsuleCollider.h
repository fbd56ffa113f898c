#pragma once

#include "engine/physics/Collider.h"

namespace sortie::engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;  // m, end to end, caps included
    int direction = 1;    // axis: 0 x, 1 y, 2 z

    detail::ShapeDesc Describe() const override;
};

}  // namespace sortie::engine
