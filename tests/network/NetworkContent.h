#pragma once

#include <cstdlib>
#include <filesystem>

namespace sortie::networktest {

// The game's content folder: the one the test run names, else the source tree's (tests run from its root).
inline std::filesystem::path ContentFolder() {
    if (const char* env = std::getenv("SORTIE_CONTENT"); env && *env) return env;
    return "content";
}

}  // namespace sortie::networktest
