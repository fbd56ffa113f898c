#pragma once

// Private to engine/physics: a carrier's step with its welded bodies. Never include from outside this folder.

#include <vector>

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Vector3.h"

namespace sortie::engine {
class Rigidbody;
}

namespace sortie::engine::detail {

struct BodyRec;

// One body of a carrier and its welds, as the step sees it.
struct WeldPart {
    Rigidbody* rb;
    btVector3 arm;     // from the common centre of mass to its own, world
    btMatrix3x3 turn;  // its axes in the world
    Vector3 inertia;   // its component's principal inertia
    bool pushes;       // whether its component may hold pushes
    // Its axes are the carrier's (turn holds the same bits as the carrier's axes).
    bool carrierAxes = false;
    // On the carrier's axes with plain moments (PlainMoments): its inertia is turned into the world from the axes
    // scaled by its moments.
    bool scaled = false;
    // In lanes (see IntegrateWelded): its component's mass (at least 1e-7 kg) and the shares of its motion its drag
    // and angular drag take over the step, noted as its pushes are taken for its drag to read.
    float m = 0.0f;
    float lose = 0.0f;
    float loseTurn = 0.0f;
};

// Moments whose products with the elements of axes the trimmed products take (finite, 1e-15 to 2 in size) are
// neither zero nor rounded away.
inline bool PlainMoments(const Vector3& d) {
    auto plain = [](float x) { return (x >= 1e-20f) & (x <= 1e20f); };
    return plain(d.x) & plain(d.y) & plain(d.z);
}

// A carrier and its welded bodies as one: each one's forces, impulses, gravity and drag act where that body's centre
// of mass is, on the mass and inertia of them all, about their common centre (the simulation's frame of the
// carrier). The carrier keeps its own drag limits and constraints.
// With fromRecord, what a welded body's component holds that its record keeps is taken from the record (see
// PhysicsWorld::keepHeldInRecord). With trim, products whose terms add only zeros are worked out without them
// (see PhysicsWorld::trimWeldedProducts); the velocities are the same to the bit. With inLanes, the vectors the
// bodies add up are kept in SSE lanes (see PhysicsWorld::integrateInLanes).
void IntegrateWelded(BodyRec& b, const Vector3& gravity, float dt, std::vector<WeldPart>& scratch, bool reuse,
                     bool fromRecord, bool trim, bool inLanes);

// Whether m is the identity (its zeros of either sign): a welded body's frame in its carrier that does not turn it
// (BodyRec::weldUnturned).
bool IsIdentity(const btMatrix3x3& m);

}  // namespace sortie::engine::detail
