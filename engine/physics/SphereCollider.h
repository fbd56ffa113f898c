#pragma once

#include "engine/physics/Collider.h"

namespace sortie::engine {

class SphereCollider : public Collider {
public:
    Setting<Vector3, Collider> center{this, Vector3()};
    Setting<float, Collider> radius{this, 0.5f};  // m, scaled by the largest axis of the object's scale

    detail::ShapeDesc Describe() const override;
};

}  // namespace sortie::engine
