#pragma once

// Positions that cross the network go as the index of the 100 m cube they lie in and the offset inside it, both
// measured from the "SeaLevel" object, so that they survive a floating-origin shift and keep their precision far
// from the origin.

#include "engine/math/Vector3.h"

namespace sortie {

class SectorManager {
public:
    static float sectorSize;  // m, the edge of a sector cube on every axis

    // Per axis the largest whole number not above position / sectorSize, as a 32-bit integer (saturating at its
    // limits; a position that is not a number gives 0) and back to float.
    static engine::Vector3 GetSectorCoords(const engine::Vector3& position);
    static engine::Vector3 GetSectorOrigin(const engine::Vector3& sector);
    // Stores the position's sector in sector and answers its origin.
    static engine::Vector3 GetSectorOriginFromPosition(engine::Vector3& sector, const engine::Vector3& position);
};

}  // namespace sortie
