#pragma once

#include <cstdint>

namespace sortie::engine {

// Moves on whenever a game object's layer changes: what was worked out from layers holds while it stays.
std::uint64_t LayerChangeStamp();

}  // namespace sortie::engine
