#include "engine/physics/detail/WheelRoom.h"

#include <algorithm>
#include <cmath>

namespace sortie::engine::detail {

namespace {

// The room reaches this many steps of the body's travel ahead of the box, with a sixteenth of its diagonal on
// every side for a turn. A larger room lasts longer and meets more.
constexpr float kRoomSteps = 8.0f;
constexpr float kRoomSide = 1.0f / 16.0f;
// A room that answered no test (something grew into it or lay in it: bodies close together) is followed by tests
// walked as they come before another is tried: this many after the first such room, twice as many after each next
// one, up to kMostRest, until a room answers again.
constexpr std::uint32_t kRestTests = 8;
constexpr std::uint32_t kMostRest = 128;

// [lo, hi] inside [roomLo, roomHi] on every axis (false for a NaN).
bool Inside(const btVector3& roomLo, const btVector3& roomHi, const btVector3& lo, const btVector3& hi) {
    for (int i = 0; i < 3; ++i)
        if (!(roomLo[i] <= lo[i] && hi[i] <= roomHi[i])) return false;
    return true;
}

// Whether a leaf of the objects of the welded bodies the room was found clear past may meet [lo, hi] (one taken out
// of the trees may).
bool HeldMayMeet(const BodyRec::ClearRoom& room, const btVector3& lo, const btVector3& hi) {
    if (room.heldCount == 0) return false;
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (int i = 0; i < room.heldCount; ++i) {
        const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(room.held[i])->leaf;
        if (leaf == nullptr || Intersect(leaf->volume, box)) return true;
    }
    return false;
}

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

}  // namespace

bool ClearAroundWheels(BodyRec& b, StaticTreeBroadphase& broadphase, const btVector3& lo, const btVector3& hi,
                       unsigned mask, std::uint64_t layers, const btVector3& motion, ProbeWalk& walk,
                       std::uint64_t& kept, bool pastHeld) {
    BodyRec::ClearRoom& room = b.clearRoom;
    // A box meeting an object's leaf meets every room around it: a room with nothing in it leaves nothing in the box.
    if (room.epoch == broadphase.watchEpoch && room.mask == mask && room.layers == layers &&
        room.pastHeld == pastHeld && Inside(room.lo, room.hi, lo, hi)) {
        if (room.clear && HeldMayMeet(room, lo, hi)) return !walk.AnyHittable(lo, hi);
        if (room.clear) {
            ++room.answered;
            ++kept;
            return true;
        }
        return !walk.AnyHittable(lo, hi);  // something was in the room: the box is walked as it is
    }
    if (room.tried) {
        room.backoff = room.answered > 0 ? 0 : std::min(kMostRest, room.backoff == 0 ? kRestTests : 2 * room.backoff);
        room.rest = room.backoff;
    }
    room.tried = false;
    if (room.rest == 0 && !broadphase.CanWatch(b)) room.rest = kRestTests;  // as many rooms watched as may be
    if (room.rest > 0) {
        --room.rest;
        room.epoch = 0;
        return !walk.AnyHittable(lo, hi);
    }
    const btVector3 ahead = motion * btScalar(kRoomSteps);
    const btScalar side = (hi - lo).length() * btScalar(kRoomSide);
    btVector3 roomLo = lo, roomHi = hi;
    roomLo.setMin(lo + ahead);
    roomHi.setMax(hi + ahead);
    roomLo -= btVector3(side, side, side);
    roomHi += btVector3(side, side, side);
    if (!Finite(roomLo) || !Finite(roomHi) || !Inside(roomLo, roomHi, lo, hi)) {
        room.epoch = 0;
        return !walk.AnyHittable(lo, hi);
    }
    room.epoch = broadphase.watchEpoch;
    room.tried = true;
    room.answered = 0;
    room.mask = mask;
    room.layers = layers;
    room.pastHeld = pastHeld;
    room.lo = roomLo;
    room.hi = roomHi;
    room.heldCount = 0;
    room.clear = pastHeld ? !walk.AnyHittablePastHeld(roomLo, roomHi, room) : !walk.AnyHittable(roomLo, roomHi);
    if (!room.clear) return !walk.AnyHittable(lo, hi);
    broadphase.WatchClear(b);
    return !HeldMayMeet(room, lo, hi) || !walk.AnyHittable(lo, hi);
}

}  // namespace sortie::engine::detail
