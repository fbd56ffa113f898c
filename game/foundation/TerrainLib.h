#pragma once

#include <string>
#include <vector>

namespace sortie {

// Resource names of the terrains the build ships. A battle takes its terrain from the session settings; this list
// is for tools and menus that want to enumerate them.
class TerrainLib {
public:
    static const std::vector<std::string>& TerrainNames();
    static bool Contains(const std::string& terrainName);
};

}  // namespace sortie
