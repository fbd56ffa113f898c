/*
 * Tells whether a body's box can be kept, by comparing its present state with a snapshot.
 * NoteBoxKept takes the snapshot and BoxStillKept checks it, so a field added to one must be added
 * to the other.
 */
#include "engine/physics/detail/KeptBox.h"

#include <bit>
#include <cstdint>

#include "engine/physics/detail/BulletRecords.h"

namespace sortie::engine::detail {

namespace {

// The same frame to the bit: every component of the axes and the origin, their spare fourth lanes aside.
bool SameBits(const btTransform& a, const btTransform& b) {
    // Differences are gathered by XOR and OR, so one changed bit anywhere leaves this nonzero.
    // Comparing bits tells +0 from -0 and lets an identical NaN match, unlike a float comparison.
    std::uint32_t differ = 0;
    const auto add = [&differ](const btVector3& x, const btVector3& y) {
        for (int i = 0; i < 3; ++i)
            differ |= std::bit_cast<std::uint32_t>(x.m_floats[i]) ^ std::bit_cast<std::uint32_t>(y.m_floats[i]);
    };
    add(a.getOrigin(), b.getOrigin());
    for (int r = 0; r < 3; ++r)
        add(a.getBasis()[r], b.getBasis()[r]);
    return differ == 0;
}

}  // namespace

bool BoxStillKept(const BodyRec& b) {
    const KeptBox& k = b.keptBox;
    // The counters catch changes that leave the frame and the shape pointer as they were.
    return SameBits(k.at, b.body->getWorldTransform()) && k.boxesGiven == b.boxesGiven && k.build == b.build &&
           k.generation == b.generation && k.solidsPlaced == b.solidsPlaced && k.shape == b.body->getCollisionShape();
}

void NoteBoxKept(BodyRec& b) {
    KeptBox& k = b.keptBox;
    k.at = b.body->getWorldTransform();
    k.shape = b.body->getCollisionShape();
    k.build = b.build;
    k.generation = b.generation;
    k.solidsPlaced = b.solidsPlaced;
    k.boxesGiven = b.boxesGiven;
}

}  // namespace sortie::engine::detail
