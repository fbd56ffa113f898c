#pragma once

#include "engine/physics/Collider.h"

namespace sortie::engine {

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;  // m, scaled by the largest axis of the object's scale

    detail::ShapeDesc Describe() const override;
};

}  // namespace sortie::engine
