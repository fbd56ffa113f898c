#pragma once

#include "engine/physics/Collider.h"

namespace sortie::engine {

class BoxCollider : public Collider {
public:
    Vector3 center;                 // in the object's local space
    Vector3 size = Vector3::one();  // m, before the object's scale

    detail::ShapeDesc Describe() const override;
};

}  // namespace sortie::engine
