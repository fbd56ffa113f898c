#pragma once

#include <cstdint>

namespace sortie::engine {

// How many times a game object (of any world) was moved to another layer so far. What is kept per layer (the
// physics' layers that hold moving colliders) is kept while this count stays what it was when it was made.
std::uint64_t LayerEdits();

}  // namespace sortie::engine
