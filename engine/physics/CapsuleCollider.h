#pragma once

#include "engine/physics/Collider.h"

namespace sortie::engine {

class CapsuleCollider : public Collider {
public:
    Setting<Vector3, Collider> center{this, Vector3()};
    Setting<float, Collider> radius{this, 0.5f};
    Setting<float, Collider> height{this, 2.0f};  // m, end to end, caps included
    Setting<int, Collider> direction{this, 1};    // axis: 0 x, 1 y, 2 z

    detail::ShapeDesc Describe() const override;
};

}  // namespace sortie::engine
