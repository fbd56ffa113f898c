/*
 * Holds a fixed list of terrain names, built on the first call, and answers membership by an
 * exact, case-sensitive linear search.
 */
#include "game/foundation/TerrainLib.h"

#include <algorithm>

namespace sortie {

const std::vector<std::string>& TerrainLib::TerrainNames() {
    static const std::vector<std::string> names = {"Terrain_Iraq_1990_3"};
    return names;
}

bool TerrainLib::Contains(const std::string& terrainName) {
    const auto& names = TerrainNames();
    return std::find(names.begin(), names.end(), terrainName) != names.end();
}

}  // namespace sortie
