#pragma once

// Private to engine/physics: a body's compound of solids. Never include from outside this folder.

#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

namespace sortie::engine::detail {

// A body's solids about its centre of mass. Its box about its own frame can be worked out again without asking each
// child for its box where a child's box is its origin less and plus a reach that only the child's axes and shape set
// (boxes, spheres and capsules): a centre of mass that moves in its body shifts every child and turns none.
class BodyCompound : public btCompoundShape {
public:
    explicit BodyCompound(int childCapacity) : btCompoundShape(false, childCapacity) {}

    // The box of the children as they are placed now, to the bit the box recalculateLocalAabb works out: each child
    // whose axes and shape are those its reach was measured on takes its origin less and plus that reach, any other
    // child its shape's own box. Where the box would hold a zero, a value that is not finite, or a child's box
    // something that is not a number (which the smallest and largest of the boxes may pass over or keep), it is left
    // to recalculateLocalAabb. With axesKept, no child was turned or given another shape since the last refit: only
    // their origins moved, and the reaches measured then are taken without a look at the axes.
    void RefitLocalBox(bool axesKept = false);
    // A child's frame, as updateChildTransform(index, frame, false) sets it: without a tree of the children, that
    // sets the frame alone (the revision, which counts children added and removed, stays).
    void PlaceChild(int index, const btTransform& frame) {
        if (m_dynamicAabbTree != nullptr)
            updateChildTransform(index, frame, false);
        else
            m_children[index].m_transform = frame;
    }
    // The same with the child's axes as they are.
    void MoveChild(int index, const btVector3& origin) {
        if (m_dynamicAabbTree != nullptr)
            updateChildTransform(index, btTransform(m_children[index].m_transform.getBasis(), origin), false);
        else
            m_children[index].m_transform.setOrigin(origin);
    }

private:
    // The shape and axes a child's reach was measured on.
    struct Reach {
        const btCollisionShape* shape = nullptr;
        btVector3 rows[3];
    };
    // A child's box about its own origin on the axes it was measured on, by child: from origin - extent to
    // origin + extent where its fourth float is kShifts (a box, sphere or capsule whose box was found to be just
    // that there), its shape's own box elsewhere. Apart from the shapes and axes, as a refit that only shifts reads
    // them alone.
    static constexpr btScalar kShifts = 1;
    static void Measure(Reach& r, btVector3& extent, const btCompoundShapeChild& child);
    static bool OnAxes(const Reach& r, const btMatrix3x3& axes);

    std::vector<Reach> reaches_;
    std::vector<btVector3> extents_;
};

}  // namespace sortie::engine::detail
