/*
 * Hands the sphere's centre and radius to the shape description and registers both as fields,
 * which SettingTraits.h reads and clones through the settings so the collider hears of changes.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Register.h"
#include "engine/physics/SettingTraits.h"

namespace sortie::engine {

detail::ShapeDesc SphereCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Sphere;
    d.center = center;
    d.radius = radius;
    return d;
}

}  // namespace sortie::engine

using sortie::engine::Collider;
using sortie::engine::SphereCollider;
SORTIE_REGISTER(SphereCollider) {
    c.Base<Collider>();
    c.Field("center", &SphereCollider::center);
    c.Field("radius", &SphereCollider::radius);
}
