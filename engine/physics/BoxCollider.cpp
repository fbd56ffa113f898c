/*
 * Turns a box's two settings into the plain description the simulation builds from, and registers
 * them under the Collider base.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Register.h"
#include "engine/physics/SettingTraits.h"

namespace sortie::engine {

detail::ShapeDesc BoxCollider::Describe() const {
    // Fields a box doesn't use keep their defaults, because ShapeDesc's equality compares them
    // too.
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Box;
    d.center = center;
    d.size = size;
    return d;
}

}  // namespace sortie::engine

using sortie::engine::BoxCollider;
using sortie::engine::Collider;
SORTIE_REGISTER(BoxCollider) {
    c.Base<Collider>();
    c.Field("center", &BoxCollider::center);
    c.Field("size", &BoxCollider::size);
}
