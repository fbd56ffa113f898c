#pragma once

// Where the benchmarks that load the game's content find it: SORTIE_CONTENT when set, else the source tree's
// content folder (SORTIE_SOURCE_CONTENT, defined for every benchmark of game code).

#include <cstdlib>
#include <string>

namespace sortie::bench {

inline std::string ContentFolder() {
    if (const char* env = std::getenv("SORTIE_CONTENT"); env != nullptr && *env != '\0') return env;
    return SORTIE_SOURCE_CONTENT;
}

}  // namespace sortie::bench
