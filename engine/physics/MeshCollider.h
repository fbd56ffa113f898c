#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace sortie::engine {

// A mesh given in content as vertices and triangle indices. Convex meshes may move with a body; a triangle mesh
// is static (on a dynamic body its convex hull is used, with a warning).
class MeshCollider : public Collider {
public:
    bool convex = false;
    std::vector<Vector3> vertices;  // object space
    std::vector<int> triangles;     // three indices a triangle

    // Call after changing vertices or triangles at run time.
    void MarkChanged() { ++version_; }

    detail::ShapeDesc Describe() const override;
    bool StillDescribes(const detail::ShapeDesc& built) const override;

private:
    detail::ShapeDesc::Kind Kind() const;
    std::uint64_t Version() const;

    std::uint64_t version_ = 0;
};

}  // namespace sortie::engine
