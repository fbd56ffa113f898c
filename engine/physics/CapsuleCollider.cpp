/*
 * Describes a capsule to the simulation from its four settings and registers them on top of
 * Collider's own fields.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Register.h"
#include "engine/physics/SettingTraits.h"

namespace sortie::engine {

detail::ShapeDesc CapsuleCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    // An axis outside 0..2 becomes 1 (y) in the description only: 3 or -1 gives 1, while 2 stays
    // 2. The setting keeps the value written.
    d.direction = direction < 0 || direction > 2 ? 1 : direction;
    return d;
}

}  // namespace sortie::engine

using sortie::engine::CapsuleCollider;
using sortie::engine::Collider;
SORTIE_REGISTER(CapsuleCollider) {
    c.Base<Collider>();
    c.Field("center", &CapsuleCollider::center);
    c.Field("radius", &CapsuleCollider::radius);
    c.Field("height", &CapsuleCollider::height);
    c.Field("direction", &CapsuleCollider::direction);
}
