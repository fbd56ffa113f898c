#pragma once

#include <cstdint>

namespace sortie::engine {

// Switches of the contact pass's cuts of pairs found apart (beside PhysicsWorld::skipApartPairs, which they work
// under), and counts of what they left out, summed over every world.
struct ApartCuts {
    // A pair of two compounds (two bodies' solids) neither of whose children Bullet is testing, where each child of
    // the first lies outside the second's box by more than the rounding, is passed over as a compound and a
    // primitive are: the narrow phase would test no child and change nothing. False leaves such pairs to Bullet.
    static inline bool skipCompoundPairsApart = true;
    // A pair of a primitive or a compound of them and a static mesh or terrain, with no contact kept, where no
    // triangle's box comes within the rounding of the box Bullet's narrow phase would search with (nor, for a
    // compound, any child not tested near enough the other's box to be tested), is passed over: the narrow phase
    // would hand no triangle over and change nothing. Found so by some room, it is passed over untested until its
    // objects may have travelled that much (see PhysicsWorld::boundApartPairs). False leaves such pairs to Bullet.
    static inline bool skipGroundPairsApart = true;

    static inline std::uint64_t compoundPairsSkipped = 0;
    static inline std::uint64_t groundPairsSkipped = 0;
    static inline std::uint64_t groundPairsMeasured = 0;  // of those skipped, the ones measured rather than bounded
};

}  // namespace sortie::engine
