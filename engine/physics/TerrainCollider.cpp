/*
 * Describes the terrain's samples as a heightfield, tells whether a built description still holds,
 * and interpolates the height at a world point. A description points at the sample vector instead
 * of copying it, so samples rewritten in place show only through Version(), once MarkChanged has
 * been called.
 */
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Register.h"
#include "engine/core/Transform.h"

namespace sortie::engine {

detail::ShapeDesc TerrainCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeDesc::Kind::Heightfield;
    d.size = size;
    d.heights = &heights;
    d.resolution = resolution;
    d.version = Version();
    return d;
}

bool TerrainCollider::StillDescribes(const detail::ShapeDesc& built) const {
    if (!skipRedescribing) return Describe() == built;
    // The rest of a description this terrain gave is the same in every one it gives.
    return built.size == size && built.resolution == resolution && built.version == Version();
}

std::uint64_t TerrainCollider::Version() const {
    // The count is mixed in so that a resize shows without MarkChanged: 4 samples at version 0
    // give 4, 9 give 9.
    return version_ * 1000003u + heights.size();
}

float TerrainCollider::SampleHeight(const Vector3& worldPosition) const {
    const std::size_t n = static_cast<std::size_t>(std::max(resolution, 0));
    if (n < 2 || heights.size() < n * n || size.x <= 0.0f || size.z <= 0.0f) return 0.0f;
    const Vector3 corner = transform()->position();
    const float u = (worldPosition.x - corner.x) / size.x * static_cast<float>(n - 1);
    const float v = (worldPosition.z - corner.z) / size.z * static_cast<float>(n - 1);
    // Negated so that a NaN coordinate also returns 0.
    if (!(u >= 0.0f && v >= 0.0f && u <= static_cast<float>(n - 1) && v <= static_cast<float>(n - 1))) return 0.0f;
    // The far edge belongs to the last cell: with n = 3, u = 2 gives x0 = 1 and fx = 1, keeping x0
    // + 1 in range.
    const std::size_t x0 = std::min(static_cast<std::size_t>(u), n - 2);
    const std::size_t z0 = std::min(static_cast<std::size_t>(v), n - 2);
    const float fx = u - static_cast<float>(x0);
    const float fz = v - static_cast<float>(z0);
    auto h = [&](std::size_t x, std::size_t z) { return heights[z * n + x]; };
    // The same diagonal split as the collision triangles (x0,z0)-(x1,z1).
    float value;
    // With fx = 0.75, fz = 0.25 and heights 0, 0.4 and 0.8 at (x0,z0), (x1,z0) and (x1,z1), this
    // gives 0.3 + 0.1 = 0.4.
    if (fx >= fz) {
        value = h(x0, z0) + (h(x0 + 1, z0) - h(x0, z0)) * fx + (h(x0 + 1, z0 + 1) - h(x0 + 1, z0)) * fz;
    } else {
        value = h(x0, z0) + (h(x0, z0 + 1) - h(x0, z0)) * fz + (h(x0 + 1, z0 + 1) - h(x0, z0 + 1)) * fx;
    }
    return value * size.y;
}

}  // namespace sortie::engine

using sortie::engine::Collider;
using sortie::engine::TerrainCollider;
SORTIE_REGISTER(TerrainCollider) {
    c.Base<Collider>();
    c.Field("size", &TerrainCollider::size);
    c.Field("resolution", &TerrainCollider::resolution);
    c.Field("heights", &TerrainCollider::heights);
}
