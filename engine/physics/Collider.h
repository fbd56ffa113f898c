#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Setting.h"

namespace sortie::engine {

class Rigidbody;

namespace detail {
struct ColliderRec;

// What the simulation builds a shape from; compared after a setting is written (meshes and terrains: every sync).
struct ShapeDesc {
    enum class Kind { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh, Heightfield };
    Kind kind = Kind::None;
    Vector3 center;
    Vector3 size;  // box size; heightfield world size
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 1;
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    const std::vector<float>* heights = nullptr;
    int resolution = 0;
    std::uint64_t version = 0;  // bumped by the owner when mesh or height data change

    bool operator==(const ShapeDesc&) const = default;
};
}  // namespace detail

// A shape attached to an object. It belongs to the nearest Rigidbody on its object or above; without one it is
// static. Its layer is the object's layer.
class Collider : public Component {
public:
    Setting<bool, Collider> isTrigger{this, false};
    std::string material;  // name of a shared PhysicMaterial; empty for the default surface

    void OnEnable() override;
    void OnDisable() override;

    Rigidbody* attachedRigidbody() const;
    // The material as game code reads it back: a per-collider instance of the shared one.
    std::string materialName() const { return material.empty() ? std::string() : material + " (Instance)"; }
    PhysicMaterial sharedMaterial() const;

    // Nearest point of this collider to a ray, ignoring layers and other colliders.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance) const;

    virtual detail::ShapeDesc Describe() const = 0;
    // Whether Describe() gives built back, built being a description this collider gave before. Meshes and
    // terrains, whose data can be edited in place without notice, are asked at every sync: with skipRedescribing
    // they compare only what of a description of theirs can change; without it, as every other collider, they
    // describe themselves anew. The answers are the same.
    virtual bool StillDescribes(const detail::ShapeDesc& built) const { return Describe() == built; }
    static inline bool skipRedescribing = true;

    // Internal: a setting of this collider was written with a new value.
    void SettingEdited();

    detail::ColliderRec* rec() const { return rec_; }
    void SetRec(detail::ColliderRec* rec) { rec_ = rec; }

protected:
    // WheelCollider keeps its own suspension and registers differently.
    virtual bool isWheel() const { return false; }

private:
    detail::ColliderRec* rec_ = nullptr;
};

}  // namespace sortie::engine
