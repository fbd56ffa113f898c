#pragma once

// Private to engine/physics: the inertia of a carrier and its welded bodies about their common centre. Never include
// from outside this folder.

#include <vector>

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Vector3.h"

namespace sortie::engine::detail {

struct BodyRec;

// The inertia about com of the carrier (its principal moments ownMoments in its body axes, mass ownMass, centre
// ownCom) and of its welded bodies (each one's share of the fold, BodyRec::foldShare, already worked out), by the
// parallel axis theorem, in the carrier's body axes: each body adds own + m * ((i == k ? |d|² : 0) - d[i] * d[k]),
// d its centre less com, row by row in the order of welds. With lanes, a row's three elements are added in one SSE
// instruction each step of the way (see PhysicsWorld::foldInLanes); the sums are the same to the bit.
btMatrix3x3 FoldInertia(const Vector3& ownMoments, float ownMass, const btVector3& ownCom,
                        const std::vector<BodyRec*>& welds, const btVector3& com, bool lanes);

}  // namespace sortie::engine::detail
