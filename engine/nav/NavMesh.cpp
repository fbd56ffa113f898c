/*
 * Turns static collision geometry into a Recast polygon mesh, wraps it in a single Detour tile and
 * answers position and path queries on it. The mesh comes either from Build, run on demand through
 * EnsureBuilt while dirty_ is set, or from Load, which reads a tile written by Save. Detour works
 * in mesh space, the world before any origin shift, so coordinates lose impl_->offset on the way
 * in and regain it on the way out. After a mesh is replaced the registered agents are warped onto
 * it, since their polygon references belonged to the old one. BeforeLateUpdate then moves the
 * agents each frame.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/detail/NavMeshInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace sortie::engine {

namespace {

// Size of the query's search-node pool. A search that uses it up ends with a partial path toward
// the goal instead of a complete one.
constexpr int kMaxNodes = 4096;
// Caps both the polygons and the corners of one CalculatePath call and sizes its stack buffers; a
// longer route is cut off at its far end.
constexpr int kMaxPolys = 512;

// Frees a Recast object when it leaves scope, so that the early returns in Build need no clean-up
// of their own. Copying is deleted because two owners would free the same object twice.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* x) : p(x) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

}  // namespace

// The query points into the mesh, so it goes first. Both calls accept null, which is what a system
// that never built holds.
NavMeshSystem::Impl::~Impl() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

NavMeshSystem::NavMeshSystem(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    // Detour lets a polygon through when it shares at least one flag with the include mask and
    // none with the exclude mask. A polygon with no flags is therefore shut out, which Build
    // relies on for unwalkable areas.
    impl_->filter.setIncludeFlags(0xffff);
    impl_->filter.setExcludeFlags(0);
    // Geometry may change with every scene: build again when the next agent or query needs the mesh.
    world.sceneLoaded.push_back([this](Scene&) { dirty_ = !baked_; });
    // The mesh itself stays put and only the offset changes. After a shift of (-1000, 0, 0) the
    // world point x = 1200 becomes 200, and 200 - (-1000) is still 1200 in mesh space. Agents have
    // to follow because they cache world positions.
    PhysicsWorld::Of(world).originShifted.push_back([this](const Vector3& offset) {
        impl_->offset += offset;
        for (NavMeshAgent* a : agents_)
            a->Shift(offset);
    });
}

// Defined here, where Impl is a complete type, as unique_ptr needs that to destroy it.
NavMeshSystem::~NavMeshSystem() = default;

// Creates the system on first use; code that must not create one asks GetSystem instead, as
// NavMeshAgent::OnDisable does.
NavMeshSystem& NavMeshSystem::Of(World& world) {
    if (NavMeshSystem* n = world.GetSystem<NavMeshSystem>()) return *n;
    return world.AddSystem<NavMeshSystem>(world);
}

bool NavMeshSystem::built() const {
    return impl_->mesh != nullptr;
}

int NavMeshSystem::polygonCount() const {
    if (impl_->mesh == nullptr) return 0;
    const dtNavMesh* m = impl_->mesh;
    int n = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        // Unused tile slots have no header and are skipped.
        const dtMeshTile* t = m->getTile(i);
        if (t != nullptr && t->header != nullptr) n += t->header->polyCount;
    }
    return n;
}

bool NavMeshSystem::EnsureBuilt() {
    if (dirty_) {
        // Cleared before the attempt, so a failed build is not repeated, with its log line, on
        // each query or frame. The next try waits until something sets dirty_ again.
        dirty_ = false;
        failed_ = !Build();
    }
    return impl_->mesh != nullptr;
}

bool NavMeshSystem::Build() {
    Impl& im = *impl_;
    // The old mesh goes before the new one exists, so a Build that fails leaves no mesh at all,
    // unlike Load.
    dtFreeNavMeshQuery(im.query);
    dtFreeNavMesh(im.mesh);
    im.query = nullptr;
    im.mesh = nullptr;
    // Needed when Build is called directly: the Warp calls at its end go through EnsureBuilt,
    // which would start another build if this were still set.
    dirty_ = false;

    std::vector<Vector3> worldVerts;
    std::vector<int> tris;
    PhysicsWorld::Of(world_).CollectStaticGeometry(worldVerts, tris, settings.layerMask);
    if (tris.empty()) {
        Debug::LogWarning("NavMesh: no static colliders to build a navigation mesh from");
        return false;
    }
    // In mesh space (the world before any origin shift); faces turned to point up where they point down, so
    // that ground is walkable whichever way its triangles wind.
    std::vector<float> verts;
    verts.reserve(worldVerts.size() * 3);
    for (const Vector3& v : worldVerts) {
        const Vector3 p = v - im.offset;
        verts.insert(verts.end(), {p.x, p.y, p.z});
    }
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector3& a = worldVerts[static_cast<std::size_t>(tris[i])];
        const Vector3& b = worldVerts[static_cast<std::size_t>(tris[i + 1])];
        const Vector3& c = worldVerts[static_cast<std::size_t>(tris[i + 2])];
        const Vector3 e0 = b - a, e1 = c - a;
        // Negative means the face points down. For a = (0,0,0), b = (1,0,0), c = (0,0,1) it is 0 *
        // 0 - 1 * 1 = -1, so b and c trade places and it becomes +1.
        const float ny = e0.z * e1.x - e0.x * e1.z;  // Recast's cross product, y component
        if (ny < 0.0f) std::swap(tris[i + 1], tris[i + 2]);
    }
    const int nverts = static_cast<int>(worldVerts.size());
    const int ntris = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    const float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
    // With cellSize 0, an extent of 500 m gives 0.5 m cells; below 100 m the 0.1 m floor applies,
    // which keeps small scenes from getting needlessly fine grids.
    cfg.cs = settings.cellSize > 0.0f ? settings.cellSize : std::max(0.1f, extent / 1000.0f);
    cfg.ch = std::max(0.05f, cfg.cs * 0.5f);
    cfg.walkableSlopeAngle = settings.agentSlope;
    // Recast wants these three in cells. Height and radius round up and climb rounds down, so
    // rounding never lets the agent through a tighter gap or up a higher step than asked. With cs
    // = 0.5 and ch = 0.25, a height of 2.0 gives 8, a climb of 0.4 gives 1 (0.25 m) and a radius
    // of 0.5 gives 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs) + 1;
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // Uses the bounds and cs, so both must be set by now; the height field below is created with
    // the resulting width and height.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Debug::LogError("NavMesh: the height field could not be made");
        return false;
    }
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    // Marks triangles no steeper than the slope limit; the others keep area 0 but are still
    // rasterized, so they act as obstacles.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
    rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid.p, cfg.walkableClimb);
    // This filter has to come first: it makes low obstacles such as kerbs walkable again, and run
    // later it could undo what the ledge filter ruled out. The next two remove spans beside a drop
    // and spans with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Each step reads what the one before it produced, and && stops at the first failure. Eroding
    // by the agent's radius keeps paths that far from walls, which is why queries can treat the
    // agent as a point. The distance field must exist before regions are grown from it.
    const bool ok =
        rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p) &&
        rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p) && rcBuildDistanceField(&ctx, *chf.p) &&
        rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
        rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p) &&
        rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p) &&
        rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh.p);
    if (!ok || pmesh.p->npolys == 0) {
        Debug::LogWarning("NavMesh: nothing walkable in the static geometry");
        return false;
    }
    // Detour indexes a tile's vertices with 16 bits. Larger cells simplify the outline and so
    // bring the count down.
    if (pmesh.p->nverts >= 0xffff) {
        Debug::LogError("NavMesh: " + std::to_string(pmesh.p->nverts) +
                        " vertices are too many for one tile; raise settings.cellSize");
        return false;
    }
    // Gives walkable polygons the flag that the query filter looks for; with 0 they would never be
    // found.
    for (int i = 0; i < pmesh.p->npolys; ++i)
        pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = pmesh.p->flags;
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    params.detailMeshes = dmesh.p->meshes;
    params.detailVerts = dmesh.p->verts;
    params.detailVertsCount = dmesh.p->nverts;
    params.detailTris = dmesh.p->tris;
    params.detailTriCount = dmesh.p->ntris;
    // In metres here, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    std::copy(pmesh.p->bmin, pmesh.p->bmin + 3, params.bmin);
    std::copy(pmesh.p->bmax, pmesh.p->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Debug::LogError("NavMesh: Detour could not take the polygon mesh");
        return false;
    }
    im.mesh = dtAllocNavMesh();
    // On success DT_TILE_FREE_DATA passes ownership of data to the mesh, so it is freed here only
    // on failure.
    if (dtStatusFailed(im.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(im.mesh);
        im.mesh = nullptr;
        Debug::LogError("NavMesh: the navigation mesh could not be set up");
        return false;
    }
    im.query = dtAllocNavMeshQuery();
    im.query->init(im.mesh, kMaxNodes);
    // Warp drops path and velocity, so after a rebuild an agent that was placed again stands still
    // until it gets a new destination.
    for (NavMeshAgent* a : agents_)
        a->Warp(a->transform()->position());
    return true;
}

namespace {
// Starts a baked file: these 8 bytes, a 32-bit size, a 64-bit hash, then the tile's bytes. The
// numbers are written in the machine's own byte order.
constexpr char kBakedMagic[8] = {'S', 'N', 'A', 'V', 'M', 'S', 'H', '1'};

// Detour trusts the offsets inside a tile: a damaged file must be caught before it gets there.
std::uint64_t Fnv1a(const unsigned char* data, std::size_t size) {
    // The start value and the multiplier are in effect part of the file format: change either and
    // Load refuses files saved earlier.
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
}
}  // namespace

bool NavMeshSystem::Save(const std::filesystem::path& file) const {
    const dtNavMesh* m = impl_->mesh;
    // Build and Load both make a mesh of one tile, so tile 0 is the whole mesh. Its vertices are
    // in mesh space, so the file does not depend on origin shifts.
    const dtMeshTile* tile = m ? m->getTile(0) : nullptr;
    if (tile == nullptr || tile->data == nullptr) {
        Debug::LogError("NavMesh: nothing built to save");
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::int32_t size = tile->dataSize;
    const std::uint64_t hash = Fnv1a(tile->data, static_cast<std::size_t>(size));
    out.write(kBakedMagic, sizeof kBakedMagic);
    out.write(reinterpret_cast<const char*>(&size), sizeof size);
    out.write(reinterpret_cast<const char*>(&hash), sizeof hash);
    out.write(reinterpret_cast<const char*>(tile->data), size);
    // A stream that could not be opened stays failed through the writes, so this check covers
    // opening as well.
    if (!out) {
        Debug::LogError("NavMesh: could not write " + file.string());
        return false;
    }
    return true;
}

bool NavMeshSystem::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[sizeof kBakedMagic] = {};
    std::int32_t size = 0;
    std::uint64_t hash = 0;
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(&size), sizeof size);
    in.read(reinterpret_cast<char*>(&hash), sizeof hash);
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(file, ec);
    // The stored size must account for the file's exact length, 20 bytes of header plus the tile:
    // a size of 1000 needs a file of 1020. Checking this before dtAlloc keeps a garbage size from
    // asking for a huge block.
    if (!in || std::memcmp(magic, kBakedMagic, sizeof magic) != 0 || size <= 0 || ec ||
        static_cast<std::uintmax_t>(size) + sizeof magic + sizeof size + sizeof hash != fileSize) {
        Debug::LogError("NavMesh: " + file.string() + " is not a baked navigation mesh");
        return false;
    }
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
    in.read(reinterpret_cast<char*>(data), size);
    // The new mesh is completed in a local first; the current one is given up only once nothing
    // can be rejected any more.
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!in || Fnv1a(data, static_cast<std::size_t>(size)) != hash ||
        dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);  // a mesh that failed to start does not own it
        dtFreeNavMesh(mesh);
        Debug::LogError("NavMesh: " + file.string() + " is damaged");
        return false;
    }
    Impl& im = *impl_;
    dtFreeNavMeshQuery(im.query);
    dtFreeNavMesh(im.mesh);
    im.mesh = mesh;
    im.query = dtAllocNavMeshQuery();
    im.query->init(im.mesh, kMaxNodes);
    // Must come before the Warp calls: with dirty_ still set they would run Build and replace the
    // mesh just loaded. baked_ stops later scene loads from setting it again.
    dirty_ = false;
    baked_ = true;
    for (NavMeshAgent* a : agents_)
        a->Warp(a->transform()->position());
    return true;
}

bool NavMeshSystem::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) {
    hit = {};
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (!EnsureBuilt() || !(maxDistance > 0.0f)) return false;
    Impl& im = *impl_;
    const Vector3 p = source - im.offset;
    const float center[3] = {p.x, p.y, p.z};
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Finding nothing is not an error for Detour: the status is a success and ref stays 0, so both
    // are tested.
    if (dtStatusFailed(im.query->findNearestPoly(center, ext, &im.filter, &ref, nearest)) || ref == 0) return false;
    const Vector3 found(nearest[0], nearest[1], nearest[2]);
    const float d = Vector3::Distance(found, p);
    // The search covers a box, whose corners lie beyond maxDistance. With a limit of 1, a point
    // 0.9 away in both x and z is found but is 1.27 away, so it is rejected here.
    if (d > maxDistance) return false;
    hit.position = found + im.offset;
    hit.distance = d;
    hit.hit = true;
    return true;
}

std::vector<Vector3> NavMeshSystem::CalculatePath(const Vector3& from, const Vector3& to) {
    std::vector<Vector3> out;
    if (!EnsureBuilt()) return out;
    Impl& im = *impl_;
    // Half sizes of the search box: each end may be up to 2 m off the mesh sideways and 4 m
    // vertically.
    const float ext[3] = {2.0f, 4.0f, 2.0f};
    const Vector3 a = from - im.offset, b = to - im.offset;
    const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
    dtPolyRef ra = 0, rb = 0;
    float na[3], nb[3];
    im.query->findNearestPoly(pa, ext, &im.filter, &ra, na);
    im.query->findNearestPoly(pb, ext, &im.filter, &rb, nb);
    if (ra == 0 || rb == 0) return out;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    // When the goal cannot be reached, Detour returns the way to the polygon it found nearest to
    // it. The last corner may then lie short of to, so callers that need to arrive should compare
    // the two.
    im.query->findPath(ra, rb, na, nb, &im.filter, polys, &npolys, kMaxPolys);
    if (npolys == 0) return out;
    float straight[kMaxPolys * 3];
    int n = 0;
    im.query->findStraightPath(na, nb, polys, npolys, straight, nullptr, nullptr, &n, kMaxPolys);
    for (int i = 0; i < n; ++i)
        out.push_back(Vector3(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]) + im.offset);
    return out;
}

void NavMeshSystem::Add(NavMeshAgent* agent) {
    // Adding an agent twice has no effect; a duplicate entry would move it twice per frame.
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavMeshSystem::Remove(NavMeshAgent* agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
}

void NavMeshSystem::BeforeLateUpdate(float dt) {
    if (agents_.empty() || dt <= 0.0f) return;
    if (!EnsureBuilt()) return;
    // Iterates over a copy because a Tick may lead to agents being added or removed. The lookup in
    // agents_ only compares pointers, so an agent removed meanwhile is skipped without being
    // touched; one added meanwhile starts next frame.
    std::vector<NavMeshAgent*> agents(agents_);
    for (NavMeshAgent* a : agents)
        if (std::find(agents_.begin(), agents_.end(), a) != agents_.end()) a->Tick(*this, dt);
}

// Needs a current world, as the pointer is dereferenced unchecked.
bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int /*areaMask*/) {
    return NavMeshSystem::Of(*World::Current()).SamplePosition(source, hit, maxDistance);
}

}  // namespace sortie::engine
