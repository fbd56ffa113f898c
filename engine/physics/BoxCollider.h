#pragma once

#include "engine/physics/Collider.h"

namespace sortie::engine {

class BoxCollider : public Collider {
public:
    Setting<Vector3, Collider> center{this, Vector3()};     // in the object's local space
    Setting<Vector3, Collider> size{this, Vector3::one()};  // m, before the object's scale

    detail::ShapeDesc Describe() const override;
};

}  // namespace sortie::engine
