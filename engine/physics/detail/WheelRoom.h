#pragma once

// Private to engine/physics: a body's wheel rays tested against a room kept clear around them. Never include from
// outside this folder.

#include <cstdint>

#include "engine/physics/detail/BulletRecords.h"
#include "engine/physics/detail/StaticTreeBroadphase.h"

namespace sortie::engine::detail {

// The broadphase walk a body's wheel rays would ask for: whether any object whose box meets [lo, hi] is one they
// could test.
struct ProbeWalk {
    virtual bool AnyHittable(const btVector3& lo, const btVector3& hi) = 0;
    // The same passing over the objects of the bodies welded to the body (which move with it): the proxies of
    // those it meets are added to room's (true, as AnyHittable, when there are more than it holds).
    virtual bool AnyHittablePastHeld(const btVector3& lo, const btVector3& hi, BodyRec::ClearRoom& room) = 0;

protected:
    ~ProbeWalk() = default;
};

// Whether nothing the body's wheel rays could test lies in the box [lo, hi] around them, on the layers of mask at
// the layer stamp layers: the answer of walk over [lo, hi]. A room found clear around the box (reaching ahead
// along motion, the body's travel in a step) answers for every box inside it while it is kept (see
// BodyRec::ClearRoom); kept counts those answers. With pastHeld, a room is found clear of all but a few objects of
// the bodies welded to the body (ClearRoom::held), and a box inside it is clear while none of their leaves meets it.
bool ClearAroundWheels(BodyRec& b, StaticTreeBroadphase& broadphase, const btVector3& lo, const btVector3& hi,
                       unsigned mask, std::uint64_t layers, const btVector3& motion, ProbeWalk& walk,
                       std::uint64_t& kept, bool pastHeld);

// False while the body walks its tests as they come (BodyRec::ClearRoom::rest, one of them taken here): it has
// no room then, and the test is the walk.
inline bool RoomWanted(BodyRec& b) {
    if (b.clearRoom.rest == 0) return true;
    --b.clearRoom.rest;
    return false;
}

}  // namespace sortie::engine::detail
