#pragma once

namespace sortie::engine {

// How many contact manifolds and pair algorithms a physics world keeps ready in pools of its own, made and linked
// up when the world is made. Pairs beyond them take theirs from the heap, with the same results; a pool touches all
// of its memory as it is made, so one sized for thousands of pairs costs every world megabytes at its start.
struct NarrowPoolSizes {
    int manifolds = 256;
    int algorithms = 256;
};

// The sizes the next physics world made takes.
NarrowPoolSizes& NarrowPools();

}  // namespace sortie::engine
