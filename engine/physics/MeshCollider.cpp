#include "engine/physics/MeshCollider.h"

#include "engine/core/Register.h"

namespace sortie::engine {

detail::ShapeDesc MeshCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = Kind();
    d.vertices = &vertices;
    d.triangles = &triangles;
    d.version = Version();
    return d;
}

bool MeshCollider::StillDescribes(const detail::ShapeDesc& built) const {
    if (!skipRedescribing) return Describe() == built;
    // The rest of a description this mesh gave is the same in every one it gives.
    return built.kind == Kind() && built.version == Version();
}

detail::ShapeDesc::Kind MeshCollider::Kind() const {
    return convex ? detail::ShapeDesc::Kind::ConvexMesh : detail::ShapeDesc::Kind::TriangleMesh;
}

std::uint64_t MeshCollider::Version() const {
    // Sizes catch edits made without MarkChanged.
    return version_ * 1000003u + vertices.size() * 31u + triangles.size();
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
