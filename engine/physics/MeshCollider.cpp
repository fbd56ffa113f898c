#include "engine/physics/MeshCollider.h"

#include "engine/core/Register.h"

namespace sortie::engine {

detail::ShapeDesc MeshCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = convex ? detail::ShapeDesc::Kind::ConvexMesh : detail::ShapeDesc::Kind::TriangleMesh;
    d.vertices = &vertices;
    d.triangles = &triangles;
    // Sizes catch edits made without MarkChanged.
    d.version = version_ * 1000003u + vertices.size() * 31u + triangles.size();
    return d;
}

}  // namespace sortie::engine

using sortie::engine::Collider;
using sortie::engine::MeshCollider;
SORTIE_REGISTER(MeshCollider) {
    c.Base<Collider>();
    c.Field("convex", &MeshCollider::convex);
    c.Field("vertices", &MeshCollider::vertices);
    c.Field("triangles", &MeshCollider::triangles);
}
