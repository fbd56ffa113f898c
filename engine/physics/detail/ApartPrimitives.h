#pragma once

// Private to engine/physics: a pair of two primitives found apart, kept apart while neither has come nearer the
// other by as much as the room it was found with. Never include from outside this folder.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <btBulletCollisionCommon.h>

namespace sortie::engine::detail {

// Room for rounding between the bounds measured here and Bullet's own, taken at the two objects' origins: a
// thousandth of a metre and a hundred-thousandth of the largest coordinate.
inline btScalar ApartSlack(const btVector3& p, const btVector3& q) {
    const btScalar size =
        std::max(std::max(std::max(btFabs(p.x()), btFabs(p.y())), std::max(btFabs(p.z()), btFabs(q.x()))),
                 std::max(btFabs(q.y()), btFabs(q.z())));
    return btScalar(1e-3) + size * btScalar(1e-5);
}

// A pair of primitives (a and b its proxies' objects, in their order) just found apart by `room` beyond the reach
// of its contacts and the slack at their origins (PhysicsWorld::Impl::PairApart): keeps on the pair where they were
// and that room with the slack given back, or nothing when either does not fit the pair's spare pointer.
void KeepPrimitivesApart(btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b, btScalar room);

// Whether the pair holds something kept of it: a pair of primitives kept apart above, or a pair with a compound
// bounded by its objects' travel (PhysicsWorld::Impl::BoundApart). Either record is dropped once the pair is found
// near, and neither is kept on any other pair.
inline bool HoldsApart(const btBroadphasePair& pair) {
    return pair.m_internalInfo1 != nullptr;
}

// Whether a pair of primitives holding what was kept of it apart above would be found apart again: the distance its
// measure takes is that of a point (the offset between the origins, or a sphere's centre in a box's frame) and moves by
// no more than the point, so the pair is still apart while the point has moved by less than the room kept, less the
// slack where the objects are now and a margin for the rounding of the point and the room as kept. Nothing else changes
// that measure while the pair is passed over: its shapes stay with its objects (a new shape is a new object and a new
// pair), and its manifold, empty when it was kept, is filled only by a narrow phase, which runs only once the pair is
// found near and its record dropped.
bool PrimitivesStillApart(const btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b);

// Two spheres, a trigger pair's (a and b its proxies' objects, in their order), that its narrow phase just found
// touching: keeps on the pair the offset between their centres and by how much more they overlap than the slack at
// their origins, or nothing when either does not fit the pair's spare pointer. The record is the third kind a pair
// holds (HoldsApart is true of it too) and is read only as below, on two spheres (a pair with a compound keeps a
// bound of another form in the same pointer, see PhysicsWorld::Impl::BoundApart).
void KeepSpheresTouching(btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b);

// Whether a pair of two spheres holds what KeepSpheresTouching kept of it: its record's top two bits.
inline constexpr std::uint64_t kTouchingRecord = 3;
inline bool HoldsTouching(const btBroadphasePair& pair) {
    std::uint64_t bits;
    std::memcpy(&bits, &pair.m_internalInfo1, sizeof bits);
    return bits >> 62 == kTouchingRecord;
}

// Whether a pair holding what KeepSpheresTouching kept would be found touching again: the spheres touch while the
// distance between their centres is no more than their radii's sum, and that distance grows by no more than the offset
// between the centres moves, so they still touch while the offset has moved by less than the overlap kept, less the
// slack where the objects are now and the margin for the rounding of the offset and the overlap as kept.
bool SpheresStillTouching(const btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b);

}  // namespace sortie::engine::detail
