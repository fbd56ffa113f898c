#pragma once

// Private to engine/physics: a mesh collider's Bullet shape. Never include from outside this folder.

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sortie::engine::detail {

// A triangle mesh that keeps, for the rays cast at it lately, the triangles near them. Bullet's ray test of the mesh
// walks its quantized tree from the root at every ray, and a body standing or creeping on the mesh casts the same
// few rays nearly in place step after step. Here a ray's box, grown by kWindowRoom, becomes a window: the tree's
// leaves whose boxes meet it, in the tree's order, each with its box and its triangle as Bullet's walk reads
// them. A later ray whose quantized box lies inside a window is tested against that window's leaves alone: each
// leaf as the walk tests it (its box against the ray's, then the ray against its box), its triangle handed to the
// callback when both meet. Every leaf the walk would reach meets the ray's box, so lies in the window; and in a
// tree whose every node's box holds its children's, a leaf that meets the ray has every node above it meeting the
// ray too, so the walk reaches it: the callback is handed the same triangles in the same order. A tree not so
// nested (or not quantized) and a ray Bullet's walk would turn to a direction of its own are left to Bullet.
class MeshShape : public btBvhTriangleMeshShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    explicit MeshShape(btStridingMeshInterface* mesh) : btBvhTriangleMeshShape(mesh, true) {}

    // The tree is built anew for another scale: what was kept of the old one goes.
    void setLocalScaling(const btVector3& scaling) override {
        windows_.clear();
        nested_ = kUnknown;
        btBvhTriangleMeshShape::setLocalScaling(scaling);
    }

    static constexpr btScalar kWindowRoom = 0.5f;  // m, on every side of the ray's box
    static constexpr std::size_t kWindows = 24;    // kept at once, the oldest made over first

    // Hands the callback the triangles Bullet's ray test (performRaycast) would hand it for the ray from..to (in the
    // shape's frame), in the same order, and returns true; false when the ray is left to Bullet.
    bool RayTriangles(btTriangleCallback& callback, const btVector3& from, const btVector3& to);

    std::uint64_t windowsMade = 0;  // windows made (a ray inside none of those kept)

private:
    struct Leaf {
        btVector3 bounds[2];  // the leaf's box unquantized, as the walk reads it
        btVector3 triangle[3];
        unsigned short qMin[3], qMax[3];
        int part, index;
    };
    struct Window {
        unsigned short qMin[3], qMax[3];
        std::vector<Leaf> leaves;
    };
    const Window& WindowFor(const unsigned short* qMin, const unsigned short* qMax, const btVector3& lo,
                            const btVector3& hi);
    bool Nested();

    enum { kUnknown = -1, kNo = 0, kYes = 1 };
    int nested_ = kUnknown;
    std::vector<Window> windows_;
    std::size_t nextWindow_ = 0;
};

}  // namespace sortie::engine::detail
