#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace sortie::engine {

class NavMeshAgent;

struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;
    bool hit = false;
};

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // m
    float agentHeight = 2.0f;    // m
    float agentSlope = 45.0f;    // degrees
    float agentClimb = 0.4f;     // m
    float cellSize = 0.0f;       // m; 0 picks one from the extent (about 1000 cells across)
    int layerMask = kAllLayers;  // which static colliders make the ground
};

// The navigation mesh of one World, built with Recast from the terrain and static colliders (when a scene has
// loaded, or the first time an agent or a query needs it), and the agents that walk it.
class NavMeshSystem : public WorldSystem {
public:
    explicit NavMeshSystem(World& world);
    ~NavMeshSystem() override;

    static NavMeshSystem& Of(World& world);

    int order() const override { return 10; }
    void BeforeLateUpdate(float dt) override;

    NavMeshBuildSettings settings;
    // Builds now from the current static geometry; false (with a log line) when nothing walkable came out.
    bool Build();
    void MarkDirty() { dirty_ = true; }
    bool built() const;
    int polygonCount() const;

    // A baked mesh: Save writes the built mesh to a file; Load replaces the mesh with one from a file (and keeps
    // it over scene loads). Both false with a log line on failure; a bad file leaves the mesh as it was.
    bool Save(const std::filesystem::path& file) const;
    bool Load(const std::filesystem::path& file);

    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance);
    // Corners of the straight path, start and end included; empty when there is no path.
    std::vector<Vector3> CalculatePath(const Vector3& from, const Vector3& to);

    void Add(NavMeshAgent* agent);
    void Remove(NavMeshAgent* agent);

    struct Impl;
    Impl& impl() { return *impl_; }
    bool EnsureBuilt();

private:
    World& world_;
    std::unique_ptr<Impl> impl_;
    std::vector<NavMeshAgent*> agents_;
    bool dirty_ = true;
    bool failed_ = false;
    bool baked_ = false;
};

// The static calls, on the current world.
class NavMesh {
public:
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask = -1);
};

}  // namespace sortie::engine
